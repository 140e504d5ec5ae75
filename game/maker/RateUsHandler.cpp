/*
 * Stores the rate-us flag and counter as integer preferences, reading them afresh on each call
 * instead of caching them.
 */
#include "game/maker/RateUsHandler.h"

#include "engine/platform/Prefs.h"

namespace Brackenfly::Scripts::RateUsPopUp {

bool RateUsHandler::NeverShowPopup()
{
    return engine::Prefs::GetInt(NEVER_SHOW_POPUP) == 1;
}

void RateUsHandler::SetNeverShowPopup(bool value)
{
    // Writes exactly 1 for true, the one value NeverShowPopup accepts.
    engine::Prefs::SetInt(NEVER_SHOW_POPUP, value ? 1 : 0);
}

int RateUsHandler::NumberOfSessions()
{
    return engine::Prefs::GetInt(NUMBER_OF_SESSIONS);
}

void RateUsHandler::SetNumberOfSessions(int value)
{
    engine::Prefs::SetInt(NUMBER_OF_SESSIONS, value);
}

} // namespace Brackenfly::Scripts::RateUsPopUp
