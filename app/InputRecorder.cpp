#include "app/InputRecorder.h"

#include "engine/platform/Input.h"

#include <cerrno>
#include <cinttypes>
#include <cstring>

namespace app {

namespace {
const char* PhaseWord(engine::PointerPhase phase)
{
    switch (phase) {
    case engine::PointerPhase::Down:
        return "down";
    case engine::PointerPhase::Move:
        return "move";
    case engine::PointerPhase::Up:
        return "up";
    }
    return "move";
}
} // namespace

InputRecorder::~InputRecorder()
{
    if (_file)
        std::fclose(_file);
}

bool InputRecorder::Open(const std::string& file, uint32_t seed, std::string& error)
{
    errno = 0;
    _file = std::fopen(file.c_str(), "w");
    if (!_file) {
        error = "cannot write the recording " + file + ": " + (errno ? std::strerror(errno) : "it cannot be opened");
        return false;
    }
    _path = file;
    std::fprintf(_file, "# tobble-rush recording, replayed by --input\n#@ seed %" PRIu32 "\n", seed);
    Flush();
    if (!_error.empty()) {
        error = _error;
        return false;
    }
    return true;
}

void InputRecorder::Flush()
{
    errno = 0;
    if (std::fflush(_file) == 0 && !std::ferror(_file))
        return;
    _error = "cannot write the recording " + _path + ": " + (errno ? std::strerror(errno) : "write failed");
    std::fclose(_file);
    _file = nullptr;
}

void InputRecorder::AfterFrame(int64_t frame, double unscaledDeltaTime)
{
    if (!_file)
        return;
    // %.17g gives back the same double when read.
    if (unscaledDeltaTime != STANDARD_FRAME)
        std::fprintf(_file, "#@ delta %" PRId64 " %.17g\n", frame, unscaledDeltaTime);
    // Positions keep every bit of the float (%.9g), so the replay presses the very same pixel.
    for (const engine::PointerChange& change : engine::Input::PrimaryChangesThisFrame())
        std::fprintf(_file, "%" PRId64 " %s %.9g %.9g\n", frame, PhaseWord(change.phase),
                     static_cast<double>(change.position.x), static_cast<double>(change.position.y));
    for (char key : engine::Input::KeysDownThisFrame())
        std::fprintf(_file, "%" PRId64 " key %c\n", frame, key);
    for (engine::NavigationKey key : engine::Input::NavigationThisFrame())
        std::fprintf(_file, "%" PRId64 " key %s\n", frame, engine::NavigationKeyName(key));
    Flush();
}

void InputRecorder::Checksum(int64_t frame, uint64_t value)
{
    if (!_file)
        return;
    std::fprintf(_file, "#@ checksum %" PRId64 " %016" PRIx64 "\n", frame, value);
    // A killed run keeps its recording up to the last checksum.
    Flush();
}

} // namespace app
