#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/ICollectableItem.h"

namespace CollectMechanics {

// A Tobble item: adds its power to the collecting player.
class TobbleItem : public engine::Behaviour, public ICollectableItem
{
public:
    static void Reflect(engine::Fields<TobbleItem>& f);

    void Awake() override;
    void Init();

    void SubscribeItemCollected(CollectedHandler handler) override { _onItemCollectedEvent += std::move(handler); }
    void UnsubscribeItemCollected(const CollectedHandler& handler) override { _onItemCollectedEvent -= handler; }
    // Hands its power to the collector, plays the effect where it stands, then hides itself.
    void Collect(Collector& collector) override;

    float PowerValue() const { return _powerValue; }

private:
    engine::Event<engine::Transform&> _onItemCollectedEvent;
    float _powerValue = 0.0f;
    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
};

} // namespace CollectMechanics
