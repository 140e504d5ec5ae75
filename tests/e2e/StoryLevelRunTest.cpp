#include "../game/content/StoryTestScene.h"

#include "engine/platform/Input.h"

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
};

// Each story level played headless twice: straight down the middle it is won, in the right lane a stronger
// enemy knocks the player out.
TEST_F(StoryLevelRunTest, TheMiddleWinsAndTheRightLaneLoses)
{
    struct Case
    {
        const char* level;
        bool rightLane;
        bool won;
    };
    const Case cases[] = {
        {"FlirtingLevel", false, true},
        {"FlirtingLevel", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + (c.rightLane ? " in the right lane" : " down the middle"));
        Launch(c.level);
        Play(c.rightLane);
        const int levelBefore = engine::Prefs::GetInt("CurrentLevelNumber", -1);
        EXPECT_EQ(RunToResult(40.0), c.won);
        EXPECT_EQ(Player().IsAlive(), c.won);
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1) != levelBefore, c.won)
            << "only a win advances the stored level";
    }
}

} // namespace
