/*
 * Steers a running unit: PhysicsTick sets the body's speed from MovingDirection, Tick turns the
 * model toward the resulting velocity, and Exit stops the body.
 */
#include "game/units/MovingBehavior.h"

#include "engine/core/Time.h"
#include "game/units/BaseAnimator.h"

#include <glm/geometric.hpp>

#include <algorithm>

namespace Behavior {

glm::vec3 MovingBehavior::NormalizedOrZero(glm::vec3 vector)
{
    const float length = glm::length(vector);
    // Dividing by a near-zero length would give huge or undefined values.
    return length > MIN_DIRECTION_LENGTH ? vector / length : glm::vec3(0.0f);
}

void MovingBehavior::Enter()
{
    if (Animators::BaseAnimator* driver = BaseUnitData.BaseAnimator.Get())
        driver->PlayRun();
}

void MovingBehavior::Tick()
{
    engine::Transform* model = BaseUnitData.ModelTransform.Get();
    if (!model)
        return;
    const glm::vec3 actual = NormalizedOrZero(BaseUnitData.Body->Velocity());
    const glm::vec3 steering = NormalizedOrZero(BaseUnitData.MovingDirection);
    const glm::vec3 offset = actual - steering;
    // Both are unit vectors or zero, so the limit of 1e-10 allows a gap of about 1e-5; a larger
    // one selects TurnRotateRatio.
    const bool aligned = glm::dot(offset, offset) < ALIGNED_SQUARED_DISTANCE;
    const float ratio = aligned ? BaseUnitData.ForwardRotateRatio : BaseUnitData.TurnRotateRatio;
    const float t = std::clamp(ratio * static_cast<float>(engine::Time::DeltaTime()), 0.0f, 1.0f);
    const glm::vec3 facing = model->Forward();
    // A zero result (turning fully toward no movement) leaves the facing as it is.
    model->SetForward(facing + (actual - facing) * t);
}

void MovingBehavior::PhysicsTick()
{
    engine::Rigidbody& body = *BaseUnitData.Body;
    const glm::vec3 velocity = body.Velocity();
    const glm::vec3 direction = BaseUnitData.MovingDirection;
    const float speed = BaseUnitData.Speed;
    // The direction is not normalised, so a longer one runs faster. With velocity (1, -3, 4),
    // direction (0, 0, 1) and speed 6 the change is (-1, 0, 2), giving (0, -3, 6).
    const glm::vec3 change(direction.x * speed - velocity.x, direction.y * speed, direction.z * speed - velocity.z);
    body.AddForce(change, engine::ForceMode::VelocityChange);
}

void MovingBehavior::Exit()
{
    engine::Rigidbody& body = *BaseUnitData.Body;
    body.SetVelocity(glm::vec3(0.0f));
    body.SetIsKinematic(true);
}

} // namespace Behavior
