#include "game/services/Settings.h"

#include "engine/platform/Prefs.h"

namespace Infrastructure {

bool Settings::VibrationEnabled()
{
    return engine::Prefs::GetInt(Vibration, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled)
{
    engine::Prefs::SetInt(Vibration, enabled ? 1 : 0);
}

} // namespace Infrastructure
