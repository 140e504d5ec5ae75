/*
 * Turns SDL mouse, touch and key events into the pointer, touch, key and navigation input queued
 * on Input. Handle sorts an event by type and passes it to the On... methods, which keep track of
 * what is held and convert positions to view pixels through ViewMapping. A press is judged once,
 * when it goes down: if presses are held back or it hits the pause button it is swallowed, raises
 * a resume or pause request, and its later release stays out of the game too. The requests wait in
 * flags until a Take... call reads them. SetMapping has to be current before events are handled,
 * since positions are converted on arrival.
 */
#include "engine/platform/SdlInput.h"

#include "engine/platform/Input.h"
#include "engine/platform/PauseButton.h"

#include <SDL.h>

#include <optional>

namespace engine {

namespace {
// A and D give the same result as the arrows, so later code cannot tell them apart; as letters
// they also match KeyNameOf, and one press can then feed both paths.
std::optional<KeyboardKey> KeyOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_LEFT:
    case SDLK_a:
        return KeyboardKey::Left;
    case SDLK_RIGHT:
    case SDLK_d:
        return KeyboardKey::Right;
    case SDLK_SPACE:
        return KeyboardKey::Tap;
    default:
        return std::nullopt;
    }
}
// Keys that only ever move or press the interface's focus.
std::optional<NavigationKey> NavigationOf(SDL_Keycode key)
{
    switch (key) {
    case SDLK_UP:
        return NavigationKey::Up;
    case SDLK_DOWN:
        return NavigationKey::Down;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return NavigationKey::Submit;
    default:
        return std::nullopt;
    }
}

// Space has no sideways meaning, so it yields nothing and OnKey always treats it as a finger
// press.
std::optional<NavigationKey> SidewaysOf(KeyboardKey key)
{
    switch (key) {
    case KeyboardKey::Left:
        return NavigationKey::Left;
    case KeyboardKey::Right:
        return NavigationKey::Right;
    case KeyboardKey::Tap:
        break;
    }
    return std::nullopt;
}

// The number keys (main row or keypad) and the letters, named as Input names them.
std::optional<char> KeyNameOf(SDL_Keycode key)
{
    // SDL keycodes for digits and lower-case letters equal their ASCII codes, so the cast is the
    // name itself.
    if ((key >= SDLK_0 && key <= SDLK_9) || (key >= SDLK_a && key <= SDLK_z))
        return static_cast<char>(key);
    // Keypad codes run from 1 to 9 with 0 after them, so 0 needs its own test below. Keypad 7 is
    // six past keypad 1 and gives '1' + 6 = '7'.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return static_cast<char>('1' + (key - SDLK_KP_1));
    if (key == SDLK_KP_0)
        return '0';
    return std::nullopt;
}
} // namespace

glm::vec2 ViewMapping::ToView(glm::vec2 windowPoint) const
{
    // The lower bound of 1 keeps a zero window size from dividing by zero. With a 400x800 window
    // on an 800x1600 drawable the scale is 2, so window point (100, 0) becomes pixel (200, 0),
    // then row 1600 - 1 - 0 = 1599 from the bottom.
    const glm::vec2 scale = glm::vec2(drawableSize) / glm::max(glm::vec2(windowSize), glm::vec2(1.0f));
    const glm::vec2 pixels = windowPoint * scale;
    // Drawable rows count down from the top; the view's y counts up from its bottom row.
    const float fromBottom = static_cast<float>(drawableSize.y) - 1.0f - pixels.y;
    return {pixels.x - static_cast<float>(viewOrigin.x), fromBottom - static_cast<float>(viewOrigin.y)};
}

glm::vec2 ViewMapping::TouchToView(glm::vec2 normalised) const
{
    // Touches go through window points so that they share the scaling and flip of the mouse path.
    return ToView(normalised * glm::vec2(windowSize));
}

bool SdlInput::Handle(const SDL_Event& event)
{
    switch (event.type) {
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches arrive as fingers too; their synthetic mouse copies are dropped.
        if (event.button.which != SDL_TOUCH_MOUSEID && event.button.button == SDL_BUTTON_LEFT)
            OnMouseButton(event.type == SDL_MOUSEBUTTONDOWN,
                          {static_cast<float>(event.button.x), static_cast<float>(event.button.y)});
        // Dropped copies and other buttons still count as handled, so the caller does not look at
        // them again.
        return true;
    case SDL_MOUSEMOTION:
        if (event.motion.which != SDL_TOUCH_MOUSEID)
            OnMouseMotion({static_cast<float>(event.motion.x), static_cast<float>(event.motion.y)});
        return true;
    case SDL_FINGERDOWN:
    case SDL_FINGERUP:
    case SDL_FINGERMOTION: {
        const PointerPhase phase = event.type == SDL_FINGERDOWN ? PointerPhase::Down
                                   : event.type == SDL_FINGERUP ? PointerPhase::Up
                                                                : PointerPhase::Move;
        OnFinger(static_cast<int64_t>(event.tfinger.fingerId), phase, {event.tfinger.x, event.tfinger.y});
        return true;
    }
    case SDL_KEYDOWN:
    case SDL_KEYUP: {
        // One key may have up to two meanings, such as A as a letter and as Left, so all three
        // lookups run and each result is acted on separately below.
        const std::optional<KeyboardKey> key = KeyOf(event.key.keysym.sym);
        const std::optional<char> name = KeyNameOf(event.key.keysym.sym);
        const std::optional<NavigationKey> navigation = NavigationOf(event.key.keysym.sym);
        // Alt or Ctrl with a key is a window shortcut, not play.
        if ((!key && !name && !navigation) || (event.key.keysym.mod & (KMOD_ALT | KMOD_CTRL)) != 0)
            return false;
        // A named key is queued on its first press only; repeats, releases and presses while held
        // back queue nothing.
        const bool down = event.type == SDL_KEYDOWN;
        if (name && down && !event.key.repeat && !_holdBack)
            Input::QueueKey(*name);
        // A held arrow repeats its focus move; a held Enter presses once.
        if (navigation && down && !(event.key.repeat && *navigation == NavigationKey::Submit))
            OnNavigationKey(*navigation);
        if (key)
            OnKey(*key, down, event.key.repeat != 0);
        return true;
    }
    default:
        return false;
    }
}

