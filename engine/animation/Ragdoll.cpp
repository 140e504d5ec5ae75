#include "engine/animation/Ragdoll.h"

#include "engine/animation/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"

namespace engine {

void Ragdoll::Reflect(Fields<Ragdoll>& fields)
{
    fields.Field("_spine", &Ragdoll::_spine).Field("_animator", &Ragdoll::_animator);
}

void Ragdoll::Awake()
{
    if (!_animator)
        _animator.Reset(GetComponent<Animator>());
    _bodies.clear();
    _colliders.clear();
    Collect(GetGameObject());
    ApplyToPhysics(false);
}

// Walks the objects switched on below this one. While a copy is being woken its children are not yet active in the
// hierarchy, so their own flags decide.
void Ragdoll::Collect(const GameObject& object)
{
    for (Rigidbody* body : object.GetComponents<Rigidbody>())
        _bodies.emplace_back(body);
    for (Collider* collider : object.GetComponents<Collider>())
        _colliders.emplace_back(collider);
    for (Transform* child : object.GetTransform().Children())
        if (child->IsAlive() && child->GetGameObject().ActiveSelf())
            Collect(child->GetGameObject());
}

void Ragdoll::SetRagdoll(bool ragdoll)
{
    _ragdoll = ragdoll;
    // The animator lets go of the bones before physics takes them, and takes them back after.
    if (Animator* animator = _animator.Get(); animator && ragdoll)
        animator->SetEnabled(false);
    ApplyToPhysics(ragdoll);
    if (Animator* animator = _animator.Get(); animator && !ragdoll)
        animator->SetEnabled(true);
}

void Ragdoll::ApplyToPhysics(bool ragdoll)
{
    for (const Ref<Rigidbody>& body : _bodies)
        if (Rigidbody* live = body.Get())
            live->SetIsKinematic(!ragdoll);
    for (const Ref<Collider>& collider : _colliders)
        if (Collider* live = collider.Get())
            live->SetIsTrigger(!ragdoll);
}

} // namespace engine
