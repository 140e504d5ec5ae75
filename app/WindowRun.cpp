#include "app/WindowRun.h"

#include "app/VideoEncoder.h"

#include "engine/audio/Audio.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/PauseButton.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/platform/Window.h"
#include "engine/render/FramePacer.h"
#include "engine/render/GraphicsDevice.h"
#include "engine/render/RenderScaler.h"
#include "engine/render/Renderer.h"
#include "engine/render/ScreenOverlay.h"
#include "engine/ui/Canvas.h"

#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string_view>
#include <vector>

namespace app {

namespace {
// Screenshot and video runs, and recordings, advance exactly this much game time a frame.
constexpr double FIXED_FRAME = 1.0 / 60.0;
// Frames longer than this (under 55 a second) make the scene draw at a smaller size.
constexpr double FRAME_BUDGET = 1.0 / 55.0;
constexpr int VIDEO_FRAMES_PER_SECOND = 60;
// Half a second of video between two progress lines.
constexpr int64_t PROGRESS_INTERVAL = 30;
// The portrait size advertising networks ask for.
constexpr glm::ivec2 VIDEO_SIZE{1080, 1920};
// About 15 seconds of a played window.
constexpr int MOVED_ASIDE_FRAMES = 900;
// The pause screen's title; its resume plate, a click anywhere or Escape resumes.
constexpr const char* PAUSED_MESSAGE = "PAUSED";

int Fail(const std::string& reason)
{
    std::fprintf(stderr, "tobble-rush: %s\n", reason.c_str());
    return 1;
}

bool WriteView(const engine::GraphicsDevice& device, const std::filesystem::path& file, std::string& reason)
{
    return engine::WritePng(file, device.ReadView(), &reason);
}

// <folder>/<kind>-<frame>.<extension>, numbered on when taken twice in one frame.
std::filesystem::path NextCapturePath(const std::filesystem::path& folder, const std::string& kind,
                                      const std::string& extension)
{
    const std::string stem = kind + "-" + std::to_string(engine::Time::FrameCount());
    std::filesystem::path path = folder / (stem + extension);
    for (int copy = 2; std::filesystem::exists(path); ++copy)
        path = folder / (stem + "-" + std::to_string(copy) + extension);
    return path;
}

// Screenshot and video runs draw fixed frames of their own size, whatever the machine.
bool IsFixedRun(const WindowRunOptions& options)
{
    return !options.screenshotFile.empty() || !options.videoFile.empty();
}

engine::WindowSettings SettingsFor(const WindowRunOptions& options, const std::filesystem::path& dataDir)
{
    engine::WindowSettings settings;
    settings.title = options.title;
    settings.size = options.size;
    settings.fullscreen = options.fullscreen;
    if (IsFixedRun(options)) {
        // A screenshot or a video is the same picture wherever it is made: its own size, no remembered state,
        // no vsync.
        if (!settings.size)
            settings.size = options.videoFile.empty() ? engine::Window::DEFAULT_SIZE : VIDEO_SIZE;
        settings.vsync = false;
        settings.fitToDisplay = false;
        // Every advertising format is drawn at its own shape, not fitted to a portrait view.
        settings.portraitView = false;
        // Without a display it is still drawn, by SDL's offscreen driver.
        settings.offscreenWithoutDisplay = true;
    } else {
        settings.stateFile = dataDir / "window.json";
    }
    return settings;
}
} // namespace

// The notes' corner fits about this many characters across the narrowest portrait view.
constexpr size_t NOTICE_WIDTH = 44;

// Appends `text` in lines of at most NOTICE_WIDTH bytes, broken after a space or a slash where there is one.
void AppendWrapped(std::string_view text, std::vector<std::string>& lines)
{
    while (text.size() > NOTICE_WIDTH) {
        size_t cut = text.substr(0, NOTICE_WIDTH).find_last_of(" /");
        cut = cut == std::string_view::npos || cut == 0 ? NOTICE_WIDTH : cut + 1;
        // Never inside a character of several bytes.
        while (cut > 1 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
            --cut;
        lines.emplace_back(text.substr(0, cut));
        text.remove_prefix(cut);
    }
    if (!text.empty())
        lines.emplace_back(text);
}

std::string MovedAsideMessage(const std::filesystem::path& aside)
{
    return "Your saved progress could not be read, so a new game has started. The old save was kept as " +
           aside.string() + ".";
}

std::vector<std::string> StoreNoticeLines(const std::string& trouble, const std::filesystem::path& movedAside)
{
    std::vector<std::string> lines;
    if (!trouble.empty()) {
        lines.emplace_back("Progress is not being saved:");
        AppendWrapped(trouble, lines);
        AppendWrapped("The game goes on, but what you win now may be lost when you quit.", lines);
    }
    if (!movedAside.empty())
        AppendWrapped(MovedAsideMessage(movedAside), lines);
    return lines;
}

WindowRunOptions WindowOptionsFrom(const Options& options, const std::string& dataDir)
{
    WindowRunOptions result;
    if (options.windowWidth && options.windowHeight)
        result.size = glm::ivec2(*options.windowWidth, *options.windowHeight);
    result.fullscreen = options.fullscreen;
    result.dataDir = dataDir;
    result.screenshotFile = options.screenshotFile;
    result.screenshotFrame = options.screenshotFrame.value_or(1);
    result.videoFile = options.videoFile;
    result.progress = options.progress;
    return result;
}

// One windowed run: the loop's state and its steps.
class WindowLoop
{
public:
    WindowLoop(const WindowRunOptions& options, std::filesystem::path dataDir, engine::Window& window,
               engine::GraphicsDevice& device)
        : _options(options), _shot(!options.screenshotFile.empty()), _fixed(IsFixedRun(options)), _exactFrames(_fixed || options.exactFrames),
          _dataDir(std::move(dataDir)), _window(window), _device(device)
    {
        _pacer.SetVsync(window.VsyncEnabled(), window.RefreshRate());
    }

    // Opens the --video file, when there is one; false with the reason when it cannot be written.
    bool StartVideo(std::string& reason)
    {
        if (_options.videoFile.empty())
            return true;
        // No device plays a video run's sound: it is mixed a frame at a time into the video's audio track.
        if (!_video.Open(_options.videoFile, _window.ViewSize(), VIDEO_FRAMES_PER_SECOND, reason,
                         engine::Audio::SAMPLE_RATE))
            return false;
        engine::Audio::StartCapture();
        return true;
    }

    // One displayed frame; the exit status once the game, the player or the screenshot has ended the run.
    std::optional<int> Step(const std::function<bool(double)>& frame)
    {
        const engine::WindowEvents events = _window.PollEvents();
        if (events.quit)
            return _shot ? Fail("the window was closed before the screenshot frame") : EndVideo(0);
        HandlePause(events);
        FollowWindowSize();
        if (!_paused) {
            _window.Pointer().Advance(_deltaTime);
            std::optional<int> status = RunGameFrame(frame);
            if (status)
                return EndVideo(*status);
        }
        if (events.screenshotRequested)
            SaveScreenshot();
        if (events.recordingToggled && !_fixed)
            ToggleRecording();
        ShowStoreNotice();
        // Screenshots and videos show the game alone; a played window offers the pause button (the interface draws it).
        const bool pauseButton = !_fixed && !_paused;
        engine::PauseButton::SetOffered(pauseButton);
        _device.Present(_window.DrawableSize(), _window.ViewOrigin(), _paused ? PAUSED_MESSAGE : "");
        if (_video.IsOpen() && !_fixed)
            engine::GraphicsDevice::DrawRecordingMark(_window.DrawableSize());
        _window.SwapBuffers();
        _deltaTime = _exactFrames || _video.IsOpen() ? FIXED_FRAME : _pacer.EndFrame(engine::Application::TargetFrameRate());
        FollowFrameRate();
        return std::nullopt;
    }

    // Where no message box can be shown, the window says it for the first seconds instead.
    void ShowMovedAside(const std::filesystem::path& aside)
    {
        _movedAside = aside;
        _movedAsideFramesLeft = MOVED_ASIDE_FRAMES;
    }

private:
    // Set again only when what it says changes, so a frame allocates nothing for it; a new Runtime clears the
    // overlay, and then it is set again.
    void ShowStoreNotice()
    {
        const std::string& trouble = engine::Prefs::Trouble();
        if (_movedAsideFramesLeft > 0 && --_movedAsideFramesLeft == 0)
            _movedAside.clear();
        const bool wanted = !trouble.empty() || !_movedAside.empty();
        if (trouble == _shownTrouble && _movedAside == _shownAside && wanted == engine::ScreenOverlay::HasNotice())
            return;
        _shownTrouble = trouble;
        _shownAside = _movedAside;
        engine::ScreenOverlay::SetNotice(StoreNoticeLines(trouble, _movedAside));
    }

    // Out of focus (a hidden browser tab too), on Escape or the pause button, the game stops (its time scale
    // untouched), falls silent and shows the pause screen; its resume plate (any click) or Escape resumes it.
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
            _deltaTime = FIXED_FRAME;
        }
    }

