#pragma once

#include "app/Options.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class GraphicsDevice;
class Window;
} // namespace engine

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
    // When set, the screenshot is instead the first frame after which this says it is due; it sets its argument
    // to the reason once the frame can no longer come.
    std::function<bool(std::string& missed)> screenshotDue;
    // --video FILE: every frame at exactly 1/60 s into an MP4 until the run ends (default size 1080 x 1920).
    std::filesystem::path videoFile;
    // A video run prints "frames N" to standard output every PROGRESS_INTERVAL frames, and at its end.
    bool progress = false;
    // Every frame advances exactly 1/60 s of game time whatever the display's pace, so that a seeded run repeats.
    bool exactFrames = false;
};

// The window options named on the command line.
WindowRunOptions WindowOptionsFrom(const Options& options, const std::string& dataDir);

class WindowLoop;

// An open window with its graphics device, run one displayed frame at a time by whoever owns the loop (the
// desktop's RunWindowed, or the browser, which calls each frame when it is due).
class WindowedRun
{
public:
    using FrameFunction = std::function<bool(double unscaledDeltaTime)>;

    // Opens the window and its device; nothing, with a one-line reason, when that fails.
    static std::unique_ptr<WindowedRun> Open(const WindowRunOptions& options, FrameFunction frame, std::string& error);
    ~WindowedRun();
    WindowedRun(const WindowedRun&) = delete;
    WindowedRun& operator=(const WindowedRun&) = delete;

    // One displayed frame (at most one game frame); the exit status once the run is over.
    std::optional<int> Step();

private:
    WindowedRun(const WindowRunOptions& options, FrameFunction frame);

    WindowRunOptions _options;
    FrameFunction _frame;
    std::unique_ptr<engine::Window> _window;
    std::unique_ptr<engine::GraphicsDevice> _device;
    std::unique_ptr<WindowLoop> _loop;
};

// What the player is told, once, when a save that could not be read was moved to `aside`.
std::string MovedAsideMessage(const std::filesystem::path& aside);
// The lines a played window shows about the save: why progress is not being kept (Prefs::Trouble), and where an
// unreadable save went (when `movedAside` is not empty); none when all is well.
std::vector<std::string> StoreNoticeLines(const std::string& trouble, const std::filesystem::path& movedAside);

// Opens the window and runs `frame(unscaledDeltaTime)` once per displayed frame until it returns false, the
// window is closed, or the screenshot is written. F9 starts and stops a recording into <data dir>/videos; while
// one runs, frames are exactly 1/60 s of game time however long they take to draw. Paused while the window is out of focus (frames stop; a click
// resumes). Returns the exit status: 0, or 1 after printing a one-line reason (no display, no GL 3.3, a
// screenshot that could not be written or a run that ended before its frame).
int RunWindowed(const WindowRunOptions& options, const std::function<bool(double unscaledDeltaTime)>& frame);

} // namespace app
