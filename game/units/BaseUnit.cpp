/*
 * Sets up a unit's power and body, decides fights and announces wins and deaths. Awake must run
 * before DecideFight, which reads the power it fetched.
 */
#include "game/units/BaseUnit.h"

#include "engine/physics/Rigidbody.h"
#include "game/units/Power.h"

namespace Unit {

void BaseUnit::Awake()
{
    _powerHandler.Reset(GetComponent<Power>());
    _powerHandler->SetDefaultPowerValue(_baseUnitData.StartPowerValue);
    _baseUnitData.Init(GetTransform(), GetComponent<engine::Rigidbody>());
}

FightOutcome BaseUnit::DecideFight(const BaseUnit& player, const BaseUnit& opponent)
{
    if (!player.IsAlive())
        return FightOutcome::PlayerAlreadyDead;
    // With the player at 5, an opponent at 5 loses and one at 6 wins.
    if (opponent.PowerHandler()->CurrentPowerValue() > player.PowerHandler()->CurrentPowerValue())
        return FightOutcome::OpponentStronger;
    return FightOutcome::PlayerWins;
}

bool BaseUnit::OpponentWins(const BaseUnit& player, const BaseUnit& opponent)
{
    return DecideFight(player, opponent) != FightOutcome::PlayerWins;
}

void BaseUnit::OnWin()
{
    OnWinEvent.Invoke();
}

void BaseUnit::OnDie()
{
    // Cleared first so that listeners already see the unit as dead.
    _isAlive = false;
    OnDieEvent.Invoke();
}

} // namespace Unit
