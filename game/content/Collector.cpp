/*
 * Turns trigger contacts into collected items. Awake wraps the checker in a filter whose event
 * calls CollectItem, which runs the item's effect and then raises the static event. A power item
 * calls back through OnPowerCollect during that effect, so its power is announced first.
 */
#include "game/content/Collector.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"

namespace CollectMechanics {

engine::StaticEvent<> Collector::OnItemCollectEvent;

void Collector::Reflect(engine::Fields<Collector>& f)
{
    f.Field("_checker", &Collector::_checker);
}

void Collector::Awake()
{
    Common::CollisionChecker* checker = _checker.Get();
    if (!checker) {
        engine::Log::Error("{}: the Collector has no _checker", GetGameObject().Path());
        return;
    }
    _collisionEvents.emplace(*checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &Collector::CollectItem);
}

void Collector::OnDestroy()
{
    // The filter is empty when Awake found no checker, and then there is nothing to unsubscribe.
    if (_collisionEvents)
        _collisionEvents->OnTargetTriggerEnteredEvent -= engine::Bind(this, &Collector::CollectItem);
}

void Collector::CollectItem(ICollectableItem& item)
{
    // Two contacts reported after one step must not collect an item twice: a collected item's object is switched off.
    if (auto* component = dynamic_cast<engine::Component*>(&item);
        component && !component->GetGameObject().ActiveInHierarchy())
        return;
    item.Collect(*this);
    OnItemCollectEvent.Invoke();
}

void Collector::OnPowerCollect(float powerValue)
{
    OnPowerCollectEvent.Invoke(powerValue);
}

} // namespace CollectMechanics
