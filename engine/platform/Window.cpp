/*
 * Opens the game's SDL window with its OpenGL context, remembers its size and place between runs,
 * and turns SDL events into WindowEvents. The constructor starts SDL video, reads the saved state,
 * chooses a size, creates window and context, and ends with RefreshView, which passes the view
 * area to SdlInput and Screen. PollEvents offers each event to SdlInput first and handles what it
 * declines: shortcuts, resizing, focus and closing. The windowed size and position are tracked
 * apart from the fullscreen ones, so that leaving fullscreen and the next run can restore them.
 * The destructor saves that state while the window still exists.
 */
#include "engine/platform/Window.h"

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include <emscripten/html5.h>
#endif
#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace engine {

namespace {
// Used as the probe window's size, as the lower bound for remembered sizes and as the limit SDL
// enforces on resizing.
constexpr glm::ivec2 MINIMUM_SIZE = WindowSizing::MINIMUM_SIZE;
// Remembered sizes past this are a damaged file, not a window.
constexpr int LARGEST_REMEMBERED_SIDE = 16384;
// Spelled out because the headers included here bring in no OpenGL enums.
constexpr unsigned GL_MAX_TEXTURE_SIZE_ENUM = 0x0D33;
constexpr unsigned GL_MAX_VIEWPORT_DIMS_ENUM = 0x0D3A;
constexpr unsigned GL_MAX_RENDERBUFFER_SIZE_ENUM = 0x84E8;

// Tells whether a remembered position can still be used, for instance after a monitor was
// unplugged. With no displays, or none that reports its bounds, the answer is false.
bool OnSomeDisplay(glm::ivec2 position, glm::ivec2 size)
{
    const int displays = SDL_GetNumVideoDisplays();
    for (int display = 0; display < displays; ++display) {
        SDL_Rect bounds;
        if (SDL_GetDisplayBounds(display, &bounds) != 0)
            continue;
        // At least a corner's worth of the window must be on the display to be reachable.
        const int overlapX = std::min(position.x + size.x, bounds.x + bounds.w) - std::max(position.x, bounds.x);
        // An overlap is the nearer right or bottom edge minus the farther left or top edge, and is
        // negative when the two are apart. A window at x = 1900 on a display from 0 to 1920
        // overlaps by at most 20 and fails; at x = 1800 and 400 wide it overlaps by 120 and passes
        // across.
        const int overlapY = std::min(position.y + size.y, bounds.y + bounds.h) - std::max(position.y, bounds.y);
        if (overlapX >= 64 && overlapY >= 64)
            return true;
    }
    return false;
}

// Keeps SDL's error text from breaking the one-line messages it is put into.
std::string OneLine(std::string text)
{
    std::replace(text.begin(), text.end(), '\n', ' ');
    return text;
}

// SDL applies these to windows and contexts created afterwards, so this must run before both the
// probe and the real window.
void SetContextAttributes()
{
#ifdef __EMSCRIPTEN__
    // WebGL 2 is GLES 3.0.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
#else
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
#endif
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    // No depth buffer is asked for.
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
}

// The largest side the current context can draw: the smallest of its texture, renderbuffer and viewport limits.
int QueryLargestDrawableSide()
{
    using GetIntegerv = void (*)(unsigned, int*);
    // Needs a current context. The function is looked up at run time, and 0 is returned when it
    // cannot be found.
    auto* getIntegerv = reinterpret_cast<GetIntegerv>(SDL_GL_GetProcAddress("glGetIntegerv"));
    if (!getIntegerv)
        return 0;
    int texture = 0;
    int renderbuffer = 0;
    int viewport[2] = {0, 0};
    getIntegerv(GL_MAX_TEXTURE_SIZE_ENUM, &texture);
    getIntegerv(GL_MAX_RENDERBUFFER_SIZE_ENUM, &renderbuffer);
    getIntegerv(GL_MAX_VIEWPORT_DIMS_ENUM, viewport);
    // Limits start at 0, so a query that writes nothing makes the whole result 0 rather than a
    // made-up size. Limits of 16384, 16384 and a 8192x8192 viewport give 8192.
    const int largest = std::min({texture, renderbuffer, viewport[0], viewport[1]});
    return largest > 0 ? largest : 0;
}

// Asks a small hidden window's context, so that a huge asked size is refused before a window of that size exists.
int ProbeLargestDrawableSide()
{
    SDL_Window* probe = SDL_CreateWindow("", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, MINIMUM_SIZE.x,
                                         MINIMUM_SIZE.y, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!probe)
        return 0;
    int largest = 0;
    // Creating the context also makes it current, which the query relies on. It is unbound before
    // deletion, and the window goes last because the context was made for it.
    if (SDL_GLContext context = SDL_GL_CreateContext(probe)) {
        largest = QueryLargestDrawableSide();
        SDL_GL_MakeCurrent(probe, nullptr);
        SDL_GL_DeleteContext(context);
    }
    SDL_DestroyWindow(probe);
    return largest;
}

// Gives nothing for a negative index, which SDL returns when it cannot tell a window's display, or
// when the bounds cannot be read.
std::optional<glm::ivec2> DisplaySize(int display)
{
    SDL_Rect bounds;
    if (display < 0 || SDL_GetDisplayBounds(display, &bounds) != 0)
        return std::nullopt;
    return glm::ivec2(bounds.w, bounds.h);
}
} // namespace

