#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/content/ICollectableItem.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"
#include "game/units/IPowerCollector.h"

#include <optional>

namespace CollectMechanics {

// The player's pick-up volume: every trigger contact of _checker that begins with a collectable item collects it.
class Collector : public engine::Behaviour, public Unit::IPowerCollector
{
public:
    static void Reflect(engine::Fields<Collector>& f);

    // Raised after every collect by any collector, once the item has applied its effect.
    static engine::StaticEvent<> OnItemCollectEvent;
    // The power of each power item collected.
    engine::Event<float> OnPowerCollectEvent;

    void Awake() override;
    void OnDestroy() override;

    void CollectItem(ICollectableItem& item);
    // Called by a power item while it is collected.
    void OnPowerCollect(float powerValue);
    engine::Event<float>& PowerCollectEvent() override { return OnPowerCollectEvent; }

private:
    engine::Ref<Common::CollisionChecker> _checker;
    std::optional<Common::CollisionEvents<ICollectableItem>> _collisionEvents;
};

} // namespace CollectMechanics
