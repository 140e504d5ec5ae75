#pragma once

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <vector>

namespace engine {

class Animator;
class Collider;
class Rigidbody;

// Switches a rig between animated and ragdoll. Animated: every body is kinematic and follows its bone, every
// collider only senses (trigger), the animator plays. Ragdoll: the animator stops, the bodies fall under physics
// with solid colliders, held together by their joints. The bodies and colliders are those on this object and its
// active descendants when it wakes; it wakes animated (leaving the animator as it is).
class Ragdoll : public Behaviour
{
public:
    static void Reflect(Fields<Ragdoll>& fields);

    void SetRagdoll(bool ragdoll);
    bool IsRagdoll() const { return _ragdoll; }

    // The body that takes a push when the rig is thrown, and whose speed tells when it has come to rest.
    Rigidbody* Spine() const { return _spine.Get(); }
    const std::vector<Ref<Rigidbody>>& Bodies() const { return _bodies; }
    const std::vector<Ref<Collider>>& Colliders() const { return _colliders; }

    void Awake() override;

private:
    void Collect(const GameObject& object);
    void ApplyToPhysics(bool ragdoll);

    Ref<Rigidbody> _spine;
    Ref<Animator> _animator; // defaults to the animator on this object

    std::vector<Ref<Rigidbody>> _bodies;
    std::vector<Ref<Collider>> _colliders;
    bool _ragdoll = false;
};

} // namespace engine
