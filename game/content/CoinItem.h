#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "game/content/ICollectableItem.h"
#include "game/panels/CoinEvents.h"

#include <cstdint>

namespace CollectMechanics {

// A coin: adds its value to the saved money balance at once.
class CoinItem : public engine::Behaviour, public ICollectableItem
{
public:
    static void Reflect(engine::Fields<CoinItem>& f);

    // Raised for every coin collected anywhere: the collector's transform and the coin's value (the popups hear
    // it as UI::CoinEvents::OnCollectItem, the same event).
    static inline engine::StaticEvent<engine::Transform&, float>& OnCollectItem = UI::CoinEvents::OnCollectItem;

    void Awake() override;
    void Init();

    void SubscribeItemCollected(CollectedHandler handler) override { _onItemCollectedEvent += std::move(handler); }
    void UnsubscribeItemCollected(const CollectedHandler& handler) override { _onItemCollectedEvent -= handler; }
    // Adds and saves the money, plays the effect at the collector, tells the popups, then hides the coin.
    void Collect(Collector& collector) override;

    int32_t CoinValue() const { return _coinValue; }

private:
    engine::Event<engine::Transform&> _onItemCollectedEvent;
    int32_t _coinValue = 1;
    engine::Ref<engine::SphereCollider> _collider;
    engine::Ref<engine::Rigidbody> _rigidbody;
};

} // namespace CollectMechanics
