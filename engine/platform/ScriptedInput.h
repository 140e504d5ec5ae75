#pragma once

#include "engine/platform/Input.h"

#include <glm/vec2.hpp>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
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

// One scripted key press (`FRAME key K`): pressed at step 1 of frame `frame`. A focus key (Left, Right, Up, Down,
// Enter) is held in `navigation` and `key` is unused.
struct ScriptedKeyEvent
{
    int64_t frame = 1;
    char key = '0';
    std::optional<NavigationKey> navigation;
    int line = 0;
};

// A state checksum a recording took after frame `frame`.
struct RecordedChecksum
{
    int64_t frame = 0;
    uint64_t value = 0;
};

// Pointer events by frame number, read from text of the form `FRAME down|move|up X Y` (pixels, origin
// bottom-left), or `FRAME key K` for a press of a number key or a letter, or of a focus key named Left, Right, Up,
// Down or Enter (scripts steer with pointer lines, so a scripted Left or Right always moves the focus), one a line; `#`
// starts a comment and blank lines are skipped. A drag is a down, moves on later frames and an up. Events of one frame
// keep their file order. A recording adds lines that start with `#@` (comments to any other reader): `#@ seed N`, `#@
// delta FRAME SECONDS` for a frame whose real duration was not 1/60 s, and `#@ checksum FRAME HEX`.
class ScriptedInput
{
public:
    // Throws ScriptedInputError naming `source` and the line of the first bad line.
    static ScriptedInput Parse(std::string_view text, std::string_view source = "input");
    static ScriptedInput Load(const std::filesystem::path& file);

    const std::vector<ScriptedPointerEvent>& Events() const { return _events; }
    const std::vector<ScriptedKeyEvent>& Keys() const { return _keys; }
    bool Finished() const { return _next >= _events.size() && _nextKey >= _keys.size(); }

    // Queues the events of `frame` as primary-pointer input and key presses; events of earlier frames not yet fed are
    // dropped.
    void FeedFrame(int64_t frame);

    // A recording names its seed; a hand-written file need not.
    bool IsRecording() const { return _seed.has_value(); }
    // The last frame the file says anything about (0 for an empty file).
    int64_t LastFrame() const { return _lastFrame; }
    // The seed of the recorded run, when the file names one.
    std::optional<uint32_t> Seed() const { return _seed; }
    // The real duration of `frame` as recorded, when it was not 1/60 s.
    std::optional<double> FrameTime(int64_t frame) const;
    // The recorded checksums by frame.
    const std::vector<RecordedChecksum>& Checksums() const { return _checksums; }

private:
    void ParseDirective(std::string_view line, std::string_view source, int lineNumber);

    std::vector<ScriptedPointerEvent> _events;
    size_t _next = 0;
    std::vector<ScriptedKeyEvent> _keys;
    size_t _nextKey = 0;
    std::optional<uint32_t> _seed;
    std::map<int64_t, double> _frameTimes;
    int64_t _lastFrame = 0;
    std::vector<RecordedChecksum> _checksums;
};

} // namespace engine
