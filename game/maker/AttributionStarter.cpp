/*
 * Hands one value from SystemInfo to the attribution SDK in Start and keeps no state.
 */
#include "game/maker/AttributionStarter.h"

#include "engine/platform/SystemInfo.h"
#include "game/maker/MakerSdks.h"

namespace Brackenfly::Scripts::MyAnalytics {

void AttributionStarter::Start()
{
    MakerSdks::Attribution().SetCustomerUserId(engine::SystemInfo::DeviceUniqueIdentifier());
}

} // namespace Brackenfly::Scripts::MyAnalytics
