#pragma once

#include "engine/platform/Input.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

// A bad input file: the message names the file and the line.
class ScriptedInputError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

// One scripted pointer event: applied at step 1 of frame `frame` (frames count from 1).
struct ScriptedPointerEvent
{
    int64_t frame = 1;
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f, 0.0f};
    int line = 0;
};

// Pointer events by frame number, read from text of the form `FRAME down|move|up X Y` (pixels, origin
// bottom-left), one a line; `#` starts a comment and blank lines are skipped. A drag is a down, moves on later
// frames and an up. Events of one frame keep their file order.
class ScriptedInput
{
public:
    // Throws ScriptedInputError naming `source` and the line of the first bad line.
    static ScriptedInput Parse(std::string_view text, std::string_view source = "input");
    static ScriptedInput Load(const std::filesystem::path& file);

    const std::vector<ScriptedPointerEvent>& Events() const { return _events; }
    bool Finished() const { return _next >= _events.size(); }

    // Queues the events of `frame` as primary-pointer input; events of earlier frames not yet fed are dropped.
    void FeedFrame(int64_t frame);

private:
    std::vector<ScriptedPointerEvent> _events;
    size_t _next = 0;
};

} // namespace engine
