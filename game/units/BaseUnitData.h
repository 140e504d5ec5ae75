#pragma once

#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"
#include "engine/physics/Rigidbody.h"

#include <glm/vec3.hpp>

namespace Animators {
class BaseAnimator;
class AnimationEventHandler;
} // namespace Animators

namespace Unit {

// Tuning values and references every unit carries. Root and Body are filled in by the unit when it is created;
// the other references are wired in the assets.
struct BaseUnitData
{
    static void Reflect(engine::Fields<BaseUnitData>& f);

    // Given to the unit's Power when the unit is created.
    float StartPowerValue = 5.0f;
    // Factor from MovingDirection to horizontal velocity, units per second.
    float Speed = 5.0f;
    // Rate at which the steering direction follows its target.
    float SmoothMovingRatio = 10.0f;
    glm::vec3 DefaultMoveDirection{0.0f, 0.0f, 1.0f};
    // Turn rate of the model while the body moves off its steering direction.
    float TurnRotateRatio = 10.0f;
    // Turn rate of the model while the body moves along its steering direction.
    float ForwardRotateRatio = 5.0f;
    engine::Ref<Animators::BaseAnimator> BaseAnimator;
    engine::Ref<Animators::AnimationEventHandler> AnimationEventHandler;
    // The visual model, a child of the unit, turned to face the movement.
    engine::Ref<engine::Transform> ModelTransform;
    engine::Ref<engine::Rigidbody> Body;
    engine::Ref<engine::Transform> Root;
    // Current steering direction, not normalised; written by the units, read by the moving behaviour.
    glm::vec3 MovingDirection{0.0f};

    void Init(engine::Transform& root, engine::Rigidbody* body);
};

} // namespace Unit
