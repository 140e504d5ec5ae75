/*
 * Plays the companion level from its launch and checks the opening fight, the ending after a won
 * contest, and a restart while the boss is still flying. SetUp launches the level, and the tests
 * then drive it with taps and by running frames. ExpectTimeline takes rows of a time in seconds, a
 * description and a condition, counted from the fixture's start, which the ending test moves to
 * the moment the boss comes to rest.
 */
#include "StoryTestScene.h"

#include "engine/animation/Animator.h"
#include "engine/render/ParticleSystem.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "game/content/CameraController.h"
#include "game/content/PlotScript2.h"
#include "game/units/BossUnit.h"
#include "game/widgets/MyButton.h"

#include <glm/geometric.hpp>

using namespace story_test;

namespace {

class PlotScript2Test : public StoryTest
{
protected:
    void SetUp() override { Launch("CompanionLevel"); }

    // These helpers look objects up by path on every call and keep no pointer, so they still work
    // after a level is reloaded.
    Unit::Bubble& PleaBubble() const { return Get<Unit::Bubble>("Finisher/Companion/PleaBubble"); }
    engine::ParticleSystem& FearMarks() const { return Get<engine::ParticleSystem>("Player/FearMarks"); }
    float BossScreenAlpha() const { return Get<engine::CanvasGroup>("BossLevelUI").Alpha(); }
    Unit::BossUnit& Boss() const { return Get<Unit::BossUnit>("Finisher/Boss"); }
    Unit::Bubble& BoastBubble() const { return Get<Unit::Bubble>("Finisher/Companion/BoastBubble"); }
    // One active saw is enough for false; an empty list counts as off.
    bool SawsOff() const
    {
        for (const engine::Ref<engine::GameObject>& saw : Player().PlayerUnitData().Saws)
            if (saw->ActiveSelf())
                return false;
        return true;
    }
    bool CompanionAt(const std::string& point) const
    {
        // The small tolerance only absorbs float rounding, so the companion has to stand on the
        // point and not merely near it.
        return glm::distance(Find("Finisher/Companion").GetTransform().Position(),
                             Find("Finisher/" + point).GetTransform().Position()) < 1e-4f;
    }
};

TEST_F(PlotScript2Test, TheOpeningFightRunsOnItsDefaultDelays)
{
    // Subscribed before the timeline runs, so punches during the opening are counted.
    testing_support::EventCounter hits(Get<Unit::BossUnit>("Finisher/Boss").OnGetHitEvent);
    ExpectTimeline({
        {0.0, "the companion shot", [&] { return ShotEnabled("PowerCamera") && !ShotEnabled("PlayerCamera"); }},
        {0.0, "the game window hidden", [&] { return !Window().IsShown() && !TapToPlayWaits(); }},
        {0.5, "the plea bubble grows",
         [&] { return BubbleScale(PleaBubble()) > 0.0f && PleaBubble().Text()->Text() == "HELP ME!"; }},
        {3.0, "the plea bubble shrinks", [&] { return !BubbleFull(PleaBubble()); }},
        {3.0, "the player shot", [&] { return ShotEnabled("PlayerCamera") && !ShotEnabled("PowerCamera"); }},
        {5.0, "the tap to play accepted", [&] { return TapToPlayWaits(); }},
        {5.0, "the boss screen shown", [&] { return BossScreenAlpha() == 1.0f; }},
        {5.0, "the fear effect", [&] { return FearMarks().IsPlaying(); }},
        {5.0, "the companion at its run point", [&] { return CompanionAt("PowerPoint"); }},
    });
    EXPECT_GT(hits.Value(), 0) << "the companion's punches made the boss flinch before the run";
    Tap(ANYWHERE);
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    // The first tap switches the whole object off, not just the particles.
    EXPECT_FALSE(FearMarks().GetGameObject().ActiveSelf());
}

TEST_F(PlotScript2Test, AWonContestEndsBesideTheCompanionOnTheDefaultDelays)
{
    ASSERT_TRUE(WinTheContest(Boss()));
    // The cast is there because 1.6 has no exact binary form and is compared as a float. The later
    // checks against 1.0, which is exact, can use plain equality.
    EXPECT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f);
    EXPECT_TRUE(ShotEnabled("BossCamera"));
    EXPECT_FALSE(Find("Finisher/Companion/Model/Weapon").ActiveSelf()) << "the companion idles";
    // Both recorders have to exist before the boss comes to rest, as the final shot is raised at
    // that very moment and would otherwise be missed.
    EventTimes finalShots(Gameplay::CameraController::OnFinalCameraEnabling);
    EventTimes wins(Player().OnWinEvent);
    // The rest becomes time zero for the rows below; a negative value means that it never came.
    start = RunToBossRest(Boss());
    ASSERT_GE(start, 0.0) << "the ragdoll never came to rest";
    ExpectTimeline({
        {0.0, "normal time", [&] { return engine::Time::TimeScale() == 1.0; }},
        {0.0, "the final shot and its event", [&] { return ShotEnabled("FinalCamera") && finalShots.Count() == 1; }},
        {0.0, "the companion at its win point", [&] { return CompanionAt("PowerWinPoint"); }},
        {0.3, "the saws off", [&] { return SawsOff(); }},
        {2.0, "the player's finish", [&] { return wins.Count() == 1; }},
        {2.5, "the companion's thanks grow",
         [&] { return BubbleScale(BoastBubble()) > 0.0f && BoastBubble().Text()->Text() == "GOOD BOY"; }},
    });
    EXPECT_EQ(Get<engine::Animator>("Finisher/Companion/Model").CurrentStateName(), "Win");
    EXPECT_TRUE(RunToResult(5.0));
}

TEST_F(PlotScript2Test, ARestartWhileTheBossFliesBringsNormalTimeBack)
{
    ASSERT_TRUE(WinTheContest(Boss()));
    // Few enough frames that the boss is still in the air and the faster time is still on.
    context.Frames(3);
    ASSERT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f) << "still in the air";
    const auto& restart = Window().RestartButton().GetTransform();
    // The tap needs the button's screen rectangle, which only a RectTransform has; the two asserts
    // guard the dereferences further down.
    const auto* rect = dynamic_cast<const engine::RectTransform*>(&restart);
    ASSERT_NE(rect, nullptr);
    ASSERT_TRUE(rect->ScreenRect().has_value());
    // Turns false once the level is destroyed, which a raw pointer could not show.
    const engine::Ref<Infrastructure::Level> flown(CurrentLevel());
    Tap(rect->ScreenRect()->Center());
    // Waits until the old level is gone and a new one is there, but gives up after 30 frames so
    // that a failed restart cannot hang the test.
    for (int frame = 0; frame < 30 && (flown || !CurrentLevel()); ++frame)
        context.Frame();
    ASSERT_FALSE(flown) << "the restart unloaded the level in flight";
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(CurrentLevel()->GetGameObject().Name(), "CompanionLevel");
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
    // A few more frames, in case something left from the old flight changes the time scale late.
    context.Frames(10);
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

} // namespace
