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

bool BaseUnit::OpponentWins(const BaseUnit& player, const BaseUnit& opponent)
{
    if (!player.IsAlive())
        return true;
    return opponent.PowerHandler()->CurrentPowerValue() > player.PowerHandler()->CurrentPowerValue();
}

void BaseUnit::OnWin()
{
    OnWinEvent.Invoke();
}

void BaseUnit::OnDie()
{
    _isAlive = false;
    OnDieEvent.Invoke();
}

} // namespace Unit