// A throwing constructor does not run the destructor, so each failure after SDL video has started
// undoes the earlier steps itself before it throws.
Window::Window(const WindowSettings& settings) : _stateFile(settings.stateFile), _portraitView(settings.portraitView)
{
    // A click that focuses the window also reaches it (it resumes a paused game).
    SDL_SetHint(SDL_HINT_MOUSE_FOCUS_CLICKTHROUGH, "1");
    // Must be set before video starts, as the driver is picked then. A driver named in the
    // environment takes precedence.
    if (settings.offscreenWithoutDisplay && !DisplayAvailable() && !std::getenv("SDL_VIDEODRIVER"))
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0)
        throw WindowError("No display to open a window on (" + OneLine(SDL_GetError()) +
                          "); run with --headless to play without one.");

    std::optional<glm::ivec2> remembered;
    std::optional<glm::ivec2> position;
    bool fullscreen = settings.fullscreen;
    // Fills in only what the file holds in usable form; size and position otherwise stay empty,
    // and fullscreen keeps the value from the settings.
    LoadState(settings, remembered, position, fullscreen);
    SetContextAttributes();
    const glm::ivec2 size = ChooseSize(settings, remembered);
    // Recorded even when opening fullscreen, so there is a windowed size to return to.
    _windowedSize = size;

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Tested with the chosen size, which may differ from the remembered one. A position that fails
    // is dropped and the window is centred.
    const bool placed = position && OnSomeDisplay(*position, size);
    if (placed) {
        _windowedPosition = *position;
        _hasWindowedPosition = true;
    }
    _window = SDL_CreateWindow(settings.title.c_str(), placed ? position->x : SDL_WINDOWPOS_CENTERED,
                               placed ? position->y : SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
    if (!_window) {
        // Read before the clean-up, since later SDL calls may replace the error text.
        const std::string reason = OneLine(SDL_GetError());
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("Cannot open a window (" + reason + "); run with --headless to play without one.");
    }
    _context = SDL_GL_CreateContext(_window);
    if (!_context) {
        const std::string reason = OneLine(SDL_GetError());
        SDL_DestroyWindow(_window);
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError("OpenGL 3.3 core is not available (" + reason +
                          "); run with --headless to play without a window.");
    }
    SDL_GL_MakeCurrent(_window, _context);
    // True only when vsync was asked for and the driver accepted it.
    _vsync = settings.vsync && SDL_GL_SetSwapInterval(1) == 0;
    if (!settings.vsync)
        SDL_GL_SetSwapInterval(0);
    SDL_SetWindowMinimumSize(_window, MINIMUM_SIZE.x, MINIMUM_SIZE.y);
    // A sleep policy set before there was a display takes effect now.
    Screen::SetSleepTimeout(Screen::SleepTimeout());
    // Comes last because it reads the drawable size of the finished window, and gives input and
    // Screen their first values.
    RefreshView();
}

