#pragma once

#include "app/Options.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace app {

struct WindowRunOptions
{
    std::string title = "Tobble Rush";
    // --window WxH; without it the remembered size, else 720 x 1280.
    std::optional<glm::ivec2> size;
    bool fullscreen = false;
    // Where window.json and F12 screenshots go; empty uses Application::PersistentDataPath().
    std::filesystem::path dataDir;
    // --screenshot FILE --at-frame N: draw N frames of exactly 1/60 s, write frame N as a PNG and stop.
    std::filesystem::path screenshotFile;
    int64_t screenshotFrame = 1;
    // --video FILE: every frame at exactly 1/60 s into an MP4 until the run ends (default size 1080 x 1920).
    std::filesystem::path videoFile;
};

// The window options named on the command line.
WindowRunOptions WindowOptionsFrom(const Options& options, const std::string& dataDir);

// Opens the window and runs `frame(unscaledDeltaTime)` once per displayed frame until it returns false, the
// window is closed, or the screenshot is written. F9 starts and stops a recording into <data dir>/videos; while
// one runs, frames are exactly 1/60 s of game time however long they take to draw. Paused while the window is out of focus (frames stop; a click
// resumes). Returns the exit status: 0, or 1 after printing a one-line reason (no display, no GL 3.3, a
// screenshot that could not be written or a run that ended before its frame).
int RunWindowed(const WindowRunOptions& options, const std::function<bool(double unscaledDeltaTime)>& frame);

} // namespace app
