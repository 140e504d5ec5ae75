#include "app/WindowRun.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/FramePacer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/Renderer.h"

#include <cstdio>
#include <cstdlib>
#include <optional>

namespace app {

namespace {
constexpr double SCREENSHOT_FRAME = 1.0 / 60.0;
constexpr const char* PAUSED_MESSAGE = "Paused \xE2\x80\x94 click or press Esc to resume";

int Fail(const std::string& reason)
{
    std::fprintf(stderr, "tobble-rush: %s\n", reason.c_str());
    return 1;
}

bool WriteView(const engine::GraphicsDevice& device, const std::filesystem::path& file, std::string& reason)
{
    return engine::WritePng(file, device.ReadView(), &reason);
}

// screenshots/screenshot-<frame>.png, numbered on when taken twice in one frame.
std::filesystem::path NextScreenshotPath(const std::filesystem::path& folder)
{
    const std::string stem = "screenshot-" + std::to_string(engine::Time::FrameCount());
    std::filesystem::path path = folder / (stem + ".png");
    for (int copy = 2; std::filesystem::exists(path); ++copy)
        path = folder / (stem + "-" + std::to_string(copy) + ".png");
    return path;
}

engine::WindowSettings SettingsFor(const WindowRunOptions& options, const std::filesystem::path& dataDir, bool shot)
{
    engine::WindowSettings settings;
    settings.title = options.title;
    settings.size = options.size;
    settings.fullscreen = options.fullscreen;
    if (shot) {
        // A screenshot is the same picture wherever it is taken: its own size, no remembered state, no vsync.
        if (!settings.size)
            settings.size = engine::Window::DEFAULT_SIZE;
        settings.vsync = false;
        settings.fitToDisplay = false;
        // Without a display a screenshot is still drawn, by SDL's offscreen driver.
        settings.offscreenWithoutDisplay = true;
    } else {
        settings.stateFile = dataDir / "window.json";
    }
    return settings;
}
} // namespace

WindowRunOptions WindowOptionsFrom(const Options& options, const std::string& dataDir)
{
    WindowRunOptions result;
    if (options.windowWidth && options.windowHeight)
        result.size = glm::ivec2(*options.windowWidth, *options.windowHeight);
    result.fullscreen = options.fullscreen;
    result.dataDir = dataDir;
    result.screenshotFile = options.screenshotFile;
    result.screenshotFrame = options.screenshotFrame.value_or(1);
    return result;
}

namespace {

// One windowed run: the loop's state and its steps.
class WindowLoop
{
public:
    WindowLoop(const WindowRunOptions& options, std::filesystem::path dataDir, engine::Window& window,
               engine::GraphicsDevice& device)
        : _options(options), _shot(!options.screenshotFile.empty()), _dataDir(std::move(dataDir)), _window(window),
          _device(device)
    {
        _pacer.SetVsync(window.VsyncEnabled(), window.RefreshRate());
    }

    // Runs until the game, the player or the screenshot ends it; returns the exit status.
    int Run(const std::function<bool(double)>& frame)
    {
        while (true) {
            const engine::WindowEvents events = _window.PollEvents();
            if (events.quit)
                return _shot ? Fail("the window was closed before the screenshot frame") : 0;
            HandlePause(events);
            FollowWindowSize();
            if (!_paused) {
                _window.Pointer().Advance(_deltaTime);
                std::optional<int> status = RunGameFrame(frame);
                if (status)
                    return *status;
            }
            if (events.screenshotRequested)
                SaveScreenshot();
            _device.Present(_window.DrawableSize(), _window.ViewOrigin(), _paused ? PAUSED_MESSAGE : "");
            _window.SwapBuffers();
            _deltaTime = _shot ? SCREENSHOT_FRAME : _pacer.EndFrame(engine::Application::TargetFrameRate());
        }
    }

private:
    // Out of focus, or on Escape, the game stops (its time scale untouched) and falls silent; a click on the
    // window or Escape again resumes it.
    void HandlePause(const engine::WindowEvents& events)
    {
        if (_shot)
            return;
        const bool resume = _paused && (events.resumeRequested || events.pauseToggled);
        if (!_paused && (events.focusLost || events.pauseToggled)) {
            SetPaused(true);
        } else if (resume) {
            SetPaused(false);
            _pacer.Restart();
            _deltaTime = SCREENSHOT_FRAME;
        }
    }

