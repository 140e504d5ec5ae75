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
