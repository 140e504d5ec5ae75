#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

namespace app {

// Writes the file of --record: the seed, then after each frame the primary-pointer changes and key presses applied in
// it, its real duration when that was not 1/60 s, and the state checksums. The result is an input file that --input
// replays.
class InputRecorder
{
public:
    InputRecorder() = default;
    ~InputRecorder();
    InputRecorder(const InputRecorder&) = delete;
    InputRecorder& operator=(const InputRecorder&) = delete;

    // False with a one-line reason when the file cannot be written.
    bool Open(const std::string& file, uint32_t seed, std::string& error);
    // After frame `frame` ran for `unscaledDeltaTime` real seconds.
    void AfterFrame(int64_t frame, double unscaledDeltaTime);
    void Checksum(int64_t frame, uint64_t value);
    bool IsRecording() const { return _file != nullptr; }
    // Why the recording could not be written (a full disk, say), once that has happened; it stops then.
    const std::string& Error() const { return _error; }

private:
    // Flushes what the frame wrote; a failed write closes the file and keeps the reason.
    void Flush();

    std::FILE* _file = nullptr;
    std::string _path;
    std::string _error;
};

// The real duration of a headless frame, and of every frame a recording leaves unmarked.
constexpr double STANDARD_FRAME = 1.0 / 60.0;

} // namespace app
