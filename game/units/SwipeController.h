#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <glm/vec2.hpp>

namespace Unit {

// Turns the drag of the primary pointer into a per-frame horizontal step, as a fraction of the screen width.
// A held but motionless finger gives 0, so the player only moves sideways while the finger moves.
class SwipeController : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<SwipeController>&) {}

    // Pointer movement since the last frame over the screen width; positive when the pointer moved left.
    float SwipeStep() const { return _swipeStep; }
    // Previous minus current pointer position, pixels.
    glm::vec2 SwipeDelta() const { return _swipeDelta; }
    bool IsSwiping() const { return _isSwiping; }

    // Reads the screen width once.
    void Awake() override;
    void Update() override;

private:
    void StartSwipe();
    void CheckSwipe();
    void ResetSwipe();

    float _swipeStep = 0.0f;
    float _screenWidth = 0.0f;
    glm::vec2 _previousMousePosition{0.0f};
    glm::vec2 _currentMousePosition{0.0f};
    glm::vec2 _swipeDelta{0.0f};
    bool _isSwiping = false;
};

} // namespace Unit
