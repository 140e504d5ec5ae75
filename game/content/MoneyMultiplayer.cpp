/*
 * Listens for a boss spine entering this zone's trigger and answers with a tick sound and the
 * zone's factor.
 */
#include "game/content/MoneyMultiplayer.h"

#include "game/services/MySound.h"

namespace Gameplay {

engine::StaticEvent<float> MoneyMultiplayer::OnSetMultiplyEvent;

void MoneyMultiplayer::Awake()
{
    _checker.Reset(GetComponent<Common::CollisionChecker>());
    _collisionEvents = std::make_unique<Common::CollisionEvents<Unit::BossSpine>>(*_checker);
    _collisionEvents->OnTargetTriggerEnteredEvent += engine::Bind(this, &MoneyMultiplayer::SetMultiply);
}

void MoneyMultiplayer::SetMultiply(Unit::BossSpine&)
{
    // A closed zone stays subscribed, so contacts still arrive here and are dropped without sound
    // or event.
    if (_closed)
        return;
    Infrastructure::MySound::PlayZoneTick(_multiplyValue);
    OnSetMultiplyEvent.Invoke(_multiplyValue);
}

} // namespace Gameplay
