/*
 * Plays the advertisement adapter for the ads manager and checks when an advertisement may show,
 * who is called back and what is reported. The show actions only record the placement, so an
 * advertisement stays up until the test reports its close or failure. Tests move game time past
 * the spacing timers, ask for a show, then report the steps in an adapter's order: loaded, shown,
 * reward, closed. A refused request must call back at once and a shown one when it ends, because
 * callers wait on that answer to go on.
 */
#include "support/FlowTestScene.h"

#include "RecordingSdk.h"
#include "game/maker/MyAdsManager.h"

using Brackenfly::Scripts::MyAds::AdsResult;
using Brackenfly::Scripts::MyAds::MyAdsManager;

namespace {

// Plays an adapter's part: has an interstitial ready whenever asked and closes it on request.
class MyAdsManagerTest : public flow_test::FlowTest
{
protected:
    // The show actions are set before the manager's first frame. They write into this fixture, so
    // they are useful only while it lives.
    MyAdsManager& MakeManager()
    {
        MyAdsManager& manager = engine::GameObject::Create("Ads").AddComponent<MyAdsManager>();
        MyAdsManager::InterstitialShowAction = [this](const std::string& placement) { shown.push_back(placement); };
        MyAdsManager::RewardedShowAction = [this](const std::string& placement) { shown.push_back(placement); };
        context.Frame();
        return manager;
    }

    // Asks with an interstitial ready; true when it was shown (the callback then waits for the close).
    bool Ask(int& callbacks)
    {
        // Reports a fresh load each time, so a refusal comes from the timers and not from having
        // nothing to show.
        MyAdsManager::InterstitialLoaded();
        const size_t before = shown.size();
        // A refusal runs the callback inside this call, while a show leaves it waiting. That is
        // why the result is read from the shown list and not from the counter.
        MyAdsManager::InterstitialShow([&callbacks] { ++callbacks; }, "Next Level");
        return shown.size() > before;
    }

