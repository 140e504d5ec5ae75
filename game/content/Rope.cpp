/*
 * Gathers the rigid bodies of an object tree once on waking, freezes them, and later releases and
 * pushes the same bodies. DropRope works only from the list built in Awake, so links added
 * afterwards are not dropped.
 */
#include "game/content/Rope.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "game/content/RopePart.h"

namespace Gameplay {

void Rope::Reflect(engine::Fields<Rope>& f)
{
    f.Field("_puff", &Rope::_puff).Field("_pushStrength", &Rope::_pushStrength);
}

void Rope::Awake()
{
    // Emptied first, so that a repeated Awake does not list a link twice.
    _ropeParts.clear();
    Collect(GetGameObject());
    for (const engine::Ref<engine::Rigidbody>& part : _ropeParts)
        part->SetIsKinematic(true);
}

// While a copy is being woken its children are not yet active in the hierarchy, so their own flags decide.
void Rope::Collect(const engine::GameObject& object)
{
    for (engine::Rigidbody* body : object.GetComponents<engine::Rigidbody>())
        _ropeParts.emplace_back(body);
    for (engine::Transform* child : object.GetTransform().Children())
        if (child->IsAlive() && child->GetGameObject().ActiveSelf())
            Collect(child->GetGameObject());
}

void Rope::DropRope()
{
    if (engine::ParticleSystem* puff = _puff.Get())
        puff->Play();
    for (const engine::Ref<engine::Rigidbody>& entry : _ropeParts) {
        // A link may have been destroyed since Awake; its reference then yields null and the rest
        // of the rope still falls.
        engine::Rigidbody* body = entry.Get();
        if (!body)
            continue;
        // Must come before the push, because a kinematic body does not respond to forces.
        body->SetIsKinematic(false);
        const RopePart* part = body->GetComponent<RopePart>();
        // A body without a RopePart is pushed along +z, so at the default strength of 50 its force
        // is (0, 0, 50).
        const glm::vec3 direction = part ? part->PushDirection() : glm::vec3(0.0f, 0.0f, 1.0f);
        body->AddForce(direction * _pushStrength, engine::ForceMode::Force);
    }
}

} // namespace Gameplay
