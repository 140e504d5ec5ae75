#pragma once

#include "engine/platform/Input.h"
#include "engine/platform/KeyboardPointer.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <map>

union SDL_Event;

namespace engine {

// Where the game's view sits in the window. Window points (SDL mouse coordinates) may differ from drawable
// pixels on high-DPI screens; the view is the letterboxed portrait area of the drawable.
struct ViewMapping
{
    glm::ivec2 windowSize{1};
    glm::ivec2 drawableSize{1};
    glm::ivec2 viewOrigin{0};
    glm::ivec2 viewSize{1};

    // A window point (origin top-left) as view pixels with the origin bottom-left; outside the view stays outside.
    glm::vec2 ToView(glm::vec2 windowPoint) const;
    // A touch position normalised over the window (0..1, origin top-left) as view pixels.
    glm::vec2 TouchToView(glm::vec2 normalised) const;
};

// Turns live SDL mouse, touch and key events into Input's queued pointer events. Mouse button 0 (the left button) is
// the primary pointer; a drag keeps the mouse captured, so a release outside the window still ends it. While
// presses are held back (the pause overlay is up) a press only asks to resume, and neither it nor its release
// reaches the game. The arrow keys (or A and D) and space are the keyboard's finger (KeyboardPointer); presses of
// the number keys and letters also reach Input's key query. A press on the offered pause button (PauseButton::Hit) only asks to pause.
// Up, down and Enter move and press the interface's focus; left and right (A, D) do too while the interface says
// so (Input::SidewaysKeysNavigate: a panel or result window is open), and steer otherwise. Space is always the finger.
class SdlInput
{
public:
    void SetMapping(const ViewMapping& mapping)
    {
        _mapping = mapping;
        _keyboard.SetViewSize(mapping.viewSize);
    }
    const ViewMapping& Mapping() const { return _mapping; }

    // True when the event was a pointer event (passed on or held back).
    bool Handle(const SDL_Event& event);
    // The same steps without SDL: the left button at a window point, the mouse moving, a finger (normalised).
    void OnMouseButton(bool down, glm::vec2 windowPoint);
    void OnMouseMotion(glm::vec2 windowPoint);
    void OnFinger(int64_t finger, PointerPhase phase, glm::vec2 normalised);
    // A repeat of a held key moves the focus again but never presses the finger again.
    void OnKey(KeyboardKey key, bool down, bool repeat = false);
    void OnNavigationKey(NavigationKey key);
    // Slides a held keyboard drag by one frame; call once per game frame, after polling.
    void Advance(double seconds) { _keyboard.Advance(seconds); }

    void SetHoldingBackPresses(bool holdBack);
    // A press arrived while presses were held back; reading it clears it.
    bool TakeResumeRequest();
    // The pause button was pressed; reading it clears it.
    bool TakePauseRequest();
    // Ends every held press at its last position, as if released there (the window lost focus mid-drag).
    void ReleaseAll();
    bool MouseHeld() const { return _mouseHeld; }

private:
    ViewMapping _mapping;
    KeyboardPointer _keyboard;
    bool _holdBack = false;
    bool _resumeRequested = false;
    bool _pauseRequested = false;
    bool _mouseHeld = false;
    bool _mouseSwallowed = false;
    glm::vec2 _mousePosition{0.0f};
    std::map<int64_t, glm::vec2> _fingers;
    std::map<int64_t, bool> _swallowedFingers;
};

} // namespace engine
