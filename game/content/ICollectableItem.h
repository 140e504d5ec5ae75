#pragma once

#include "engine/core/Event.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {
class Component;
class Rigidbody;
class SphereCollider;
} // namespace engine

namespace CollectMechanics {

class Collector;

// Something on the track the player's collector picks up.
class ICollectableItem
{
public:
    using CollectedHandler = engine::Delegate<engine::Transform&>;

    virtual ~ICollectableItem() = default;

    // The collected event carries the transform at which the collect effect appears.
    virtual void SubscribeItemCollected(CollectedHandler handler) = 0;
    virtual void UnsubscribeItemCollected(const CollectedHandler& handler) = 0;
    // Applies the item's effect on behalf of the collector.
    virtual void Collect(Collector& collector) = 0;

protected:
    // Makes the item's sphere collider a trigger and its body kinematic, keeping both. A missing one is logged
    // as a bad asset and left null.
    static void PrepareItemPhysics(engine::Component& item, engine::Ref<engine::SphereCollider>& collider,
                                   engine::Ref<engine::Rigidbody>& rigidbody);
};

} // namespace CollectMechanics