    void SetPaused(bool paused)
    {
        _paused = paused;
        _window.Pointer().SetHoldingBackPresses(paused);
        engine::Audio::SetDevicePaused(paused);
    }

    void FollowWindowSize()
    {
        const glm::ivec2 view = _window.ViewSize();
        const bool resized = _device.ViewSize() != view;
        _device.SetViewSize(view);
        // A new Runtime resets the screen to the headless size; the window's view is the screen.
        engine::Screen::SetSize(view.x, view.y);
        // A new target starts empty; a paused game is drawn again as it stands (no time passes).
        if (resized && _paused && engine::Runtime::Exists())
            _device.DrawFrame(engine::Renderer::Current());
    }

    // One game frame; an exit status when the run is over.
    std::optional<int> RunGameFrame(const std::function<bool(double)>& frame)
    {
        if (engine::Runtime::Exists())
            engine::Renderer::Current();
        const bool keepGoing = frame(_shot ? SCREENSHOT_FRAME : _deltaTime);
        ++_framesRun;
        if (_shot && _framesRun == _options.screenshotFrame) {
            std::string reason;
            return WriteView(_device, _options.screenshotFile, reason) ? 0 : Fail(reason);
        }
        if (keepGoing)
            return std::nullopt;
        if (_shot)
            return Fail("the run ended after " + std::to_string(_framesRun) + " frames, before frame " +
                        std::to_string(_options.screenshotFrame));
        return 0;
    }

    void SaveScreenshot()
    {
        std::string reason;
        const std::filesystem::path path = NextScreenshotPath(_dataDir / "screenshots");
        if (WriteView(_device, path, reason))
            engine::Log::Info("Screenshot saved to {}", path.string());
        else
            engine::Log::Warning("Screenshot not saved: {}", reason);
    }

    const WindowRunOptions& _options;
    const bool _shot;
    const std::filesystem::path _dataDir;
    engine::Window& _window;
    engine::GraphicsDevice& _device;
    engine::FramePacer _pacer;
    bool _paused = false;
    int64_t _framesRun = 0;
    double _deltaTime = SCREENSHOT_FRAME;
};
} // namespace

int RunWindowed(const WindowRunOptions& options, const std::function<bool(double)>& frame)
{
    const bool shot = !options.screenshotFile.empty();
    if (shot && options.screenshotFrame < 1)
        return Fail("--at-frame must be 1 or more");
    if (!shot && !engine::Window::DisplayAvailable() && !std::getenv("SDL_VIDEODRIVER"))
        return Fail("no display found; run with --headless to play without a window");
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::Application::PersistentDataPath() : options.dataDir;
    std::unique_ptr<engine::Window> window;
    std::unique_ptr<engine::GraphicsDevice> device;
    try {
        window = std::make_unique<engine::Window>(SettingsFor(options, dataDir, shot));
        device = std::make_unique<engine::GraphicsDevice>(&engine::Window::GetProcAddress, window->ViewSize());
    } catch (const std::exception& error) {
        return Fail(error.what());
    }
    engine::GraphicsDevice::SetActive(device.get());
    engine::Log::Info("Window {}x{} on {}", window->ViewSize().x, window->ViewSize().y, device->Description());
    // A screenshot run is silent.
    if (!shot)
        engine::Audio::OpenDevice();
    const int status = WindowLoop(options, dataDir, *window, *device).Run(frame);
    engine::Audio::CloseDevice();
    engine::GraphicsDevice::SetActive(nullptr);
    return status;
}

} // namespace app
