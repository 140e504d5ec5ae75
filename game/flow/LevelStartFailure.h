#pragma once

#include "engine/core/Event.h"

#include <exception>
#include <string>

namespace Infrastructure {

// The game cannot build or start a level: a bad level asset, an empty level list, a start-up step that threw.
// Without a level the game scene is an empty sky, so the program ends the run with the reason.
class LevelStartFailure
{
public:
    // The reason: one line that names the file at fault.
    static engine::StaticEvent<const std::string&> OnLevelStartFailed;

    // Logs the reason as an error and raises OnLevelStartFailed.
    static void Report(const std::string& reason);
    // "<file>: <what>", unless the error's own text already starts with that file.
    static void Report(const std::string& file, const std::exception& error);
};

} // namespace Infrastructure
