/*
 * Backs the switch with the vibration setting and answers turning it on with a light haptic,
 * requested after the setting has been changed.
 */
#include "game/panels/VibroButton.h"

#include "game/services/MyVibration.h"
#include "game/services/Settings.h"

namespace UI {

bool VibroButton::IsOn() const
{
    return Infrastructure::Settings::VibrationEnabled();
}

void VibroButton::SetOn(bool on)
{
    Infrastructure::Settings::SetVibrationEnabled(on);
}

void VibroButton::SwitchedOn()
{
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
}

} // namespace UI
