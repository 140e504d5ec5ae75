#pragma once

#include <glm/glm.hpp>

#include <cstdint>
#include <limits>

namespace engine {

// The keys that play the game without a mouse.
enum class KeyboardKey
{
    Left,
    Right,
    Tap
};

// The keyboard as a finger of its own, so the game reads it through Input like any touch: while any of its keys
// is held the finger is down, starting at the middle of the view; Left and Right slide it sideways at DRAG_SPEED,
// so steering is a drag and a tap is a press. A mouse or finger that is already down stays the primary pointer.
class KeyboardPointer
{
public:
    static constexpr int64_t FINGER_ID = std::numeric_limits<int64_t>::min() + 1;
    // View widths per second.
    static constexpr float DRAG_SPEED = 0.5f;
    // Where a press starts, as a fraction of the view: the middle, below the labels and above the bottom buttons.
    static constexpr glm::vec2 ANCHOR{0.5f, 0.4f};

    void SetViewSize(glm::ivec2 size) { _viewSize = glm::vec2(size); }

    void Press(KeyboardKey key);
    void Release(KeyboardKey key);
    // One frame of sliding; call once per game frame, before the frame runs.
    void Advance(double seconds);
    // Lifts the finger where it is, as if every key were released (focus lost, paused).
    void ReleaseAll();
    bool IsDown() const { return _down; }
    glm::vec2 Position() const { return _position; }

private:
    bool& Held(KeyboardKey key);
    bool AnyHeld() const { return _left || _right || _tap; }

    glm::vec2 _viewSize{1.0f};
    glm::vec2 _position{0.0f};
    bool _left = false;
    bool _right = false;
    bool _tap = false;
    bool _down = false;
};

} // namespace engine
