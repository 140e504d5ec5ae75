/*
 * Turns any start-up failure into one log line and one event carrying the same text, with line
 * breaks replaced by spaces.
 */
#include "game/flow/LevelStartFailure.h"

#include "engine/core/Log.h"

namespace Infrastructure {

engine::StaticEvent<const std::string&> LevelStartFailure::OnLevelStartFailed;

namespace {
std::string OneLine(std::string text)
{
    for (char& c : text)
        if (c == '\n' || c == '\r')
            c = ' ';
    return text;
}
} // namespace

void LevelStartFailure::Report(const std::string& reason)
{
    const std::string line = OneLine(reason);
    engine::Log::Error("The level cannot start: {}", line);
    OnLevelStartFailed.Invoke(line);
}

void LevelStartFailure::Report(const std::string& file, const std::exception& error)
{
    const std::string what = error.what();
    // Avoids naming the file twice: for a.json, "a.json: bad" stays as it is and "bad" becomes
    // "a.json: bad".
    if (file.empty() || what.starts_with(file + ":"))
        Report(what);
    else
        Report(file + ": " + what);
}

} // namespace Infrastructure
