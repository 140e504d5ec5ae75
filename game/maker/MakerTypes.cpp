/*
 * Fills the engine's component registry with the maker components, pairing each class with a
 * string name. A new component in this folder needs both its header here and a Register line
 * below.
 */
#include "game/maker/MakerTypes.h"

#include "engine/core/Reflection.h"
#include "game/maker/AttributionStarter.h"
#include "game/maker/CreativeRecorder.h"
#include "game/maker/GameAnalyticsStarter.h"
#include "game/maker/LevelLengthTimer.h"
#include "game/maker/MyAdsManager.h"
#include "game/maker/MyAnalyticsManager.h"
#include "game/maker/MyBuildSettings.h"
#include "game/maker/MyFunnelEventHandler.h"
#include "game/maker/MyPlayerSettings.h"
#include "game/maker/MyPoliciesManager.h"
#include "game/maker/MyPoliciesPopUp.h"
#include "game/maker/MyProjectQuality.h"
#include "game/maker/RateUsManager.h"
#include "game/maker/RateUsPopUp.h"
#include "game/maker/RateUsStarElement.h"
#include "game/maker/SceneKeepAlive.h"
#include "game/maker/SocialSdkStarter.h"

namespace game {

// Each name repeats the class name without its namespace, so the names share one flat space and
// must differ even between namespaces. Changing a string changes the key the type is registered
// under, even when the class itself keeps its name.
void RegisterMakerTypes()
{
    auto& registry = engine::ComponentRegistry::Instance();
    using namespace Brackenfly::Scripts;
    registry.Register<MyAnalytics::MyAnalyticsManager>("MyAnalyticsManager");
    registry.Register<MyAnalytics::LevelLengthTimer>("LevelLengthTimer");
    registry.Register<MyAnalytics::MyFunnelEventHandler>("MyFunnelEventHandler");
    registry.Register<MyAnalytics::GameAnalyticsStarter>("GameAnalyticsStarter");
    registry.Register<MyAnalytics::AttributionStarter>("AttributionStarter");
    registry.Register<MyAnalytics::SocialSdkStarter>("SocialSdkStarter");
    registry.Register<MyAds::MyAdsManager>("MyAdsManager");
    registry.Register<Settings::MyBuildSettings>("MyBuildSettings");
    registry.Register<Settings::MyProjectQuality>("MyProjectQuality");
    registry.Register<Settings::MyPlayerSettings>("MyPlayerSettings");
    registry.Register<Settings::SceneKeepAlive>("SceneKeepAlive");
    registry.Register<RateUsPopUp::RateUsManager>("RateUsManager");
    // The namespace and the class share a name here, so the qualified form is needed to reach the
    // class; the registered string carries only the class part.
    registry.Register<RateUsPopUp::RateUsPopUp>("RateUsPopUp");
    registry.Register<RateUsPopUp::RateUsStarElement>("RateUsStarElement");
    registry.Register<PolicesPopUp::MyPoliciesManager>("MyPoliciesManager");
    registry.Register<PolicesPopUp::MyPoliciesPopUp>("MyPoliciesPopUp");
    // The SDK interfaces and their backends are not listed, because they are plain objects reached
    // through MakerSdks and not components.
    registry.Register<Creatives::CreativeRecorder>("CreativeRecorder");
}

} // namespace game
