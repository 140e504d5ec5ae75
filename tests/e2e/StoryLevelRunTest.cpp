#include "../game/content/StoryTestScene.h"

#include "engine/platform/Input.h"
#include "game/content/TapBar.h"

using namespace story_test;

namespace {

class StoryLevelRunTest : public StoryTest
{
protected:
    // Waits for the tap-to-play prompt, taps, and with `rightLane` drags over to the right side of the track.
    void Play(bool rightLane)
    {
        for (int frame = 0; frame < 60 * 10 && !Window().IsShown(); ++frame)
            context.Frame();
        ASSERT_TRUE(TapToPlayWaits());
        Tap(ANYWHERE);
        ASSERT_TRUE(CurrentLevel()->LevelStarted());
        if (!rightLane)
            return;
        const glm::vec2 from(540.0f, 600.0f);
        engine::Input::QueuePointer(engine::PointerPhase::Down, from);
        context.Frame();
        for (int i = 1; i <= 10; ++i) {
            engine::Input::QueuePointer(engine::PointerPhase::Move, from + glm::vec2(54.0f * float(i), 0.0f));
            context.Frame();
        }
        engine::Input::QueuePointer(engine::PointerPhase::Up, from + glm::vec2(540.0f, 0.0f));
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

// Each story level played headless: won down the middle (tapping the boss down where there is one), lost to the
// stronger enemy of the right lane or, at a boss, by leaving the tap bar alone.
TEST_F(StoryLevelRunTest, EachStoryLevelIsWonAndLost)
{
    struct Case
    {
        const char* level;
        bool rightLane;
        bool tap;
        bool won;
    };
    const Case cases[] = {
        {"FlirtingLevel", false, false, true}, {"FlirtingLevel", true, false, false},
        {"CaptiveLevel", false, true, true},   {"CaptiveLevel", false, false, false},
        {"CompanionLevel", false, true, true}, {"CompanionLevel", false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.rightLane ? " in the right lane" : " down the middle") +
                     (c.tap ? ", tapping" : ""));
        Launch(c.level);
        Play(c.rightLane);
        const int levelBefore = engine::Prefs::GetInt("CurrentLevelNumber", -1);
        EXPECT_EQ(RunToResult(60.0, c.tap), c.won);
        EXPECT_DOUBLE_EQ(engine::Time::TimeScale(), 1.0);
        EXPECT_EQ(Player().IsAlive(), c.won);
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1) != levelBefore, c.won)
            << "only a win advances the stored level";
    }
}

} // namespace
