#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace engine {

// Where a camera is, where it looks and how wide. A shot aimed at a target also says where it aims, so a blend
// can keep that point in view.
struct CameraState
{
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    float fieldOfView = 60.0f;
    bool hasAimPoint = false;
    glm::vec3 aimPoint{0.0f};
};

enum class CameraOffsetSpace
{
    World,
    Target
};

template <> struct EnumNames<CameraOffsetSpace>
{
    static constexpr std::pair<const char*, CameraOffsetSpace> names[] = {{"World", CameraOffsetSpace::World},
                                                                          {"Target", CameraOffsetSpace::Target}};
};

// A camera shot. The camera brain shows the enabled shot of highest priority (the latest enabled among equals).
// With a follow target the shot sits at the target plus `_followOffset` (in world axes or the target's); with a
// look-at target it turns to the target plus `_lookAtOffset`; otherwise its own transform is used. While live,
// the shot's transform is moved to where it films from.
class VirtualCamera : public Behaviour
{
public:
    static void Reflect(Fields<VirtualCamera>& fields);

    int Priority() const { return _priority; }
    void SetPriority(int priority) { _priority = priority; }
    float FieldOfView() const { return _fieldOfView; }
    void SetFieldOfView(float degrees) { _fieldOfView = degrees; }
    Transform* Follow() const { return _follow.Get(); }
    void SetFollow(Transform* target) { _follow.Reset(target); }
    Transform* LookAt() const { return _lookAt.Get(); }
    void SetLookAt(Transform* target) { _lookAt.Reset(target); }
    glm::vec3 FollowOffset() const { return _followOffset; }
    void SetFollowOffset(glm::vec3 offset) { _followOffset = offset; }
    void SetLookAtOffset(glm::vec3 offset) { _lookAtOffset = offset; }
    // Seconds to close most of the distance to the follow position; 0 follows rigidly.
    void SetDamping(float seconds) { _damping = seconds; }

    // Order in which shots were last enabled (later is larger).
    uint64_t ActivationOrder() const { return _activationOrder; }

    // Computes this frame's state and moves the transform there. `snap` skips damping (a shot going live).
    CameraState UpdateState(float deltaTime, bool snap);
    CameraState State() const { return _state; }

    void OnEnable() override;
    void OnDisable() override;

private:
    int _priority = 10;
    Ref<Transform> _follow;
    Ref<Transform> _lookAt;
    glm::vec3 _followOffset{0.0f, 5.0f, -10.0f};
    CameraOffsetSpace _offsetSpace = CameraOffsetSpace::World;
    glm::vec3 _lookAtOffset{0.0f};
    float _fieldOfView = 60.0f;
    float _damping = 0.0f;

    CameraState _state;
    uint64_t _activationOrder = 0;
};

} // namespace engine