    void SetPaused(bool paused)
    {
        _paused = paused;
        _window.Pointer().SetHoldingBackPresses(paused);
        engine::Audio::SetDevicePaused(paused);
    }

    // A machine too slow for the frame rate draws the scene at a smaller size (the game's state never depends on
    // it). Screenshots, videos and scripted runs always draw at full size, so they repeat pixel for pixel.
    void FollowFrameRate()
    {
        if (_shot || _fixed || _video.IsOpen()) {
            _scaler = engine::RenderScaler(FRAME_BUDGET);
            _device.SetRenderScale(1.0f);
            return;
        }
        if (_paused || !_scaler.Feed(_deltaTime))
            return;
        _device.SetRenderScale(_scaler.Scale());
        engine::Log::Info("Render scale {:.2f} (frames took {:.1f} ms)", _scaler.Scale(), _scaler.LastMedian() * 1000.0);
    }

    void FollowWindowSize()
    {
        const glm::ivec2 view = _window.ViewSize();
        const bool resized = _device.ViewSize() != view;
        _device.SetViewSize(view);
        // A new Runtime resets the screen to the headless size; the window's view is the screen.
        engine::Screen::SetSize(view.x, view.y);
#ifdef __EMSCRIPTEN__
        // The page's canvas is the view: a frame below full scale is finished straight in it.
        _device.SetDrawIntoWindow(_window.DrawableSize() == view && _window.ViewOrigin() == glm::ivec2(0));
#endif
        // A new target starts empty, and a frame drawn into the window is gone once presented: a paused game is
        // drawn again as it stands (no time passes).
        if ((resized || _device.DrewIntoWindow()) && _paused && engine::Runtime::Exists())
            _device.DrawFrame(engine::Renderer::Current());
    }

