/*
 * Turns a touched coin into money. Awake settles the value and prepares the physics parts; Collect
 * then pays, tells the coin's own listeners before the shared ones, gives sound and vibration, and
 * hides the coin.
 */
#include "game/content/CoinItem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/content/Collector.h"
#include "game/panels/ResourceHandler.h"
#include "game/services/MySound.h"
#include "game/services/MyVibration.h"

namespace CollectMechanics {

void CoinItem::Reflect(engine::Fields<CoinItem>& f)
{
    f.Field("_coinValue", &CoinItem::_coinValue);
}

void CoinItem::Awake()
{
    // The money counter refuses negative gains; a coin must never take money away.
    if (_coinValue < 0) {
        engine::Log::Error("{}: a coin value of {} is negative and counts as 0", GetGameObject().Path(), _coinValue);
        // Corrected once here, so Collect and CoinValue can use the value without testing it.
        _coinValue = 0;
    }
    Init();
}

void CoinItem::Init()
{
    PrepareItemPhysics(*this, _collider, _rigidbody);
}

void CoinItem::Collect(Collector& collector)
{
    UI::ResourceHandler::AddResource(Enums::ResourceType::Money, _coinValue, true, glm::vec3(0.0f));
    _onItemCollectedEvent.Invoke(collector.GetTransform());
    OnCollectItem.Invoke(collector.GetTransform(), static_cast<float>(_coinValue));
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::Coin);
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    // Hidden last, so the listeners above are called while the coin is still active.
    GetGameObject().SetActive(false);
}

} // namespace CollectMechanics
