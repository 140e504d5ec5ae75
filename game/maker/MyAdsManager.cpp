/*
 * Gates advertisement requests on shared state and carries an accepted one from request to close.
 * A request that passes the checks stores the caller's callback, marks an advertisement as showing
 * and calls the adapter's hook. The adapter then reports feedback, reward and close; closing
 * releases the state, runs the callback and restarts the spacing timer. The state is process-wide,
 * so requests are static, while the timer is a coroutine on a manager component. Both kinds share
 * one showing flag, so neither starts while the other is up.
 */
#include "game/maker/MyAdsManager.h"

#include "engine/core/Log.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Application.h"
#include "game/maker/MakerSdks.h"
#include "game/maker/MyAnalyticsManager.h"

#include <utility>

namespace Brackenfly::Scripts::MyAds {

using MyAnalytics::MyAnalyticsManager;

std::function<void()> MyAdsManager::BannerShowAction;
std::function<void()> MyAdsManager::BannerHideAction;
std::function<void(const std::string&)> MyAdsManager::InterstitialShowAction;
std::function<void(const std::string&)> MyAdsManager::RewardedShowAction;
engine::StaticEvent<bool> MyAdsManager::OnRewardedLoaded;

namespace {

constexpr const char* INTERSTITIAL = "interstitial";
constexpr const char* REWARDED = "rewarded";
constexpr const char* AUTO_SHOW_PLACEMENT = "default";

// Lives outside the component because the static entry points must work without a manager at hand.
struct AdsState
{
    engine::Ref<MyAdsManager> instance;
    bool isInterstitialLoaded = false;
    bool isRewardedLoaded = false;
    std::function<void()> interstitialClosed;
    std::function<void(bool)> rewardedClosed;
    bool isShowingAds = false;
    bool interstitialTimerOver = false;
    bool gotReward = false;
    bool rewardedClicked = false;
    std::string rewardedPlaceName;
    std::string interstitialPlaceName;
};

// The reset is registered once, on first use. It also empties the adapter hooks, so an adapter has
// to assign them again after a reset.
AdsState& State()
{
    static AdsState state;
    static const int resetToken = engine::StaticState::Register([] {
        state = AdsState{};
        MyAdsManager::BannerShowAction = nullptr;
        MyAdsManager::BannerHideAction = nullptr;
        MyAdsManager::InterstitialShowAction = nullptr;
        MyAdsManager::RewardedShowAction = nullptr;
    });
    (void)resetToken;
    return state;
}

const char* BoolText(bool value)
{
    return value ? "True" : "False";
}

bool Connection()
{
    return engine::Application::InternetReachability() != engine::NetworkReachability::NotReachable;
}

// The result argument is left empty; connectivity is sampled at the moment of the report, not when
// the advertisement was requested.
void ReportAdsEvent(const char* name, const char* adType, const std::string& placement)
{
    MyAnalyticsManager::AdsEvent(name, adType, placement, "", Connection());
}

} // namespace

MyAdsManager* MyAdsManager::Instance()
{
    return State().instance.Get();
}

void MyAdsManager::Awake()
{
    if (!State().instance)
        State().instance.Reset(this);
}

void MyAdsManager::Start()
{
    RestartInterstitialTimer(interstitialFirstTimer);
}

// Only the registered manager clears the reference, so destroying a duplicate leaves the first one
// in place.
void MyAdsManager::OnDestroy()
{
    if (State().instance.Get() == this)
        State().instance.Reset();
}

// Stopping the old wait first keeps one countdown per manager. With the default delays, a rewarded
// advertisement closed 50 seconds after Start cancels the 60-second wait, and interstitials become
// possible at 80 seconds.
void MyAdsManager::RestartInterstitialTimer(float delay)
{
    StopAllCoroutines();
    StartCoroutine(InterstitialTimer(delay));
}

engine::Routine MyAdsManager::InterstitialTimer(float delay)
{
    co_await engine::WaitForSeconds{delay};
    // The flag stays true until an advertisement starts or closes, so a refused automatic request
    // does not use up the elapsed wait.
    State().interstitialTimerOver = true;
    if (interstitialAutoShow)
        InterstitialShow(nullptr, AUTO_SHOW_PLACEMENT);
}

void MyAdsManager::InterstitialLoaded()
{
    engine::Log::Info("[MyAds] InterstitialLoaded");
    State().isInterstitialLoaded = true;
}

void MyAdsManager::InterstitialShow(std::function<void()> callback, const std::string& placeName)
{
    AdsState& state = State();
    engine::Log::Info("[MyAds] InterstitialShow isInterstitialLoaded - {}isShowingAds - {} interstitialTimerOver - {}",
                      BoolText(state.isInterstitialLoaded), BoolText(state.isShowingAds),
                      BoolText(state.interstitialTimerOver));
    // All three conditions must hold. A refusal is still recorded with the SDK as not shown, and
    // the callback runs before returning so that the caller's flow continues.
    if (state.isShowingAds || !state.isInterstitialLoaded || !state.interstitialTimerOver) {
        MakerSdks::Ads().InterstitialRequested(placeName, false);
        if (callback)
            callback();
        return;
    }
    if (callback)
        state.interstitialClosed = std::move(callback);
    // The state is complete before the hook runs, so an adapter that reports back from inside the
    // hook finds the callback and placement already stored.
    state.interstitialPlaceName = placeName;
    state.isInterstitialLoaded = false;
    state.isShowingAds = true;
    state.interstitialTimerOver = false;
    MakerSdks::Ads().InterstitialRequested(placeName, true);
    if (InterstitialShowAction)
        InterstitialShowAction(placeName);
    MyAnalyticsManager::InterstitialShow(placeName);
}

// A positive result reports the whole sequence, including the watch event, at show time. A
// negative one closes the request first, which releases the waiting caller.
void MyAdsManager::InterstitialShowFeedback(bool result, const std::string& mediatorName)
{
    engine::Log::Info("[{}] InterstitialShowFeedback - isReady {}", engine::Log::Printable(mediatorName),
                      BoolText(result));
    const std::string placement = State().interstitialPlaceName;
    if (result) {
        for (const char* name : {"video_ads_available", "video_ads_started", "video_ads_watch"})
            ReportAdsEvent(name, INTERSTITIAL, placement);
        return;
    }
    if (MyAdsManager* manager = Instance())
        manager->InterstitialClosed(AdsResult::Fail);
    ReportAdsEvent("video_ads_available", INTERSTITIAL, placement);
}

// The result is not examined: a failed show takes the same path as a normal close.
void MyAdsManager::InterstitialClosed(AdsResult)
{
    AdsState& state = State();
    engine::Log::Info("[MyAds] InterstitialClosed");
    MyAnalyticsManager::InterstitialClosed(state.interstitialPlaceName);
    // Both flags drop before the callback runs. From inside it a loaded rewarded advertisement can
    // start, but another interstitial is refused until the new wait ends.
    state.isShowingAds = false;
    state.interstitialTimerOver = false;
    // Cleared before it runs: the callback may ask for the next advertisement.
    std::function<void()> callback = std::move(state.interstitialClosed);
    state.interstitialClosed = nullptr;
    if (callback)
        callback();
    RestartInterstitialTimer(interstitialLoopTimer);
}

void MyAdsManager::FailedToShow(const std::string& errorCode)
{
    AdsState& state = State();
    state.isShowingAds = false;
    engine::Log::Info("[MyAds] {}", engine::Log::Printable(errorCode));
    // Nothing will close: the caller waiting on it (a level load) goes on now. Cleared first, so a later close
    // report or the next request cannot run it twice or drop it.
    std::function<void()> interstitial = std::exchange(state.interstitialClosed, nullptr);
    // Taking the reward flag together with the callback stops a reward earned now from counting
    // towards the next rewarded advertisement.
    std::function<void(bool)> rewarded = std::exchange(state.rewardedClosed, nullptr);
    const bool gotReward = std::exchange(state.gotReward, false);
    if (interstitial)
        interstitial();
    if (rewarded)
        rewarded(gotReward);
}

void MyAdsManager::RewardedLoaded(bool loaded)
{
    engine::Log::Info("[MyAds] RewardedLoaded() - {}", BoolText(loaded));
    State().isRewardedLoaded = loaded;
    OnRewardedLoaded.Invoke(loaded);
}

// Invoking at once matters when loading finished before the listener was added; otherwise it would
// hear nothing until the next change.
void MyAdsManager::RewardedEnable(const engine::Delegate<bool>& listener)
{
    OnRewardedLoaded += listener;
    OnRewardedLoaded.Invoke(State().isRewardedLoaded);
}

void MyAdsManager::RewardedDisable(const engine::Delegate<bool>& listener)
{
    OnRewardedLoaded -= listener;
}

void MyAdsManager::RewardedShow(std::function<void(bool)> callback, const std::string& placeName)
{
    AdsState& state = State();
    engine::Log::Info("[MyAds] RewardedShow isShowingAds = {} _isRewardedLoaded = {}", BoolText(state.isShowingAds),
                      BoolText(state.isRewardedLoaded));
    // Unlike interstitials, rewarded requests ignore the spacing timer, because the player asks
    // for them. The callback gets false on refusal.
    if (state.isShowingAds || !state.isRewardedLoaded) {
        MakerSdks::Ads().RewardedRequested(placeName, false);
        if (callback)
            callback(false);
        return;
    }
    if (callback)
        state.rewardedClosed = std::move(callback);
    engine::Log::Info("[MyAds] RewardedShowAction(placeName = {})", engine::Log::Printable(placeName));
    state.isShowingAds = true;
    // Discards any elapsed interstitial wait, so an interstitial cannot follow straight after this
    // advertisement.
    state.interstitialTimerOver = false;
    // Marks the loaded advertisement as used and tells the listeners. The showing flag is already
    // set, so a listener that requests another one here is refused.
    RewardedLoaded(false);
    state.rewardedPlaceName = placeName;
    MakerSdks::Ads().RewardedRequested(placeName, true);
    if (RewardedShowAction)
        RewardedShowAction(placeName);
    MyAnalyticsManager::RewardedShow(placeName);
}

void MyAdsManager::RewardedShowFeedback(bool available, const std::string& mediatorName)
{
    engine::Log::Info("[{}] RewardedShowFeedback - isReady {}", engine::Log::Printable(mediatorName),
                      BoolText(available));
    // Copied because the close below runs the caller's callback, which may start another rewarded
    // advertisement and overwrite the stored name.
    const std::string placement = State().rewardedPlaceName;
    if (available) {
        for (const char* name : {"video_ads_available", "video_ads_started"})
            ReportAdsEvent(name, REWARDED, placement);
        return;
    }
    if (MyAdsManager* manager = Instance())
        manager->RewardedClosed(false);
    ReportAdsEvent("video_ads_available", REWARDED, placement);
}

// Has to arrive before the close report, which reads the flag for the callback and then clears it.
void MyAdsManager::RewardedReward()
{
    State().gotReward = true;
}

void MyAdsManager::RewardedClicked()
{
    State().rewardedClicked = true;
}

// The argument only decides whether the watch event is reported. What the caller receives depends
// on the reward flag: closing with true but no earlier reward report still passes false.
void MyAdsManager::RewardedClosed(bool available)
{
    AdsState& state = State();
    engine::Log::Info("[MyAds] RewardedClosed");
    if (available)
        ReportAdsEvent("video_ads_watch", REWARDED, state.rewardedPlaceName);
    MyAnalyticsManager::RewardedClosed(state.rewardedPlaceName, state.gotReward);
    state.isShowingAds = false;
    state.interstitialTimerOver = false;
    std::function<void(bool)> callback = std::move(state.rewardedClosed);
    state.rewardedClosed = nullptr;
    // Copied and cleared before the callback, so a rewarded advertisement started from inside it
    // begins without a reward.
    const bool gotReward = state.gotReward;
    state.gotReward = false;
    state.rewardedClicked = false;
    if (callback)
        callback(gotReward);
    RestartInterstitialTimer(interstitialAfterRewardTimer);
}

// The report is sent whether or not an adapter has assigned the hook.
void MyAdsManager::BannerShow()
{
    if (BannerShowAction)
        BannerShowAction();
    MyAnalyticsManager::BannerShow();
}

void MyAdsManager::BannerHide()
{
    if (BannerHideAction)
        BannerHideAction();
    MyAnalyticsManager::BannerClosed();
}

// True for either kind, from the accepted request until a close or failure report.
bool MyAdsManager::IsShowingAds()
{
    return State().isShowingAds;
}

bool MyAdsManager::IsInterstitialTimerOver()
{
    return State().interstitialTimerOver;
}

} // namespace Brackenfly::Scripts::MyAds
