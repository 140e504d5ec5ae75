/*
 * Passes a pulse request to the shared handler only while the saved vibration setting is on.
 */
#include "game/services/MyVibration.h"

#include "game/services/Settings.h"
#include "game/services/VibrationHandler.h"

namespace Infrastructure {

void MyVibration::Haptic(MyHapticTypes hapticType)
{
    if (!Settings::VibrationEnabled())
        return;
    VibrationHandler::Instance().AddVibration(hapticType);
}

} // namespace Infrastructure
