#pragma once

#include "engine/render/ImageFile.h"

#include <glm/vec2.hpp>

#include <filesystem>
#include <memory>
#include <span>
#include <string>

namespace app {

// Writes frames as H.264 in an MP4 file at a fixed frame rate, through FFmpeg's libraries. Frame n is shown at
// n / framesPerSecond seconds whatever the time it took to draw, so a video never drops or repeats a frame.
class VideoEncoder
{
public:
    VideoEncoder();
    ~VideoEncoder();
    VideoEncoder(const VideoEncoder&) = delete;
    VideoEncoder& operator=(const VideoEncoder&) = delete;

    // Starts the file; `size` must be even in both directions (the colour format halves them). False, with the
    // reason, when the file or the encoder cannot be opened.
    // With `audioSampleRate` above zero the file also gets a stereo AAC track, fed by WriteAudio.
    bool Open(const std::filesystem::path& file, glm::ivec2 size, int framesPerSecond, std::string& reason,
              int audioSampleRate = 0);
    // Adds the next frame; it must have the size given to Open.
    bool Write(const engine::ImageRgba& frame, std::string& reason);
    // Adds the next samples (-1..1), interleaved left, right, to the audio track; nothing happens without one.
    bool WriteAudio(std::span<const float> samples, std::string& reason);
    // Flushes the encoder and completes the file. Called by the destructor when left out.
    bool Finish(std::string& reason);

    bool IsOpen() const;
    int64_t FramesWritten() const;

private:
    struct State;
    std::unique_ptr<State> _state;
};

} // namespace app
