#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/maker/AdsResult.h"

#include <functional>
#include <string>

namespace Brackenfly::Scripts::MyAds {

// Between the game and an advertising adapter. The game asks for interstitials and rewarded advertisements;
// the manager shows one only when the adapter has it ready, nothing is on screen and (for interstitials) the
// spacing timer has run out. Every caller's callback runs exactly once: when the advertisement closes, or
// within the request when nothing can be shown. An adapter assigns the four hooks and reports back through the
// entry points below, on the main thread.
class MyAdsManager : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<MyAdsManager>& f)
    {
        f.Field("enableAds", &MyAdsManager::enableAds)
            .Field("interstitialFirstTimer", &MyAdsManager::interstitialFirstTimer)
            .Field("interstitialLoopTimer", &MyAdsManager::interstitialLoopTimer)
            .Field("interstitialAfterRewardTimer", &MyAdsManager::interstitialAfterRewardTimer)
            .Field("interstitialAutoShow", &MyAdsManager::interstitialAutoShow);
    }

    // The first manager created in this run, or null.
    static MyAdsManager* Instance();

    // Adapter hooks; empty until an adapter assigns them.
    static std::function<void()> BannerShowAction;
    static std::function<void()> BannerHideAction;
    static std::function<void(const std::string&)> InterstitialShowAction;
    static std::function<void(const std::string&)> RewardedShowAction;

    // Rewarded availability changed.
    static engine::StaticEvent<bool> OnRewardedLoaded;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Game-facing.
    static void InterstitialShow(std::function<void()> callback, const std::string& placeName);
    static void RewardedShow(std::function<void(bool)> callback, const std::string& placeName);
    // Adds the listener and tells every listener the current availability.
    static void RewardedEnable(const engine::Delegate<bool>& listener);
    static void RewardedDisable(const engine::Delegate<bool>& listener);
    static void BannerShow();
    static void BannerHide();

    // Adapter-facing.
    static void InterstitialLoaded();
    static void InterstitialShowFeedback(bool result, const std::string& mediatorName);
    void InterstitialClosed(AdsResult result);
    void FailedToShow(const std::string& errorCode);
    static void RewardedLoaded(bool loaded);
    static void RewardedShowFeedback(bool available, const std::string& mediatorName);
    static void RewardedReward();
    static void RewardedClicked();
    void RewardedClosed(bool available);

    // State for tools and tests.
    static bool IsShowingAds();
    static bool IsInterstitialTimerOver();

    bool enableAds = true;
    float interstitialFirstTimer = 60.0f;
    float interstitialLoopTimer = 40.0f;
    float interstitialAfterRewardTimer = 30.0f;
    bool interstitialAutoShow = false;

private:
    void RestartInterstitialTimer(float delay);
    engine::Routine InterstitialTimer(float delay);
};

} // namespace Brackenfly::Scripts::MyAds