    // One game frame; an exit status when the run is over.
    std::optional<int> RunGameFrame(const std::function<bool(double)>& frame)
    {
        if (engine::Runtime::Exists())
            engine::Renderer::Current();
        // A screenshot run draws only its own frame (the game's state never depends on drawing): a frame known
        // ahead is drawn as it runs, one found by the game's state is drawn once it has run.
        const bool drawn = !_shot || (!_options.screenshotDue && _framesRun + 1 == _options.screenshotFrame);
        engine::GraphicsDevice::SetActive(drawn ? &_device : nullptr);
        const bool keepGoing = frame(_exactFrames ? FIXED_FRAME : _deltaTime);
        engine::GraphicsDevice::SetActive(&_device);
        ++_framesRun;
        if (_video.IsOpen()) {
            std::string reason;
            if (!WriteVideoFrame(keepGoing, reason))
                return Fail(reason);
        }
        std::string missed;
        if (_shot && (_options.screenshotDue ? _options.screenshotDue(missed) : _framesRun == _options.screenshotFrame)) {
            if (!drawn && engine::Runtime::Exists())
                _device.DrawFrame(engine::Renderer::Current());
            std::string reason;
            return WriteView(_device, _options.screenshotFile, reason) ? 0 : Fail(reason);
        }
        if (!missed.empty())
            return Fail(missed);
        if (keepGoing)
            return std::nullopt;
        if (_shot)
            return Fail("the run ended after " + std::to_string(_framesRun) + " frames, before " +
                        (_options.screenshotDue ? std::string("the screenshot's distance")
                                                : "frame " + std::to_string(_options.screenshotFrame)));
        return 0;
    }