    // Placements the manager asked to show, interstitial and rewarded together, in order.
    std::vector<std::string> shown;
};

TEST_F(MyAdsManagerTest, InterstitialsAreSpacedByTheFirstLoopAndAfterRewardTimers)
{
    MyAdsManager& manager = MakeManager();
    int callbacks = 0;
    context.RunSeconds(30.0);
    EXPECT_FALSE(Ask(callbacks)) << "the first 60 s have not passed";
    EXPECT_EQ(callbacks, 1);
    // Brings the time to 60.5 s, just past the first wait.
    context.RunSeconds(30.5);
    ASSERT_TRUE(Ask(callbacks));
    EXPECT_EQ(callbacks, 1) << "the callback waits for the close";
    MyAdsManager::RewardedLoaded(true);
    // Starts as true so that the false answer can be told from no answer at all.
    bool rewardAnswer = true;
    MyAdsManager::RewardedShow([&](bool got) { rewardAnswer = got; }, "Bonus");
    EXPECT_FALSE(rewardAnswer) << "nothing else shows while an interstitial is up";
    manager.InterstitialClosed(AdsResult::Watched);
    // One callback from the refused request and one from this close.
    EXPECT_EQ(callbacks, 2);
    // The wait runs from the close: 39.5 s is still too early, and the extra second below makes
    // 40.5 s.
    context.RunSeconds(39.5);
    EXPECT_FALSE(Ask(callbacks)) << "within 40 s of the close";
    context.RunSeconds(1.0);
    ASSERT_TRUE(Ask(callbacks));
    manager.InterstitialClosed(AdsResult::Watched);
    EXPECT_EQ(callbacks, 4);

    // Lets the 40 s wait run out first, so that only the wait after a reward can refuse the next
    // request.
    context.RunSeconds(41.0);
    MyAdsManager::RewardedLoaded(true);
    int rewards = 0;
    MyAdsManager::RewardedShow([&](bool got) { rewards += got ? 1 : 0; }, "Bonus");
    // The reward is reported before the close, and the close then delivers the answer.
    MyAdsManager::RewardedReward();
    manager.RewardedClosed(true);
    EXPECT_EQ(rewards, 1);
    // Counted from the rewarded close: 29.5 s is refused, 30.5 s is allowed.
    context.RunSeconds(29.5);
    EXPECT_FALSE(Ask(callbacks)) << "within 30 s of a rewarded advertisement";
    context.RunSeconds(1.0);
    EXPECT_TRUE(Ask(callbacks));
    manager.InterstitialClosed(AdsResult::Watched);
    // Six requests, three refused and three shown.
    EXPECT_EQ(callbacks, 6) << "every request called back exactly once";
}

TEST_F(MyAdsManagerTest, EachShowAndCloseIsReportedAndARewardedCloseWithoutRewardReportsNoCompletion)
{
    MyAdsManager& manager = MakeManager();
    // Records the events the manager sends on, next to the lines it writes to the log.
    const std::shared_ptr<maker_test::RecordingSdk> sdk = maker_test::RecordingSdk::Install();
    context.RunSeconds(61.0);
    int callbacks = 0;
    ASSERT_TRUE(Ask(callbacks));
    MyAdsManager::InterstitialShowFeedback(true, "Test");
    manager.InterstitialClosed(AdsResult::Watched);
    std::vector<bool> answers;
    // Both advertisements are loaded, shown and closed alike; the second just earns no reward.
    const struct
    {
        bool rewarded;
        const char* placement;
    } rewardedCases[] = {{true, "Bonus"}, {false, "Skin"}};
    for (const auto& c : rewardedCases) {
        MyAdsManager::RewardedLoaded(true);
        MyAdsManager::RewardedShow([&](bool got) { answers.push_back(got); }, c.placement);
        MyAdsManager::RewardedShowFeedback(true, "Test");
        if (c.rewarded)
            MyAdsManager::RewardedReward();
        // The same argument is passed in both cases, so the false answer for Skin comes from the
        // missing reward report and not from the close.
        manager.RewardedClosed(true);
    }
    EXPECT_EQ(answers, (std::vector<bool>{true, false}));
    // The SDK list ends with Skin's start: without a reward there is no rewarded_complete.
    EXPECT_EQ(sdk->calls, (std::vector<std::string>{
                              R"(event interstitial_started {"placement":"Next Level"})",
                              R"(event interstitial_complete {"placement":"Next Level"})",
                              R"(event rewarded_started {"placement":"Bonus"})",
                              R"(event rewarded_complete {"placement":"Bonus"})",
                              R"(event rewarded_started {"placement":"Skin"})",
                          }));
    std::vector<std::string> adsEvents;
    // Cuts off whatever stands before the marker, so the comparison does not depend on the log
    // prefix.
    for (const std::string& line : context.LogLines())
        if (line.find("Ads Event: ") != std::string::npos)
            adsEvents.push_back(line.substr(line.find("Ads Event: ")));
    // The log has three lines for each advertisement, and Skin gets its watch line even without a
    // reward. It therefore differs from the SDK events above.
    EXPECT_EQ(adsEvents, (std::vector<std::string>{
                             "Ads Event: video_ads_available interstitial Next Level True",
                             "Ads Event: video_ads_started interstitial Next Level True",
                             "Ads Event: video_ads_watch interstitial Next Level True",
                             "Ads Event: video_ads_available rewarded Bonus True",
                             "Ads Event: video_ads_started rewarded Bonus True",
                             "Ads Event: video_ads_watch rewarded Bonus True",
                             "Ads Event: video_ads_available rewarded Skin True",
                             "Ads Event: video_ads_started rewarded Skin True",
                             "Ads Event: video_ads_watch rewarded Skin True",
                         }));
}

TEST_F(MyAdsManagerTest, AutoShowAsksByItselfWhenTheFirstTimerRunsOutAndKeepsAWaitingCallback)
{
    MyAdsManager& manager = MakeManager();
    // With this on, the manager requests a show itself once an advertisement is ready and the
    // timer has run out.
    manager.interstitialAutoShow = true;
    MyAdsManager::InterstitialLoaded();
    context.RunSeconds(59.9);
    EXPECT_TRUE(shown.empty()) << "not before 60 s";
    // 60.1 s in all, just past the first wait.
    context.RunSeconds(0.2);
    EXPECT_EQ(shown, std::vector<std::string>{"default"}) << "asked by itself, without a caller";
    manager.InterstitialClosed(AdsResult::Watched);
    context.RunSeconds(39.9);
    int callbacks = 0;
    // This request is refused at 39.9 s, but Ask has also reported a new load. That leaves an
    // advertisement ready for the automatic show 0.2 s later.
    ASSERT_FALSE(Ask(callbacks));
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(shown.size(), 1u);
    context.RunSeconds(0.2);
    EXPECT_EQ(shown.size(), 2u) << "and again when the loop timer runs out";
}

TEST_F(MyAdsManagerTest, WithoutAnAdapterEveryRequestCallsBackAtOnce)
{
    // Made without MakeManager, so this test sets no show actions.
    engine::GameObject::Create("Ads").AddComponent<MyAdsManager>();
    // Past the first 60 s, so the timer is not the reason for the refusal.
    context.RunSeconds(61.0);
    int callbacks = 0;
    MyAdsManager::InterstitialShow([&] { ++callbacks; }, "Restart");
    // Starts as true, so only a real false answer passes the check below.
    bool reward = true;
    MyAdsManager::RewardedShow([&](bool got) { reward = got; }, "Bonus");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(reward);
}

TEST_F(MyAdsManagerTest, AFailedShowClosesAndCallsBack)
{
    MakeManager();
    context.RunSeconds(61.0);
    int callbacks = 0;
    ASSERT_TRUE(Ask(callbacks));
    // A failed show has to end the advertisement by itself; no close is reported in this test.
    MyAdsManager::InterstitialShowFeedback(false, "Test");
    EXPECT_EQ(callbacks, 1);
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
}

TEST_F(MyAdsManagerTest, AnAdvertisementThatFailsToShowCallsItsCallerBackOnce)
{
    MyAdsManager& manager = MakeManager();
    context.RunSeconds(61.0);
    int callbacks = 0;
    ASSERT_TRUE(Ask(callbacks));
    manager.FailedToShow("no fill");
    EXPECT_EQ(callbacks, 1) << "the level load waiting on it goes on";
    EXPECT_FALSE(MyAdsManager::IsShowingAds());
    // The failure has already used up the callback, so this late close must find nothing left to
    // call.
    manager.InterstitialClosed(AdsResult::Fail);
    EXPECT_EQ(callbacks, 1) << "an adapter that reports the close too does not load the level twice";

    // Asked right after the interstitial ended: the wait between interstitials does not hold back
    // a rewarded advertisement.
    MyAdsManager::RewardedLoaded(true);
    std::vector<bool> answers;
    MyAdsManager::RewardedShow([&](bool got) { answers.push_back(got); }, "Bonus");
    ASSERT_TRUE(MyAdsManager::IsShowingAds());
    manager.FailedToShow("no fill");
    manager.RewardedClosed(false);
    // Two reports, the failure and the close, must give a single answer.
    EXPECT_EQ(answers, std::vector<bool>{false});
}

TEST_F(MyAdsManagerTest, RewardedEnableTellsTheNewListenerTheCurrentAvailability)
{
    MakeManager();
    // Loaded before anybody listens, so the new listener can learn of it only from the subscribing
    // call itself.
    MyAdsManager::RewardedLoaded(true);
    std::vector<bool> heard;
    MyAdsManager::RewardedEnable(engine::Delegate<bool>([&](bool available) { heard.push_back(available); }));
    // Exactly one call, made while subscribing.
    EXPECT_EQ(heard, std::vector<bool>{true});
}

} // namespace
