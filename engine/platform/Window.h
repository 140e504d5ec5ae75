#pragma once

#include "engine/platform/SdlInput.h"
#include "engine/platform/WindowSizing.h"

#include <glm/glm.hpp>

#include <filesystem>
#include <optional>
#include <stdexcept>
#include <string>

struct SDL_Window;

namespace engine {

// Opening a window failed; the message is one line fit for the player.
class WindowError : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

struct WindowSettings
{
    std::string title = "Tobble Rush";
    // An explicit size in window points; without one the remembered size, else the default portrait size.
    // An explicit size beyond what the graphics driver can draw is refused.
    std::optional<glm::ivec2> size;
    bool fullscreen = false;
    // Where the size, position and fullscreen state are remembered between runs; empty remembers nothing.
    std::filesystem::path stateFile;
    bool vsync = true;
    // Shrinks a size larger than the display's usable area, keeping its shape.
    bool fitToDisplay = true;
    // Without a display (and no SDL_VIDEODRIVER set), draw with SDL's offscreen driver, which needs no X server.
    bool offscreenWithoutDisplay = false;
    // Off, the view is the whole drawable whatever its shape (a landscape or square video), never fitted to 9:16.
    bool portraitView = true;
};

// What happened since the last poll.
struct WindowEvents
{
    bool quit = false;
    bool focusLost = false;
    bool resumeRequested = false;
    // Escape or the pause button: pause a running game; Escape resumes a paused one.
    bool pauseToggled = false;
    bool screenshotRequested = false;
    // F9: start or stop a video recording.
    bool recordingToggled = false;
};

// An SDL window with an OpenGL 3.3 core context, resizable, remembered between runs, with borderless fullscreen
// on F11 and Alt+Enter. The game's view is the drawable's portrait area (9:16, letterboxed on wider windows) at
// the real pixel size on high-DPI screens; mouse and touch input reach Input in that view's pixels.
class Window
{
public:
    static constexpr glm::ivec2 DEFAULT_SIZE = WindowSizing::DEFAULT_SIZE;
    // Width over height of the game's view.
    static constexpr float PORTRAIT_ASPECT = 9.0f / 16.0f;

    // Throws WindowError when there is no display, no GL 3.3 core context or the asked size is refused.
    explicit Window(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // The portrait view inside a drawable of `drawable` pixels: its bottom-left origin and size.
    static void FitView(glm::ivec2 drawable, glm::ivec2& origin, glm::ivec2& size);
    // DISPLAY or WAYLAND_DISPLAY names a display server.
    static bool DisplayAvailable();
    // A modal error box with one OK button, shown without a window of ours (SDL's simple message box); false
    // when it cannot be shown, e.g. without a display.
    static bool ShowErrorMessage(const std::string& title, const std::string& text);
    // The same box for something the player should know while the game goes on.
    static bool ShowWarningMessage(const std::string& title, const std::string& text);

    // Reads every pending event; pointer events go to Input unless presses are held back.
    WindowEvents PollEvents();
    void SwapBuffers();
    void ToggleFullscreen();
    bool IsFullscreen() const;
    // Remembers the size, position and fullscreen state now (also done when the window closes).
    void SaveState() const;

    glm::ivec2 DrawableSize() const;
    glm::ivec2 ViewOrigin() const { return _viewOrigin; }
    glm::ivec2 ViewSize() const { return _viewSize; }
    bool VsyncEnabled() const { return _vsync; }
    double RefreshRate() const;
    SdlInput& Pointer() { return _input; }
    SDL_Window* Handle() const { return _window; }
    // The GL function loader of this window's context.
    static void* GetProcAddress(const char* name);

private:
    void RefreshView();
    static glm::ivec2 ChooseSize(const WindowSettings& settings, std::optional<glm::ivec2> remembered);
    void LoadState(const WindowSettings& settings, std::optional<glm::ivec2>& size, std::optional<glm::ivec2>& position,
                   bool& fullscreen) const;
    void RememberWindowedSize(glm::ivec2 reported);
    void HandleKey(int key, int modifiers, WindowEvents& events);
    void HandleWindowEvent(int kind, glm::ivec2 data, WindowEvents& events);

    SDL_Window* _window = nullptr;
    void* _context = nullptr;
    std::filesystem::path _stateFile;
    bool _vsync = false;
    glm::ivec2 _windowedSize = DEFAULT_SIZE;
    glm::ivec2 _windowedPosition{0};
    bool _hasWindowedPosition = false;
    glm::ivec2 _viewOrigin{0};
    glm::ivec2 _viewSize{1};
    bool _portraitView = true;
    SdlInput _input;
};

} // namespace engine
