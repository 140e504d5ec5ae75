/*
 * Stores each new value before raising events, so a listener reading CurrentPowerValue gets the
 * result.
 */
#include "game/units/Power.h"

namespace Unit {

void Power::SetCurrentPowerValue(float value)
{
    _currentPowerValue = value;
    OnPowerValueChangedEvent.Invoke();
}

void Power::AddPowerValue(float value)
{
    _currentPowerValue += value;
    OnPowerValueChangedEvent.Invoke();
}

void Power::RemovePowerValue(float value)
{
    const float result = _currentPowerValue - value;
    // Removing 5 from 3 gives -2, stored as 0.
    _currentPowerValue = result > 0.0f ? result : 0.0f;
    OnPowerValueChangedEvent.Invoke();
    OnPowerSubstructEvent.Invoke();
}

} // namespace Unit
