/*
 * Works out where a camera shot films from. UpdateState starts from the shot's own transform,
 * replaces the position if there is a follow target, then aims from that new position at the
 * look-at target, and writes the result both to `_state` and back to the transform. The stored
 * state is the starting point for the next call's damping. Enabling stamps the shot with a rising
 * number and registers it with the current Renderer; disabling removes it.
 */
#include "engine/render/VirtualCamera.h"

#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

namespace {
// The first value is 1, which keeps 0 for a shot that has not been enabled yet.
uint64_t NextActivation()
{
    static uint64_t next = 0;
    return ++next;
}
} // namespace

void VirtualCamera::Reflect(Fields<VirtualCamera>& fields)
{
    fields.Field("_priority", &VirtualCamera::_priority)
        .Field("_follow", &VirtualCamera::_follow)
        .Field("_lookAt", &VirtualCamera::_lookAt)
        .Field("_followOffset", &VirtualCamera::_followOffset)
        .Field("_offsetSpace", &VirtualCamera::_offsetSpace)
        .Field("_lookAtOffset", &VirtualCamera::_lookAtOffset)
        .Field("_fieldOfView", &VirtualCamera::_fieldOfView)
        .Field("_damping", &VirtualCamera::_damping);
}

CameraState VirtualCamera::UpdateState(float deltaTime, bool snap)
{
    Transform& transform = GetTransform();
    CameraState next;
    next.fieldOfView = _fieldOfView;
    next.position = transform.Position();
    next.rotation = transform.Rotation();
    if (Transform* follow = _follow.Get()) {
        const glm::vec3 offset =
            _offsetSpace == CameraOffsetSpace::Target ? follow->TransformDirection(_followOffset) : _followOffset;
        const glm::vec3 goal = follow->Position() + offset;
        next.position = goal;
        if (!snap && _damping > 0.0f && deltaTime > 0.0f) {
            // Exponential approach: about 99% of the way in `_damping` seconds.
            const float keep = std::exp(-4.6f * deltaTime / _damping);
            // Shrinks the gap left by the last state: with `_damping` 1 and a step of 0.5 s,
            // `keep` is exp(-2.3), so about 10% of it remains.
            next.position = goal + (_state.position - goal) * keep;
        }
    }
    if (Transform* lookAt = _lookAt.Get()) {
        const glm::vec3 aimPoint = lookAt->Position() + _lookAtOffset;
        const glm::vec3 toTarget = aimPoint - next.position;
        // A target practically at the camera gives no direction, so the transform's own rotation
        // stays and no aim point is reported.
        if (glm::dot(toTarget, toTarget) > 1e-10f) {
            next.rotation = Transform::LookRotation(toTarget);
            next.hasAimPoint = true;
            next.aimPoint = aimPoint;
        }
    }
    _state = next;
    transform.SetPosition(next.position);
    transform.SetRotation(next.rotation);
    return _state;
}

void VirtualCamera::OnEnable()
{
    _activationOrder = NextActivation();
    Renderer::Current().VirtualCameras().Add(*this);
}

void VirtualCamera::OnDisable()
{
    // Without a renderer there is no list to leave.
    if (Renderer* renderer = Renderer::Find())
        renderer->VirtualCameras().Remove(*this);
}

} // namespace engine