// Releases are handled before the hold-back test, so a key that went down earlier can still come
// up while presses are held back. A sideways key that moves the focus returns before Press, so it
// does not also steer.
void SdlInput::OnKey(KeyboardKey key, bool down, bool repeat)
{
    if (!down) {
        _keyboard.Release(key);
        return;
    }
    if (_holdBack)
        return;
    if (const std::optional<NavigationKey> sideways = SidewaysOf(key); sideways && Input::SidewaysKeysNavigate()) {
        Input::QueueNavigation(*sideways);
        return;
    }
    // The repeat test comes after navigation: a held arrow keeps moving the focus, but does not
    // press the finger again.
    if (!repeat)
        _keyboard.Press(key);
}

void SdlInput::OnNavigationKey(NavigationKey key)
{
    if (!_holdBack)
        Input::QueueNavigation(key);
}

void SdlInput::SetHoldingBackPresses(bool holdBack)
{
    _holdBack = holdBack;
    // Only the keyboard's finger is let go here. A mouse button or finger already down stays
    // tracked, and its own release still ends it.
    if (holdBack)
        _keyboard.ReleaseAll();
}

// A second down while the button is held, or an up without a held press, changes nothing but the
// stored position. This also covers the real release that arrives after ReleaseAll has already
// ended the press.
void SdlInput::OnMouseButton(bool down, glm::vec2 windowPoint)
{
    const glm::vec2 position = _mapping.ToView(windowPoint);
    _mousePosition = position;
    if (down) {
        if (_mouseHeld)
            return;
        _mouseHeld = true;
        // Captured, the mouse keeps reporting outside the window, so the release ends the drag.
        SDL_CaptureMouse(SDL_TRUE);
        // The decision is kept until the release, so a press that asked to resume stays swallowed
        // even if the hold-back ends before the button comes up. Hold-back wins over the pause
        // button: the press then asks to resume.
        _mouseSwallowed = _holdBack || PauseButton::Hit(position);
        if (_mouseSwallowed) {
            (_holdBack ? _resumeRequested : _pauseRequested) = true;
            return;
        }
        Input::QueuePointer(PointerPhase::Down, position);
        return;
    }
    if (!_mouseHeld)
        return;
    _mouseHeld = false;
    SDL_CaptureMouse(SDL_FALSE);
    if (!_mouseSwallowed)
        Input::QueuePointer(PointerPhase::Up, position);
    _mouseSwallowed = false;
}

void SdlInput::OnMouseMotion(glm::vec2 windowPoint)
{
    // Stored before the early return, so ReleaseAll has the latest position. Moves are queued with
    // no button held as well.
    _mousePosition = _mapping.ToView(windowPoint);
    if (_holdBack || _mouseSwallowed)
        return;
    Input::QueuePointer(PointerPhase::Move, _mousePosition);
}

void SdlInput::OnFinger(int64_t finger, PointerPhase phase, glm::vec2 normalised)
{
    const glm::vec2 position = _mapping.TouchToView(normalised);
    if (phase == PointerPhase::Down) {
        // A repeated down for a finger already tracked is ignored, and so are moves and ups for a
        // finger that is not.
        if (_fingers.contains(finger))
            return;
        _fingers[finger] = position;
        const bool swallowed = _holdBack || PauseButton::Hit(position);
        _swallowedFingers[finger] = swallowed;
        if (swallowed) {
            (_holdBack ? _resumeRequested : _pauseRequested) = true;
            return;
        }
        Input::QueueTouch(finger, PointerPhase::Down, position);
        return;
    }
    auto held = _fingers.find(finger);
    if (held == _fingers.end())
        return;
    held->second = position;
    // Copied before the entry is erased below; looking it up afterwards with [] would insert a
    // fresh false and let a swallowed release through.
    const bool swallowed = _swallowedFingers[finger];
    if (phase == PointerPhase::Move) {
        if (!swallowed)
            Input::QueueTouch(finger, PointerPhase::Move, position);
        return;
    }
    _fingers.erase(held);
    _swallowedFingers.erase(finger);
    if (!swallowed)
        Input::QueueTouch(finger, PointerPhase::Up, position);
}

bool SdlInput::TakePauseRequest()
{
    // Several presses between two reads collapse into one request.
    const bool requested = _pauseRequested;
    _pauseRequested = false;
    return requested;
}

bool SdlInput::TakeResumeRequest()
{
    const bool requested = _resumeRequested;
    _resumeRequested = false;
    return requested;
}

void SdlInput::ReleaseAll()
{
    if (_mouseHeld) {
        _mouseHeld = false;
        SDL_CaptureMouse(SDL_FALSE);
        if (!_mouseSwallowed)
            Input::QueuePointer(PointerPhase::Up, _mousePosition);
        _mouseSwallowed = false;
    }
    // Both maps gain and lose a finger together, so the [] lookup finds an existing entry.
    // Swallowed fingers are forgotten without an Up, as the game never saw their Down.
    for (const auto& [finger, position] : _fingers)
        if (!_swallowedFingers[finger])
            Input::QueueTouch(finger, PointerPhase::Up, position);
    _fingers.clear();
    _swallowedFingers.clear();
    _keyboard.ReleaseAll();
}

} // namespace engine
