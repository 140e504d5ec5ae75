/*
 * Gives a collector a fixed amount of power and then switches its own object off. Awake prepares
 * the physics through Init, and Collect carries out the whole pickup in one call.
 */
#include "game/content/TobbleItem.h"

#include "engine/core/GameObject.h"
#include "game/content/Collector.h"
#include "game/services/MySound.h"

namespace CollectMechanics {

void TobbleItem::Reflect(engine::Fields<TobbleItem>& f)
{
    f.Field("_powerValue", &TobbleItem::_powerValue);
}

void TobbleItem::Awake()
{
    Init();
}

void TobbleItem::Init()
{
    PrepareItemPhysics(*this, _collider, _rigidbody);
}

void TobbleItem::Collect(Collector& collector)
{
    collector.OnPowerCollect(_powerValue);
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::Item);
    // Raised while the object is still active, so handlers receive the transform before the item
    // disappears.
    _onItemCollectedEvent.Invoke(GetTransform());
    GetGameObject().SetActive(false);
}

} // namespace CollectMechanics
