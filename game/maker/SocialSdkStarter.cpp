/*
 * Activates the app at once if the SDK is already running, otherwise after initializing it.
 */
#include "game/maker/SocialSdkStarter.h"

#include "engine/core/Log.h"
#include "game/maker/MakerSdks.h"

namespace Brackenfly::Scripts::MyAnalytics {

void SocialSdkStarter::Awake()
{
    IPublisherSdk& sdk = MakerSdks::Publisher();
    if (sdk.IsInitialized()) {
        sdk.ActivateApp();
        return;
    }
    sdk.Initialize([] {
        // Fetched again instead of captured, so the callback depends on neither this component nor
        // a local reference.
        IPublisherSdk& started = MakerSdks::Publisher();
        if (!started.IsInitialized()) {
            engine::Log::Warning("Failed to initialize the social SDK");
            return;
        }
        started.ActivateApp();
        engine::Log::Info("Social SDK initialized");
    });
}

} // namespace Brackenfly::Scripts::MyAnalytics