Window::~Window()
{
    // The order matters: releasing may end mouse capture and saving reads the window's flags, so
    // both come before the window is destroyed. The context is unbound and deleted before its
    // window, and video stops last.
    _input.ReleaseAll();
    SaveState();
    SDL_GL_MakeCurrent(_window, nullptr);
    SDL_GL_DeleteContext(_context);
    SDL_DestroyWindow(_window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

bool Window::ShowErrorMessage(const std::string& title, const std::string& text)
{
    // The box has no parent window, so it can be shown when none could be opened. False means it
    // could not be shown.
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_ERROR, title.c_str(), text.c_str(), nullptr) == 0;
}

bool Window::ShowWarningMessage(const std::string& title, const std::string& text)
{
    return SDL_ShowSimpleMessageBox(SDL_MESSAGEBOX_WARNING, title.c_str(), text.c_str(), nullptr) == 0;
}

bool Window::DisplayAvailable()
{
#ifdef __EMSCRIPTEN__
    // The page is the display.
    return true;
#else
    const char* display = std::getenv("DISPLAY");
    const char* wayland = std::getenv("WAYLAND_DISPLAY");
    // A variable that is set but empty counts as no display.
    return (display && *display) || (wayland && *wayland);
#endif
}

// Keeps the full height and narrows the width to the portrait aspect, centred. If a 1600 pixel
// wide drawable has a portrait width of 900, the origin is (1600 - 900) / 2 = 350 and equal bars
// are left on both sides.
void Window::FitView(glm::ivec2 drawable, glm::ivec2& origin, glm::ivec2& size)
{
    // A drawable reported as 0 in either direction still gives a view of at least one pixel.
    drawable = glm::max(drawable, glm::ivec2(1));
    const auto portraitWidth = static_cast<int>(std::lround(static_cast<double>(drawable.y) * PORTRAIT_ASPECT));
    if (portraitWidth >= drawable.x) {
        // As narrow as a phone or narrower: the whole drawable is the view.
        origin = {0, 0};
        size = drawable;
        return;
    }
    size = {std::max(portraitWidth, 1), drawable.y};
    origin = {(drawable.x - size.x) / 2, 0};
}

// Gathers what is known about the displays and leaves the decision to WindowSizing::Open. Video
// must already be running and the context attributes set, because the probe creates a window and a
// context.
glm::ivec2 Window::ChooseSize(const WindowSettings& settings, std::optional<glm::ivec2> remembered)
{
#ifdef __EMSCRIPTEN__
    // The page sizes the canvas (in CSS pixels); SDL follows it and the device pixel ratio from then on.
    if (!settings.size) {
        // A canvas that cannot be measured or is under one pixel falls through to the general
        // choice below.
        double width = 0.0;
        double height = 0.0;
        if (emscripten_get_element_css_size("#canvas", &width, &height) == EMSCRIPTEN_RESULT_SUCCESS && width >= 1.0 &&
            height >= 1.0)
            return {static_cast<int>(width), static_cast<int>(height)};
    }
#endif
    WindowSizeRequest request;
    request.asked = settings.size;
    request.remembered = remembered;
    SDL_Rect usable;
    if (settings.fitToDisplay && SDL_GetDisplayUsableBounds(0, &usable) == 0)
        request.usableArea = glm::ivec2(usable.w, usable.h);
    request.displaySize = DisplaySize(0);
    // Only an explicitly asked size pays for the extra hidden window; a remembered or default one
    // skips it.
    if (settings.size)
        request.largestDrawableSide = ProbeLargestDrawableSide();
    const WindowSizeChoice choice = WindowSizing::Open(request);
    if (!choice.refusal.empty()) {
        // Called from the constructor before any window exists, so stopping video is the only step
        // to undo.
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        throw WindowError(choice.refusal);
    }
    // Only an explicit size that was shrunk is reported; a remembered one shrinks without a
    // message.
    if (choice.shrunk && settings.size)
        Log::Info("--window {} does not fit the display; opening {}", WindowSizing::Describe(*settings.size),
                  WindowSizing::Describe(choice.size));
    return choice.size;
}

void Window::LoadState(const WindowSettings& settings, std::optional<glm::ivec2>& size,
                       std::optional<glm::ivec2>& position, bool& fullscreen) const
{
    // A first run has no file yet, so this is no cause for a warning.
    if (settings.stateFile.empty() || !std::filesystem::exists(settings.stateFile))
        return;
    std::ifstream file(settings.stateFile);
    // With exceptions turned off, bad JSON comes back as a discarded value, which fails the object
    // test below.
    const nlohmann::json state = nlohmann::json::parse(file, nullptr, false);
    if (!state.is_object()) {
        Log::Warning("Window state {} is unreadable; using the default size", settings.stateFile.string());
        return;
    }
    // A missing key or a value of another type, such as 12.5 or text, counts as absent, so one bad
    // entry does not spoil the others.
    const auto number = [&](const char* key) -> std::optional<int> {
        if (!state.contains(key) || !state[key].is_number_integer())
            return std::nullopt;
        return state[key].get<int>();
    };
    const std::optional<int> width = number("width");
    const std::optional<int> height = number("height");
    // Width and height are accepted only as a pair, both limits included; otherwise neither is
    // used. The position is likewise taken only when both x and y are there.
    if (width && height && *width >= MINIMUM_SIZE.x && *height >= MINIMUM_SIZE.y && *width <= LARGEST_REMEMBERED_SIDE &&
        *height <= LARGEST_REMEMBERED_SIDE)
        size = glm::ivec2(*width, *height);
    const std::optional<int> x = number("x");
    const std::optional<int> y = number("y");
    if (x && y)
        position = glm::ivec2(*x, *y);
    // Fullscreen asked for in the settings wins, so a saved false cannot turn it off.
    if (state.contains("fullscreen") && state["fullscreen"].is_boolean() && !settings.fullscreen)
        fullscreen = state["fullscreen"].get<bool>();
}

void Window::SaveState() const
{
    if (_stateFile.empty())
        return;
    // Saves the windowed size even while fullscreen, with the mode next to it, so a later run can
    // open fullscreen and still go back to this size.
    nlohmann::json state = {{"width", _windowedSize.x}, {"height", _windowedSize.y}, {"fullscreen", IsFullscreen()}};
    // Without a known position the keys are left out, and the next run centres the window.
    if (_hasWindowedPosition) {
        state["x"] = _windowedPosition.x;
        state["y"] = _windowedPosition.y;
    }
    // These calls report failure through the code instead of throwing, which matters because the
    // destructor calls this. The code is not read: a failed save costs only the remembered state.
    std::error_code error;
    std::filesystem::create_directories(_stateFile.parent_path(), error);
    // Written aside and renamed, so a crash mid-write never leaves half a file.
    const std::filesystem::path temporary = _stateFile.string() + ".tmp";
    {
        // The inner scope closes the file before it is renamed.
        std::ofstream file(temporary, std::ios::trunc);
        file << state.dump(2) << '\n';
        if (!file)
            return;
    }
    std::filesystem::rename(temporary, _stateFile, error);
}

// Drains the whole queue, so events of one kind merge into a single flag per call.
WindowEvents Window::PollEvents()
{
    WindowEvents events;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        // What input takes never reaches the shortcuts. It declines keys pressed with Alt or Ctrl
        // and keys it has no use for, which is how Alt+Enter and Escape get through while plain
        // Enter does not.
        if (_input.Handle(event))
            continue;
        switch (event.type) {
        case SDL_QUIT:
            events.quit = true;
            break;
        case SDL_KEYDOWN:
            if (!event.key.repeat)
                HandleKey(event.key.keysym.sym, event.key.keysym.mod, events);
            break;
        case SDL_WINDOWEVENT:
            HandleWindowEvent(event.window.event, {event.window.data1, event.window.data2}, events);
            break;
        default:
            break;
        }
    }
    // Read after the loop so that presses from this very poll are included. The pause button and
    // Escape set the same flag.
    events.resumeRequested = _input.TakeResumeRequest();
    if (_input.TakePauseRequest())
        events.pauseToggled = true;
    return events;
}

