/*
 * Chooses how the analytics SDK starts: off iOS Start initialises it directly, while on iOS Start
 * only requests authorisation and initialisation waits for TrackingAuthorizationFinished.
 */
#include "game/maker/GameAnalyticsStarter.h"

#include "engine/platform/Application.h"
#include "game/maker/MakerSdks.h"

namespace Brackenfly::Scripts::MyAnalytics {

void GameAnalyticsStarter::Start()
{
    if (engine::Application::Platform() == IOS_PLATFORM) {
        MakerSdks::GameAnalytics().RequestTrackingAuthorization();
        return;
    }
    MakerSdks::GameAnalytics().Initialize();
}

void GameAnalyticsStarter::TrackingAuthorizationFinished()
{
    MakerSdks::GameAnalytics().Initialize();
}

} // namespace Brackenfly::Scripts::MyAnalytics
