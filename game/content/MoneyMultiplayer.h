#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/services/CollisionChecker.h"
#include "game/services/CollisionEvents.h"
#include "game/units/BossSpine.h"

#include <memory>

namespace Gameplay {

// One zone of the multiplier ruler behind the boss. The knocked-out boss's spine entering it announces the factor.
class MoneyMultiplayer : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MoneyMultiplayer>& f)
    {
        f.Field("_multiplyValue", &MoneyMultiplayer::_multiplyValue);
    }

    // The factor of the zone just entered, once per zone entered, in the order of entry.
    static engine::StaticEvent<float> OnSetMultiplyEvent;

    // Builds the spine filter over the checker on this object.
    void Awake() override;

    void SetMultiply(Unit::BossSpine& spine);
    float MultiplyValue() const { return _multiplyValue; }
    // The flight is over: the zone stays on show but no longer announces its factor.
    void Close() { _closed = true; }

private:
    float _multiplyValue = 0.0f;
    bool _closed = false;
    engine::Ref<Common::CollisionChecker> _checker;
    std::unique_ptr<Common::CollisionEvents<Unit::BossSpine>> _collisionEvents;
};

} // namespace Gameplay
