/*
 * Links a collectable item to the shared effect pool. Waking finds the item on the same object and
 * subscribes to its collected event; each event then asks the pool for a particle at the position
 * the item passed. The subscription is removed on destruction if the item can still be reached.
 */
#include "game/content/CollectableVFX.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/services/VFXPool.h"

namespace CollectMechanics {

void CollectableVFX::Awake()
{
    auto* item = GetComponent<ICollectableItem>();
    if (!item) {
        engine::Log::Error("{}: a CollectableVFX needs a collectable item on its object", GetGameObject().Path());
        return;
    }
    // Kept as a Component reference, because the interface is no engine object; Item() casts it
    // back.
    _collectableItem.Reset(dynamic_cast<engine::Component*>(item));
    item->SubscribeItemCollected(engine::Bind(this, &CollectableVFX::SpawnCollectParticle));
}

void CollectableVFX::OnDestroy()
{
    if (ICollectableItem* item = Item())
        item->UnsubscribeItemCollected(engine::Bind(this, &CollectableVFX::SpawnCollectParticle));
}

void CollectableVFX::SpawnCollectParticle(engine::Transform& spawnPoint)
{
    Common::VFXPool* pool = Common::VFXPool::Instance();
    if (!pool) {
        engine::Log::Warning("No VFXPool in the loaded scenes: the collect effect is not played");
        return;
    }
    pool->GetParticle(spawnPoint.Position());
}

ICollectableItem* CollectableVFX::Item() const
{
    return dynamic_cast<ICollectableItem*>(_collectableItem.Get());
}

} // namespace CollectMechanics