    // The level is loaded during the first frame and drawn from the second: a video's first frame, when it drew
    // no scene, is held back and the next picture written in its place, so the video opens on the level (its
    // first picture shown twice) and keeps its frame count and timing.
    bool WriteVideoFrame(bool keepGoing, std::string& reason)
    {
        if (_video.FramesWritten() == 0 && !_heldEmptyFrame && keepGoing && _device.DrawnInstances() == 0) {
            _heldEmptyFrame = true;
            return true;
        }
        const engine::ImageRgba picture = _device.ReadView();
        for (int copies = _heldEmptyFrame && _video.FramesWritten() == 0 ? 2 : 1; copies > 0; --copies) {
            if (!_video.Write(picture, reason) || !WriteFrameSound(reason))
                return false;
            if (_options.progress && _video.FramesWritten() % PROGRESS_INTERVAL == 0)
                TellProgress();
        }
        return true;
    }

    // The sound of the frame just written: the samples due by its end, so the track keeps pace with the frames.
    bool WriteFrameSound(std::string& reason)
    {
        if (!engine::Audio::IsCapturing())
            return true;
        const int64_t due =
            _video.FramesWritten() * engine::Audio::SAMPLE_RATE / VIDEO_FRAMES_PER_SECOND - _samplesMixed;
        _frameSound.resize(static_cast<size_t>(due) * engine::Audio::CHANNELS);
        engine::Audio::MixCaptured(_frameSound);
        _samplesMixed += due;
        return _video.WriteAudio(_frameSound, reason);
    }

    void TellProgress() const
    {
        std::printf("frames %lld\n", static_cast<long long>(_video.FramesWritten()));
        std::fflush(stdout);
    }

    // Completes a video the run was writing; a video that cannot be completed fails the run.
    int EndVideo(int status)
    {
        if (!_video.IsOpen())
            return status;
        std::string reason;
        const int64_t frames = _video.FramesWritten();
        if (_options.progress)
            TellProgress();
        const bool finished = _video.Finish(reason);
        // An F9 recording gives the sound back to the device.
        if (!_fixed)
            engine::Audio::StopCapture();
        if (!finished)
            return Fail(reason);
        engine::Log::Info("Video of {} frames saved to {}", frames,
                          _videoPath.empty() ? _options.videoFile.string() : _videoPath.string());
        _videoPath.clear();
        return status;
    }

    // F9 in a played window: a video of what the view shows from now until F9 again, in <data dir>/videos.
    void ToggleRecording()
    {
        if (_video.IsOpen()) {
            EndVideo(0);
            return;
        }
        std::string reason;
        const std::filesystem::path folder = _dataDir / "videos";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        _videoPath = NextCapturePath(folder, "video", ".mp4");
        // The view may be any size; the colour format needs even sides.
        const glm::ivec2 size = _device.ViewSize() / 2 * 2;
        if (size != _device.ViewSize() ||
            !_video.Open(_videoPath, size, VIDEO_FRAMES_PER_SECOND, reason, engine::Audio::SAMPLE_RATE)) {
            engine::Log::Warning("Recording not started: {}",
                                 reason.empty() ? "the window needs an even width and height" : reason);
            _videoPath.clear();
            return;
        }
        // The sound goes into the video as in a --video run; the device plays what the video gets.
        _samplesMixed = 0;
        _heldEmptyFrame = false;
        engine::Audio::StartCapture();
        engine::Log::Info("Recording to {}", _videoPath.string());
    }

    void SaveScreenshot()
    {
        std::string reason;
        const std::filesystem::path path = NextCapturePath(_dataDir / "screenshots", "screenshot", ".png");
        if (WriteView(_device, path, reason))
            engine::Log::Info("Screenshot saved to {}", path.string());
        else
            engine::Log::Warning("Screenshot not saved: {}", reason);
    }

