/*
 * Adds a small turn to the local rotation each frame while the spin is on.
 */
#include "game/services/TransformRotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

#include <glm/gtc/quaternion.hpp>

namespace Common {

void TransformRotator::Reflect(engine::Fields<TransformRotator>& f)
{
    f.Field("_rotationSpeed", &TransformRotator::_rotationSpeed)
        .Field("_rotationAxis", &TransformRotator::_rotationAxis)
        .Field("_rotateByStart", &TransformRotator::_rotateByStart);
}

void TransformRotator::Awake()
{
    _isRotating = _rotateByStart;
}

void TransformRotator::Update()
{
    // An axis of almost no length has no direction, and normalizing it would divide by about zero.
    if (!_isRotating || glm::dot(_rotationAxis, _rotationAxis) < 1e-12f)
        return;
    // At 300 degrees per second, a frame of 0.02 s turns by 6 degrees.
    const float degrees = static_cast<float>(engine::Time::DeltaTime()) * _rotationSpeed;
    engine::Transform& transform = GetTransform();
    // The step is multiplied on the right so that the axis is read in the object's own frame, not
    // the parent's.
    transform.SetLocalRotation(transform.LocalRotation() *
                               glm::angleAxis(glm::radians(degrees), glm::normalize(_rotationAxis)));
}

} // namespace Common
