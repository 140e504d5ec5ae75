#include "../game/content/StoryTestScene.h"
#include "support/CarefulPath.h"

#include "engine/platform/Input.h"
#include "game/content/TapBar.h"

using namespace story_test;

namespace {

// Steers the run along the level's careful path instead of holding a lane.
constexpr int CAREFUL = 2;

class StoryLevelRunTest : public StoryTest
{
protected:
    // Waits for the tap-to-play prompt, taps, and follows the careful path (CAREFUL) or drags `lane` lanes sideways
    // (-1 left, +1 right) and holds it.
    void Play(int lane)
    {
        for (int frame = 0; frame < 60 * 10 && !Window().IsShown(); ++frame)
            context.Frame();
        ASSERT_TRUE(TapToPlayWaits());
        Tap(ANYWHERE);
        ASSERT_TRUE(CurrentLevel()->LevelStarted());
        if (lane == CAREFUL)
            testing_support::CarefulPathDrags::Start(CurrentLevel()->GetGameObject().Name());
        else if (lane != 0)
            DragLanes(lane);
    }

    // Runs until a result shows, at most `seconds`; in a tapping contest taps every third frame when `tap`.
    bool RunToResult(double seconds, bool tap)
    {
        auto* tapBar = CurrentLevel()->GetComponentInChildren<Gameplay::TapBar>();
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;) {
            if (tap && tapBar && tapBar->IsStartTapping()) {
                Tap(ANYWHERE);
                context.Frame();
            } else {
                context.Frame();
            }
            if (ui->GetVictoryWindow().IsShown())
                return true;
            if (ui->GetLosingWindow().IsShown())
                return false;
        }
        ADD_FAILURE() << "no result within " << seconds << " s";
        return false;
    }
};

struct StoryCase
{
    const char* level;
    int lane;
    bool tap;
    bool won;
};

class StoryLevelCaseTest : public StoryLevelRunTest, public ::testing::WithParamInterface<StoryCase>
{
};

// The first finales played headless: won along the careful path (tapping the boss down where there is one); lost
// holding any one lane from the start, tapping or not, or, at a boss, by leaving the tap bar alone.
TEST_P(StoryLevelCaseTest, TheFinaleLevelIsWonOnlyByTheCarefulRun)
{
    const StoryCase& c = GetParam();
    Launch(c.level);
    Play(c.lane);
    const int levelBefore = engine::Prefs::GetInt("CurrentLevelNumber", -1);
    EXPECT_EQ(RunToResult(60.0, c.tap), c.won);
    EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 1.0);
    EXPECT_EQ(Player().IsAlive(), c.won);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1) != levelBefore, c.won)
        << "only a win advances the stored level";
}

INSTANTIATE_TEST_SUITE_P(
    FirstFinales, StoryLevelCaseTest,
    ::testing::Values(StoryCase{"FlirtingLevel", CAREFUL, false, true}, StoryCase{"FlirtingLevel", -1, false, false},
                      StoryCase{"FlirtingLevel", 0, false, false}, StoryCase{"FlirtingLevel", 1, false, false},
                      StoryCase{"BossLevel", CAREFUL, true, true}, StoryCase{"BossLevel", -1, true, false},
                      StoryCase{"BossLevel", 1, true, false}, StoryCase{"CaptiveLevel", CAREFUL, true, true},
                      StoryCase{"CaptiveLevel", CAREFUL, false, false}, StoryCase{"CaptiveLevel", -1, true, false},
                      StoryCase{"CaptiveLevel", 1, true, false}, StoryCase{"CompanionLevel", CAREFUL, true, true},
                      StoryCase{"CompanionLevel", CAREFUL, false, false}, StoryCase{"CompanionLevel", -1, true, false},
                      StoryCase{"CompanionLevel", 1, true, false}),
    [](const ::testing::TestParamInfo<StoryCase>& info) {
        return std::string(info.param.level) +
               (info.param.lane == CAREFUL ? "Careful"
                : info.param.lane < 0      ? "Left"
                : info.param.lane > 0      ? "Right"
                                           : "Middle") +
               (info.param.tap ? "Tapping" : "");
    });

} // namespace
