#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"

namespace Unit {

// The unit's power value: the single number that decides every fight.
class Power : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<Power>& f) { f.Field("_currentPowerValue", &Power::_currentPowerValue); }

    // Raised after every change of the value.
    engine::Event<> OnPowerValueChangedEvent;
    // Raised after a removal, after OnPowerValueChangedEvent.
    engine::Event<> OnPowerSubstructEvent;

    float CurrentPowerValue() const { return _currentPowerValue; }
    // Stores the value, then raises OnPowerValueChangedEvent.
    void SetCurrentPowerValue(float value);
    // Stores the start value without raising anything.
    void SetDefaultPowerValue(float defaultPowerValue) { _currentPowerValue = defaultPowerValue; }
    void AddPowerValue(float value);
    // The power never goes below 0: a removal of the whole power or more leaves exactly 0.
    void RemovePowerValue(float value);

private:
    float _currentPowerValue = 0.0f;
};

} // namespace Unit
