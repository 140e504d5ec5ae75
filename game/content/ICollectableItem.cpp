/*
 * Gives collectable items one common physics setup: a trigger sphere on a kinematic body, so that
 * touching an item reports a contact without pushing anything, and forces do not move it. CoinItem
 * runs it on waking.
 */
#include "game/content/ICollectableItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"

namespace CollectMechanics {

void ICollectableItem::PrepareItemPhysics(engine::Component& item, engine::Ref<engine::SphereCollider>& collider,
                                          engine::Ref<engine::Rigidbody>& rigidbody)
{
    collider.Reset(item.GetComponent<engine::SphereCollider>());
    rigidbody.Reset(item.GetComponent<engine::Rigidbody>());
    // The two parts are checked separately, so a missing collider still leaves the body kinematic.
    if (engine::SphereCollider* sphere = collider.Get())
        sphere->SetIsTrigger(true);
    else
        engine::Log::Error("{}: a collectable item needs a SphereCollider on its object", item.GetGameObject().Path());
    if (engine::Rigidbody* body = rigidbody.Get())
        body->SetIsKinematic(true);
    else
        engine::Log::Error("{}: a collectable item needs a Rigidbody on its object", item.GetGameObject().Path());
}

} // namespace CollectMechanics
