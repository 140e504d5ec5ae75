/*
 * Plays a story level with a tied-up captive and checks when each beat of its opening and ending
 * happens. Launch stops on the level's first frame and sets start; ExpectTimeline then advances
 * the frames and samples each condition around its due time. The ending tests win the contest
 * first and move start to the moment the boss's ragdoll rests, so their times count from there.
 */
#include "StoryTestScene.h"

#include "engine/animation/Animator.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "game/content/CameraController.h"
#include "game/content/PlotScript1.h"
#include "game/content/Rope.h"

using namespace story_test;

namespace {

class PlotScript1Test : public StoryTest
{
protected:
    void SetUp() override { Launch("CaptiveLevel"); }

    Unit::Bubble& CaptiveBubble() const { return Get<Unit::Bubble>("Finisher/Captive/Bubble"); }
    engine::ParticleSystem& FearMarks() const { return Get<engine::ParticleSystem>("Player/FearMarks"); }
    float BossScreenAlpha() const { return Get<engine::CanvasGroup>("BossLevelUI").Alpha(); }
    Unit::BossUnit& Boss() const { return Get<Unit::BossUnit>("Finisher/Boss"); }
    // Every renderer of the player's model drawn.
    bool PlayerShown() const
    {
        for (engine::MeshRenderer* renderer : Find("Player/Model").GetComponentsInChildren<engine::MeshRenderer>())
            if (!renderer->IsEnabled())
                return false;
        return true;
    }
    // Not the negation of PlayerShown: a model with only some renderers on fails both. An empty
    // renderer list would pass both, but the 3.0 s moment also needs PlayerShown to be false just
    // before it.
    bool PlayerHidden() const
    {
        for (engine::MeshRenderer* renderer : Find("Player/Model").GetComponentsInChildren<engine::MeshRenderer>())
            if (renderer->IsEnabled())
                return false;
        return true;
    }
    bool RopeDropped() const
    {
        const auto& links = Get<Gameplay::Rope>("Finisher/Captive/Rope").RopeParts();
        for (const engine::Ref<engine::Rigidbody>& link : links)
            if (link->IsKinematic())
                return false;
        // The loop alone would pass on a rope without links, so an empty list counts as not
        // dropped.
        return !links.empty();
    }
    bool SawsOff() const
    {
        for (const engine::Ref<engine::GameObject>& saw : Player().PlayerUnitData().Saws)
            if (saw->ActiveSelf())
                return false;
        return true;
    }
};

TEST_F(PlotScript1Test, TheOpeningRunsOnItsDefaultDelaysAndTheFirstTapShowsTheBossScreen)
{
    EXPECT_FALSE(Find("Finisher/FinishRuler").ActiveSelf());
    ExpectTimeline({
        {0.0, "the crying shot", [&] { return ShotEnabled("SeraneCryCamera") && !ShotEnabled("PlayerCamera"); }},
        {0.0, "the game window hidden", [&] { return !Window().IsShown() && !TapToPlayWaits(); }},
        {0.0, "the boss screen hidden", [&] { return BossScreenAlpha() == 0.0f; }},
        {0.5, "the cry bubble grows",
         [&] { return BubbleScale(CaptiveBubble()) > 0.0f && CaptiveBubble().Text()->Text() == "HELP ME!"; }},
        {2.0, "the bubble shrinks", [&] { return !BubbleFull(CaptiveBubble()); }},
        {2.0, "the player shot", [&] { return ShotEnabled("PlayerCamera") && !ShotEnabled("SeraneCryCamera"); }},
        {2.0, "the fear marks", [&] { return FearMarks().IsPlaying(); }},
        {2.0, "the tap to play accepted", [&] { return TapToPlayWaits(); }},
        {3.5, "the game window shown", [&] { return Window().IsShown(); }},
    });
    // The timeline sampled this alpha only near 0.0 s. The clock is now past 3.5 s, so a boss
    // screen that came up along with the game window is caught here.
    EXPECT_EQ(BossScreenAlpha(), 0.0f) << "not before the first tap";
    Tap(ANYWHERE);
    context.Frame();
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    EXPECT_EQ(BossScreenAlpha(), 1.0f);
    EXPECT_FALSE(FearMarks().GetGameObject().ActiveSelf());
}

TEST_F(PlotScript1Test, AWonContestFreesTheCaptiveOnTheDefaultDelays)
{
    ASSERT_TRUE(WinTheContest(Boss()));
    // The boss is still in the air at this point; the timeline below expects the scale back at 1.0
    // once he rests.
    EXPECT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f);
    EXPECT_TRUE(ShotEnabled("BossCamera"));
    EXPECT_TRUE(Find("Finisher/FinishRuler").ActiveSelf());
    ASSERT_TRUE(PlayerShown());
    EventTimes finalShots(Gameplay::CameraController::OnFinalCameraEnabling);
    EventTimes wins(Player().OnWinEvent);
    // RunTo and ExpectTimeline measure from start, so 3.0 below means three seconds after the
    // rest. A boss that never rests gives -1, and the assert stops the test before that serves as
    // the origin.
    start = RunToBossRest(Boss());
    ASSERT_GE(start, 0.0) << "the ragdoll never came to rest";
    auto& captive = Get<engine::Animator>("Finisher/Captive/Model");
    // The saws moment joins two conditions: saws still on make it false before 0.3 s, and a
    // final-shot event would keep it false afterwards.
    ExpectTimeline({
        {0.0, "the player hidden", [&] { return PlayerHidden(); }},
        {0.0, "normal time", [&] { return engine::Time::TimeScale() == 1.0; }},
        {0.3, "the saws off without the final-shot event", [&] { return SawsOff() && finalShots.Count() == 0; }},
        {3.0, "the player shown", [&] { return PlayerShown(); }},
        {3.0, "the ropes dropped", [&] { return RopeDropped(); }},
        {3.0, "the captive stands up", [&] { return captive.CurrentStateName() == "StandUp"; }},
        {5.0, "the smile", [&] { return Get<engine::ParticleSystem>("Finisher/Captive/Smile").IsPlaying(); }},
        {8.0, "the player's finish", [&] { return wins.Count() == 1; }},
    });
    EXPECT_EQ(finalShots.Count(), 0u) << "the story switch never raises the final-shot event";
    EXPECT_TRUE(ShotEnabled("FinalCamera")) << "the story shot gave way to the final shot before the finish";
    EXPECT_TRUE(RunToResult(5.0));
}

// Samples the story camera right at the rope drop and again at 5.1 s, just after the smile due at
// 5.0 s, which the timeline of the previous test does not do.
TEST_F(PlotScript1Test, TheStoryShotFramesTheCaptiveWhileSheIsFreed)
{
    ASSERT_TRUE(WinTheContest(Boss()));
    start = RunToBossRest(Boss());
    ASSERT_GE(start, 0.0) << "the ragdoll never came to rest";
    RunTo(3.0);
    EXPECT_TRUE(ShotEnabled("SeraneCamera")) << "the ropes drop on screen";
    RunTo(5.1);
    EXPECT_TRUE(ShotEnabled("SeraneCamera")) << "and so does the smile";
}

} // namespace
