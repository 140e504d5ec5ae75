#pragma once

#include "game/maker/IAdsSdk.h"
#include "game/maker/IAttributionSdk.h"
#include "game/maker/IGameAnalyticsSdk.h"
#include "game/maker/IPublisherSdk.h"

#include <memory>

namespace Brackenfly::Scripts {

// The outside SDKs the maker services talk to. Until a program installs its backends every call is dropped
// silently; each new runtime drops the installed ones again.
class MakerSdks
{
public:
    MakerSdks() = delete;

    static MyAnalytics::IGameAnalyticsSdk& GameAnalytics();
    static MyAnalytics::IAttributionSdk& Attribution();
    static MyAnalytics::IPublisherSdk& Publisher();
    static MyAds::IAdsSdk& Ads();

    static void SetGameAnalytics(std::shared_ptr<MyAnalytics::IGameAnalyticsSdk> sdk);
    static void SetAttribution(std::shared_ptr<MyAnalytics::IAttributionSdk> sdk);
    static void SetPublisher(std::shared_ptr<MyAnalytics::IPublisherSdk> sdk);
    static void SetAds(std::shared_ptr<MyAds::IAdsSdk> sdk);
};

} // namespace Brackenfly::Scripts