    const WindowRunOptions& _options;
    const bool _shot;
    const bool _fixed;
    const bool _exactFrames;
    const std::filesystem::path _dataDir;
    engine::Window& _window;
    engine::GraphicsDevice& _device;
#ifdef __EMSCRIPTEN__
    // The browser calls each frame when it is due; the pacer only measures (a wait would block the page).
    engine::FramePacer _pacer{{}, [](double) {}};
#else
    engine::FramePacer _pacer;
#endif
    bool _paused = false;
    int64_t _framesRun = 0;
    double _deltaTime = FIXED_FRAME;
    engine::RenderScaler _scaler{FRAME_BUDGET};
    VideoEncoder _video;
    bool _heldEmptyFrame = false;
    std::filesystem::path _videoPath;
    int64_t _samplesMixed = 0;
    std::vector<float> _frameSound;
    std::string _shownTrouble;
    std::filesystem::path _movedAside;
    std::filesystem::path _shownAside;
    int _movedAsideFramesLeft = 0;
};

std::unique_ptr<WindowedRun> WindowedRun::Open(const WindowRunOptions& options, FrameFunction frame, std::string& error)
{
    const bool shot = !options.screenshotFile.empty();
    if (shot && options.screenshotFrame < 1) {
        error = "--at-frame must be 1 or more";
        return nullptr;
    }
    if (!IsFixedRun(options) && !engine::Window::DisplayAvailable() && !std::getenv("SDL_VIDEODRIVER")) {
        error = "no display found; run with --headless to play without a window";
        return nullptr;
    }
    std::unique_ptr<WindowedRun> run(new WindowedRun(options, std::move(frame)));
    const std::filesystem::path dataDir =
        options.dataDir.empty() ? engine::Application::PersistentDataPath() : options.dataDir;
    try {
        run->_window = std::make_unique<engine::Window>(SettingsFor(run->_options, dataDir));
        run->_device =
            std::make_unique<engine::GraphicsDevice>(&engine::Window::GetProcAddress, run->_window->ViewSize());
    } catch (const std::exception& failure) {
        error = failure.what();
        return nullptr;
    }
    engine::GraphicsDevice::SetActive(run->_device.get());
    // A square or landscape picture lays the portrait interface out across its width.
    engine::Canvas::SetWideScreenLayout(IsFixedRun(options));
    engine::Log::Info("Window {}x{} on {}", run->_window->ViewSize().x, run->_window->ViewSize().y,
                      run->_device->Description());
    // A landscape window keeps the game's portrait shape, with bars at its sides.
    if (run->_window->ViewSize() != run->_window->DrawableSize())
        engine::Log::Info("The portrait view was fitted: {}x{} of the {}x{} window, bars at its sides",
                          run->_window->ViewSize().x, run->_window->ViewSize().y, run->_window->DrawableSize().x,
                          run->_window->DrawableSize().y);
    run->_loop = std::make_unique<WindowLoop>(run->_options, dataDir, *run->_window, *run->_device);
    if (!run->_loop->StartVideo(error))
        return nullptr;
    // Screenshot runs are silent; a video run's sound goes into the video.
    if (!IsFixedRun(options))
        engine::Audio::OpenDevice();
    // Told once, to the player (not to a screenshot or video run), before the first frame.
    if (!IsFixedRun(options)) {
        if (const std::optional<std::filesystem::path> aside = engine::Prefs::TakeMovedAsideNote(dataDir)) {
            engine::Log::Warning("Told the player: {}", MovedAsideMessage(*aside));
            if (!engine::Window::ShowWarningMessage(run->_options.title, MovedAsideMessage(*aside)))
                run->_loop->ShowMovedAside(*aside);
        }
    }
    return run;
}

WindowedRun::WindowedRun(const WindowRunOptions& options, FrameFunction frame)
    : _options(options), _frame(std::move(frame))
{
}

WindowedRun::~WindowedRun()
{
    engine::Audio::CloseDevice();
    engine::Audio::StopCapture();
    _loop.reset();
    if (_device && engine::GraphicsDevice::Active() == _device.get())
        engine::GraphicsDevice::SetActive(nullptr);
    _device.reset();
    _window.reset();
}

std::optional<int> WindowedRun::Step()
{
    return _loop->Step(_frame);
}

int RunWindowed(const WindowRunOptions& options, const std::function<bool(double)>& frame)
{
    std::string error;
    std::unique_ptr<WindowedRun> run = WindowedRun::Open(options, frame, error);
    if (!run)
        return Fail(error);
    while (true) {
        if (const std::optional<int> status = run->Step())
            return *status;
    }
}

} // namespace app
