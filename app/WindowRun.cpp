#include "app/WindowRun.h"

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

namespace app {

namespace {
constexpr double SCREENSHOT_FRAME = 1.0 / 60.0;
constexpr const char* PAUSED_MESSAGE = "Paused \xE2\x80\x94 click to resume";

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

    engine::FramePacer pacer;
    pacer.SetVsync(window->VsyncEnabled(), window->RefreshRate());
    bool paused = false;
    int64_t framesRun = 0;
    double deltaTime = SCREENSHOT_FRAME;
    int status = 0;
    while (true) {
        const engine::WindowEvents events = window->PollEvents();
        if (events.quit)
            break;
        if (events.focusLost && !shot && !paused) {
            paused = true;
            window->Pointer().SetHoldingBackPresses(true);
        }
        if (events.resumeRequested && paused) {
            paused = false;
            window->Pointer().SetHoldingBackPresses(false);
            pacer.Restart();
            deltaTime = SCREENSHOT_FRAME;
        }
        const bool resized = device->ViewSize() != window->ViewSize();
        device->SetViewSize(window->ViewSize());
        // A new Runtime resets the screen to the headless size; the window's view is the screen.
        engine::Screen::SetSize(window->ViewSize().x, window->ViewSize().y);
        // A new target starts empty; a paused game is drawn again as it stands (no time passes).
        if (resized && paused && engine::Runtime::Exists())
            device->DrawFrame(engine::Renderer::Current());
        if (!paused) {
            if (engine::Runtime::Exists())
                engine::Renderer::Current();
            const bool keepGoing = frame(shot ? SCREENSHOT_FRAME : deltaTime);
            ++framesRun;
            if (shot && framesRun == options.screenshotFrame) {
                std::string reason;
                status = WriteView(*device, options.screenshotFile, reason) ? 0 : Fail(reason);
                break;
            }
            if (!keepGoing) {
                if (shot)
                    status = Fail("the run ended after " + std::to_string(framesRun) + " frames, before frame " +
                                  std::to_string(options.screenshotFrame));
                break;
            }
        }
        if (events.screenshotRequested) {
            std::string reason;
            const std::filesystem::path path = NextScreenshotPath(dataDir / "screenshots");
            if (WriteView(*device, path, reason))
                engine::Log::Info("Screenshot saved to {}", path.string());
            else
                engine::Log::Warning("Screenshot not saved: {}", reason);
        }
        device->Present(window->DrawableSize(), window->ViewOrigin(), paused ? PAUSED_MESSAGE : "");
        window->SwapBuffers();
        deltaTime = shot ? SCREENSHOT_FRAME : pacer.EndFrame(engine::Application::TargetFrameRate());
    }
    engine::GraphicsDevice::SetActive(nullptr);
    device.reset();
    window.reset();
    return status;
}

} // namespace app
