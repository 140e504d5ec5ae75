#pragma once

#include "game/units/BaseBehavior.h"

#include <glm/vec3.hpp>

namespace Behavior {

// Running: every physics step the body's horizontal velocity becomes MovingDirection × Speed (gravity keeps
// acting), and every frame the model turns toward the way the body actually goes. Leaving stops the body and
// makes it kinematic; nothing here makes it dynamic again.
class MovingBehavior : public BaseBehavior
{
public:
    // Below this length a direction counts as none.
    static constexpr float MIN_DIRECTION_LENGTH = 1e-5f;
    // Squared distance under which the body counts as moving along its steering direction.
    static constexpr float ALIGNED_SQUARED_DISTANCE = 1e-10f;

    using BaseBehavior::BaseBehavior;
    void Enter() override;
    void Tick() override;
    void PhysicsTick() override;
    void Exit() override;

    // Normalised, or zero when shorter than MIN_DIRECTION_LENGTH.
    static glm::vec3 NormalizedOrZero(glm::vec3 vector);
};

} // namespace Behavior
