/*
 * Keeps a list of channel pointers in order of registration.
 */
#include "game/services/GlobalEventsMaitenance.h"

#include "game/services/GlobalEvents.h"

#include <algorithm>

namespace Common {

void GlobalEventsMaitenance::RegisterNewEventSystem(GlobalEvents<void>& eventSystem)
{
    // A channel emptied of subscribers registers again with its next one, hence the search.
    if (std::find(globalEvents.begin(), globalEvents.end(), &eventSystem) == globalEvents.end())
        globalEvents.push_back(&eventSystem);
}

} // namespace Common