// Fullscreen is switched at once; the other shortcuts only set a flag for the caller. Key repeats
// are filtered out by PollEvents, so holding a key toggles once.
void Window::HandleKey(int key, int modifiers, WindowEvents& events)
{
    const bool alt = (modifiers & KMOD_ALT) != 0;
    if (key == SDLK_F11 || (alt && (key == SDLK_RETURN || key == SDLK_KP_ENTER)))
        ToggleFullscreen();
    else if (key == SDLK_F12)
        events.screenshotRequested = true;
    else if (key == SDLK_ESCAPE)
        events.pauseToggled = true;
    else if (key == SDLK_F9)
        events.recordingToggled = true;
}

// The data pair is a size only for the two size events. A move is read back from the window, and
// is ignored in fullscreen so that the windowed position survives.
void Window::HandleWindowEvent(int kind, glm::ivec2 data, WindowEvents& events)
{
    switch (kind) {
    case SDL_WINDOWEVENT_SIZE_CHANGED:
    case SDL_WINDOWEVENT_RESIZED:
        // The size is offered as a windowed one first, and the view is refreshed whether or not it
        // was kept.
        RememberWindowedSize(data);
        RefreshView();
        break;
    case SDL_WINDOWEVENT_MOVED:
        if (!IsFullscreen()) {
            SDL_GetWindowPosition(_window, &_windowedPosition.x, &_windowedPosition.y);
            _hasWindowedPosition = true;
        }
        break;
#ifdef __EMSCRIPTEN__
    case SDL_WINDOWEVENT_HIDDEN:
        // A hidden browser tab pauses like a window out of focus.
#endif
    case SDL_WINDOWEVENT_FOCUS_LOST:
        // A drag cut off by another window must not stay held in the game.
        _input.ReleaseAll();
        events.focusLost = true;
        break;
    case SDL_WINDOWEVENT_CLOSE:
        events.quit = true;
        break;
    default:
        break;
    }
}

