/*
 * Plays the flirting level and checks its opening, how the first tap deals with the hearts, and
 * the ending at the finish point. SetUp launches the level, and times count from the fixture's
 * start until the ending test resets it to the moment the player arrives. The opening accepts a
 * tap at 2 s but starts the hearts at 3 s, and the tap test relies on that gap.
 */
#include "StoryTestScene.h"

#include "engine/render/ParticleSystem.h"
#include "game/content/CameraController.h"
#include "game/content/PlotScript3.h"
#include "game/units/IdleBehavior.h"

#include <glm/geometric.hpp>

using namespace story_test;

namespace {

class PlotScript3Test : public StoryTest
{
protected:
    void SetUp() override { Launch("FlirtingLevel"); }

    // Looked up by path on each call, so the helpers find the new objects after a relaunch.
    Unit::Bubble& SeraneBubble() const { return Get<Unit::Bubble>("Finisher/FlirtingSerane/Bubble"); }
    engine::ParticleSystem& Hearts() const { return Get<engine::ParticleSystem>("Player/Hearts"); }
    engine::ParticleSystem& FinishBurst() const
    {
        return Get<engine::ParticleSystem>("Finisher/FinishPoint/HeartBurst");
    }
};

TEST_F(PlotScript3Test, TheOpeningRunsOnItsDefaultDelays)
{
    EXPECT_FALSE(Find("Finisher/FinishRuler").ActiveSelf());
    // The bubble row at 2.0 asks only for less than full size, because the shrinking has just
    // begun at that point.
    ExpectTimeline({
        {0.0, "the fight shot", [&] { return ShotEnabled("FightCamera") && !ShotEnabled("PlayerCamera"); }},
        {0.0, "the game window hidden", [&] { return !Window().IsShown() && !TapToPlayWaits(); }},
        {0.2, "the flirting bubble grows",
         [&] { return BubbleScale(SeraneBubble()) > 0.0f && SeraneBubble().Text()->Text() == "COME HERE, GOOD BOY"; }},
        {2.0, "the bubble shrinks", [&] { return !BubbleFull(SeraneBubble()); }},
        {2.0, "the player shot", [&] { return ShotEnabled("PlayerCamera") && !ShotEnabled("FightCamera"); }},
        {2.0, "the tap to play accepted", [&] { return TapToPlayWaits(); }},
        {3.0, "the game window shown", [&] { return Window().IsShown(); }},
        {3.0, "the hearts on the saw", [&] { return Hearts().IsPlaying(); }},
    });
    EXPECT_FALSE(CurrentLevel()->LevelStarted()) << "no tap yet";
}

TEST_F(PlotScript3Test, TheFirstTapSwitchesTheHeartsOffEvenBeforeTheyStart)
{
    struct Case
    {
        const char* name;
        double tapAt;
        bool playedBeforeTap;
    };
    // 2.5 s lies between the first accepted tap at 2 s and the hearts at 3 s; 3.5 s lies after
    // both.
    const Case cases[] = {{"a tap before the hearts start", 2.5, false}, {"a tap while they play", 3.5, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp has already launched the level for the first case. The address test works because
        // c is a reference into the array; a copy would never match.
        if (&c != &cases[0])
            Launch("FlirtingLevel");
        RunTo(c.tapAt);
        EXPECT_EQ(Hearts().IsPlaying(), c.playedBeforeTap);
        Tap(ANYWHERE);
        EXPECT_TRUE(CurrentLevel()->LevelStarted()) << "the first tap starts the run";
        EXPECT_FALSE(Hearts().GetGameObject().ActiveSelf());
        // Past 3 s, when the opening would have started the hearts, so the early tap is shown to
        // have cancelled them for good.
        RunTo(4.5);
        EXPECT_FALSE(Hearts().GetGameObject().ActiveSelf()) << "and they never come back";
        EXPECT_FALSE(Hearts().IsPlaying());
    }
}

TEST_F(PlotScript3Test, TheEndingCallsThePlayerOverAndFinishesOneSecondAfterThePoint)
{
    RunTo(3.0);
    Tap(ANYWHERE);
    testing_support::CarefulPathDrags::Start("FlirtingLevel");
    // The recorders are set up before the walk, because the final shot and the arrival happen
    // during it.
    EventTimes finalShots(Gameplay::CameraController::OnFinalCameraEnabling);
    EventTimes reached(Player().OnReachFinishPointEvent);
    EventTimes wins(Player().OnWinEvent);
    // The 60 s limit ends the loop if the player never arrives, and the count check below then
    // reports it.
    while (reached.Count() == 0 && Elapsed() < 60.0)
        context.Frame();
    ASSERT_EQ(reached.Count(), 1u) << "the careful path reaches the finish point";
    ASSERT_EQ(finalShots.Count(), 1u);
    EXPECT_TRUE(ShotEnabled("FinalCamera"));
    EXPECT_TRUE(Player().BehaviourHandler()->IsCurrent<Behavior::IdleBehavior>());
    const double atPoint = engine::Time::CurrentTime();
    // Makes the arrival time zero, so 1.0 in the rows below means one second after the finish
    // point.
    start = atPoint;
    ExpectTimeline({
        {0.5, "the \"GOOD BOY\" bubble grows",
         [&] { return BubbleScale(SeraneBubble()) > 0.0f && SeraneBubble().Text()->Text() == "GOOD BOY"; }},
        {1.0, "the finish burst", [&] { return FinishBurst().IsPlaying(); }},
        {1.0, "the player's win", [&] { return wins.Count() == 1; }},
    });
    for (const engine::Ref<engine::GameObject>& saw : Player().PlayerUnitData().Saws)
        EXPECT_FALSE(saw->ActiveSelf()) << "the final shot switched the saws off";
    const glm::vec3 look = Get<engine::Transform>("CameraRig/LookPoint").Position();
    const glm::vec3 stand = Player().GetTransform().Position();
    // The look point is brought to the player's height, so only the horizontal direction counts.
    const glm::vec3 toLook = glm::normalize(glm::vec3(look.x, stand.y, look.z) - stand);
    // The dot product of two unit vectors is 1 when they point the same way; a tolerance of 0.001
    // allows about 2.6 degrees.
    EXPECT_NEAR(glm::dot(Player().BaseUnitData().ModelTransform->Forward(), toLook), 1.0f, 1e-3f);
    EXPECT_TRUE(RunToResult(5.0));
}

} // namespace
