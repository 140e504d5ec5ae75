#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "game/content/ICollectableItem.h"

namespace CollectMechanics {

// Beside a collectable item: plays a pooled collect effect where the item says when it is collected.
class CollectableVFX : public engine::Behaviour
{
public:
    void Awake() override;
    void OnDestroy() override;

    void SpawnCollectParticle(engine::Transform& spawnPoint);

private:
    ICollectableItem* Item() const;

    engine::Ref<engine::Component> _collectableItem;
};

} // namespace CollectMechanics