void Window::SwapBuffers()
{
    SDL_GL_SwapWindow(_window);
}

void Window::ToggleFullscreen()
{
    // Read before the switch, since the steps on both sides of it depend on the mode being left.
    const bool leaving = IsFullscreen();
    if (!leaving) {
        // Recorded now because after the switch the window reports its fullscreen size.
        glm::ivec2 size{0};
        SDL_GetWindowSize(_window, &size.x, &size.y);
        RememberWindowedSize(size);
    }
    SDL_SetWindowFullscreen(_window, leaving ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
    // Back to the windowed size itself, whatever the window manager reported while fullscreen.
    if (leaving)
        SDL_SetWindowSize(_window, _windowedSize.x, _windowedSize.y);
    RefreshView();
}

// Passes the size with the window's current mode and display size to WindowSizing, and keeps the
// old value unless that accepts it as a windowed size.
void Window::RememberWindowedSize(glm::ivec2 reported)
{
    const Uint32 flags = SDL_GetWindowFlags(_window);
    if (WindowSizing::IsWindowedSize(reported, (flags & SDL_WINDOW_FULLSCREEN) != 0,
                                     (flags & SDL_WINDOW_MAXIMIZED) != 0,
                                     DisplaySize(SDL_GetWindowDisplayIndex(_window))))
        _windowedSize = reported;
}

bool Window::IsFullscreen() const
{
    // The desktop fullscreen flag includes the plain fullscreen bit, so this is true in either
    // mode.
    return (SDL_GetWindowFlags(_window) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

glm::ivec2 Window::DrawableSize() const
{
    glm::ivec2 size{1};
    SDL_GL_GetDrawableSize(_window, &size.x, &size.y);
    // Keeps both sides at 1 or more, so callers can divide by them.
    return glm::max(size, glm::ivec2(1));
}

// Returns 0 when the display or its mode cannot be read; SDL also reports 0 for an unspecified
// rate, so callers must expect it.
double Window::RefreshRate() const
{
    SDL_DisplayMode mode;
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0)
        return 0.0;
    return mode.refresh_rate;
}

void* Window::GetProcAddress(const char* name)
{
    return SDL_GL_GetProcAddress(name);
}

// Recomputes everything that depends on the window's size and must follow each change of it, or
// pointer positions would be converted with old values. Without the portrait view the whole
// drawable is used.
void Window::RefreshView()
{
    const glm::ivec2 drawable = DrawableSize();
    if (_portraitView) {
        FitView(drawable, _viewOrigin, _viewSize);
    } else {
        _viewOrigin = {0, 0};
        _viewSize = glm::max(drawable, glm::ivec2(1));
    }
    ViewMapping mapping;
    SDL_GetWindowSize(_window, &mapping.windowSize.x, &mapping.windowSize.y);
    mapping.drawableSize = drawable;
    mapping.viewOrigin = _viewOrigin;
    mapping.viewSize = _viewSize;
    _input.SetMapping(mapping);
    // The game is told the size of its view, not of the whole drawable, which matches the
    // coordinates that input delivers.
    Screen::SetSize(_viewSize.x, _viewSize.y);
    float dpi = 0.0f;
    // When the density cannot be read, Screen keeps the value it had.
    const int display = SDL_GetWindowDisplayIndex(_window);
    if (display >= 0 && SDL_GetDisplayDPI(display, &dpi, nullptr, nullptr) == 0)
        Screen::SetDpi(dpi);
}

} // namespace engine
