/*
 * Turns key presses into touches of a single finger. The first key down queues a Down at the
 * anchor, further keys join the same touch, and the last release queues one Up.
 */
#include "engine/platform/KeyboardPointer.h"

#include "engine/platform/Input.h"

namespace engine {

bool& KeyboardPointer::Held(KeyboardKey key)
{
    switch (key) {
    case KeyboardKey::Left:
        return _left;
    case KeyboardKey::Right:
        return _right;
    case KeyboardKey::Tap:
        break;
    }
    return _tap;
}

void KeyboardPointer::Press(KeyboardKey key)
{
    Held(key) = true;
    if (_down)
        return;
    _down = true;
    _position = _viewSize * ANCHOR;
    Input::QueueTouch(FINGER_ID, PointerPhase::Down, _position);
}

void KeyboardPointer::Release(KeyboardKey key)
{
    Held(key) = false;
    if (_down && !AnyHeld())
        ReleaseAll();
}

void KeyboardPointer::Advance(double seconds)
{
    // Left and Right together cancel to 0, so no Move is queued.
    const int direction = (_right ? 1 : 0) - (_left ? 1 : 0);
    if (!_down || direction == 0)
        return;
    // At 0.5 widths per second, a view 800 wide moves 40 in 0.1 seconds.
    _position.x += static_cast<float>(direction) * DRAG_SPEED * _viewSize.x * static_cast<float>(seconds);
    Input::QueueTouch(FINGER_ID, PointerPhase::Move, _position);
}

void KeyboardPointer::ReleaseAll()
{
    _left = _right = _tap = false;
    if (!_down)
        return;
    _down = false;
    Input::QueueTouch(FINGER_ID, PointerPhase::Up, _position);
}

} // namespace engine
