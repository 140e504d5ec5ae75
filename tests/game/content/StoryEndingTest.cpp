#include "StoryTestScene.h"

#include "support/Fields.h"

#include "engine/core/Time.h"
#include "game/units/EnemyAttackBehavior.h"
#include "game/units/EnemyRagdoll.h"
#include "game/units/Power.h"
#include "game/units/WinBehavior.h"

#include <fmt/format.h>

using namespace story_test;

namespace {

// How the story levels end when something goes other than planned: a stronger boss, a ragdoll that never comes
// to rest, a player who dies while the ending waits to celebrate.
class StoryEndingTest : public StoryTest
{
protected:
    Unit::BossUnit* Boss() const { return CurrentLevel()->GetComponentInChildren<Unit::BossUnit>(); }
    Gameplay::TapBar& Bar() const { return *CurrentLevel()->GetComponentInChildren<Gameplay::TapBar>(); }
    size_t WinSounds() const
    {
        size_t count = 0;
        for (const nlohmann::json& line : context.TraceOf("sound"))
            count += line["name"] == "win" ? 1 : 0;
        return count;
    }
    // Plays the flirting story along its careful path to its finish point; false when it never got there.
    bool WalkToTheFinishPoint()
    {
        EventTimes reached(Player().OnReachFinishPointEvent);
        RunTo(3.0);
        Tap(ANYWHERE);
        testing_support::CarefulPathDrags::Start("FlirtingLevel");
        while (reached.Count() == 0 && Elapsed() < 60.0)
            context.Frame();
        return reached.Count() == 1;
    }
};

TEST_F(StoryEndingTest, AStrongerStoryBossKnocksThePlayerOutWithoutAContest)
{
    Launch("CaptiveLevel");
    Unit::BossUnit& boss = *Boss();
    boss.PowerHandler()->SetDefaultPowerValue(1.0e6f);
    EXPECT_FALSE(WinTheContest(boss));
    EXPECT_FALSE(Bar().IsStartTapping()) << "no contest";
    EXPECT_FALSE(Player().IsAlive()) << "the boss's punch knocked the player out";
    for (int frame = 0; frame < 60 * 3 && !boss.BehaviourHandler()->IsCurrent<Behavior::WinBehavior>(); ++frame)
        context.Frame();
    EXPECT_TRUE(boss.BehaviourHandler()->IsCurrent<Behavior::WinBehavior>()) << "the boss celebrates its attack";
    EXPECT_TRUE(boss.IsAlive());
    EXPECT_FALSE(Find("Finisher/FinishRuler").ActiveSelf());
    EXPECT_FALSE(RunToResult(5.0));
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(StoryEndingTest, AStoryBossWhoseRagdollNeverRestsStillEndsTheLevelInNormalTime)
{
    Launch("CompanionLevel");
    Unit::BossUnit& boss = *Boss();
    testing_support::SetFields(*boss.GetComponentInChildren<Unit::EnemyRagdoll>(true), {{"_movingSensevity", -1.0}});
    EventTimes rests(boss.OnStopMovingEvent);
    ASSERT_TRUE(WinTheContest(boss));
    const double thrown = engine::Time::CurrentTime();
    EXPECT_FLOAT_EQ(float(engine::Time::TimeScale()), 1.6f);
    EXPECT_TRUE(RunToResult(20.0)) << "the capped flight leads to the win";
    EXPECT_EQ(rests.Count(), 0u) << "the spine never rested";
    EXPECT_GE(engine::Time::CurrentTime() - thrown, 12.0) << "not before the flight's cap";
    EXPECT_EQ(engine::Time::TimeScale(), 1.0);
}

TEST_F(StoryEndingTest, APlayerWhoDiesWhileTheEndingWaitsShowsNoWinAndPlaysNoWinSound)
{
    struct Case
    {
        const char* level;
        bool boss;
        // Seconds after the boss's rest, or after the finish point, when the player dies: inside the last wait.
        double deathAt;
    };
    const Case cases[] = {{"CaptiveLevel", true, 4.0}, {"CompanionLevel", true, 1.0}, {"FlirtingLevel", false, 0.5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        Launch(c.level);
        if (c.boss) {
            ASSERT_TRUE(WinTheContest(*Boss()));
            start = RunToBossRest(*Boss());
            ASSERT_GE(start, 0.0) << "the ragdoll never came to rest";
        } else {
            ASSERT_TRUE(WalkToTheFinishPoint());
            start = engine::Time::CurrentTime();
        }
        EventTimes wins(Player().OnWinEvent);
        const size_t winSounds = WinSounds();
        RunTo(c.deathAt);
        Player().Die();
        EXPECT_FALSE(RunToResult(3.0)) << "the death is a loss";
        // Past the moment the finish, and its win sound, would have come.
        RunTo(c.deathAt + 7.0);
        EXPECT_EQ(wins.Count(), 0u);
        EXPECT_FALSE(Player().BehaviourHandler()->IsCurrent<Behavior::WinBehavior>());
        EXPECT_EQ(WinSounds(), winSounds);
    }
}

} // namespace
