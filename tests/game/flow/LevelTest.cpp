/*
 * Runs a level with the real player through simulated frames and checks when it reports loading,
 * start, progress, win and loss, and what the swipe hint and the sounds do meanwhile. The tests
 * follow one order: build the level, attach listeners, run a frame so that it loads, call
 * StartGameProcess, then end the run and let time pass. A run ends through the player finishing or
 * dying, or through the level being destroyed.
 */
#include "support/FlowTestScene.h"

#include "game/flow/Level.h"
#include "game/panels/SwipeHint.h"
#include "game/services/SoundHandler.h"
#include "game/units/PlayerUnit.h"

#include <functional>
#include <string>
#include <vector>

using namespace flow_test;
using Infrastructure::Level;
using Infrastructure::LevelProgress;

namespace {

// A level with the real player on a floor, and a finish 20 m down the track.
constexpr const char* LEVEL = R"([{"name": "Level", "components": [{"type": "Level",
        "_player": {"ref": "Level/Player", "component": "PlayerUnit"}, "_finish": {"ref": "Level/Finish"}}],
    "children": [
        {"name": "Player", "prefab": "prefabs/Player.json"},
        {"name": "Floor", "transform": {"position": [0, -0.5, 30]},
         "components": [{"type": "BoxCollider", "_size": [10, 1, 80]}]},
        {"name": "Finish", "transform": {"position": [0, 0, 20]}}]}])";

// Both pointers refer to objects the scene owns. A test that destroys the level must fetch them
// again before using either.
class LevelTest : public FlowTest
{
protected:
    LevelTest()
    {
        level = Build(LEVEL)[0]->GetComponent<Level>();
        // The player comes from the level's "_player" reference, so it is the same unit the level
        // itself listens to.
        player = level->Player();
    }

    Level* level = nullptr;
    Unit::PlayerUnit* player = nullptr;
};

TEST_F(LevelTest, ReportsLoadedOnItsFirstFrameAndWaitsForTheStart)
{
    EventCounter loaded(level->OnLevelLoaded);
    EventCounter started(level->OnLevelStarted);
    EXPECT_EQ(loaded.Value(), 0);
    // Loading is reported by the first frame and not while building, which leaves time to attach a
    // listener after Build().
    context.Frame();
    EXPECT_EQ(loaded.Value(), 1);
    // Half a second of frames shows that the level does not start by itself. The last check of
    // this test shows that loading is reported just once.
    context.Frames(30);
    EXPECT_FALSE(level->LevelStarted());
    EXPECT_FALSE(player->IsRunning());
    level->StartGameProcess();
    EXPECT_TRUE(level->LevelStarted());
    EXPECT_EQ(started.Value(), 1);
    EXPECT_TRUE(player->IsRunning());
    EXPECT_EQ(loaded.Value(), 1);
}

TEST_F(LevelTest, PlayerFinishWinsAtOnce)
{
    context.Frame();
    level->StartGameProcess();
    EventTimes finished(player->OnFinishEvent);
    EventTimes completed(level->OnLevelCompleted);
    EventTimes losing(level->OnLevelLosing);
    // Called directly, so the player need not run the 20 m. The three seconds that follow would
    // reveal a second win or a late loss.
    player->OnFinish();
    context.RunSeconds(3.0);
    ASSERT_EQ(completed.Count(), 1u);
    // Equal times mean the win is passed on in the same frame, without the wait that a loss has.
    EXPECT_EQ(completed.First(), finished.First());
    EXPECT_EQ(losing.Count(), 0u);
}

TEST_F(LevelTest, PlayerDeathLosesOneSecondLater)
{
    context.Frame();
    level->StartGameProcess();
    context.Frames(10);
    EventTimes died(player->OnDieEvent);
    EventTimes losing(level->OnLevelLosing);
    EventTimes completed(level->OnLevelCompleted);
    player->Die();
    // Stops just short of the delay, when the loss must still be pending. The next 0.5 s brings
    // the total to 1.4 s, well past it.
    context.RunSeconds(0.9);
    EXPECT_EQ(losing.Count(), 0u);
    context.RunSeconds(0.5);
    ASSERT_EQ(losing.Count(), 1u);
    const double delay = losing.First() - died.First();
    // The lower bound forgives rounding in the summed time. The upper one allows a single frame of
    // 1/60 s, since the loss can be reported only when a frame runs.
    EXPECT_GE(delay, Level::LOSE_DELAY - 1e-9);
    EXPECT_LT(delay, Level::LOSE_DELAY + 1.0 / 60.0);
    EXPECT_EQ(completed.Count(), 0u);
}

TEST_F(LevelTest, ALevelRemovedDuringTheWaitReportsNoLoss)
{
    context.Frame();
    level->StartGameProcess();
    // The listener holds its own share of the count, so the number stays valid even though the
    // level and its event are destroyed before it is read.
    auto losses = std::make_shared<int>(0);
    level->OnLevelLosing += [losses] { ++*losses; };
    player->Die();
    context.RunSeconds(0.5);
    // Removed halfway through the wait. The 1.5 s that follow run past the moment when the loss
    // would have been reported.
    engine::Object::Destroy(&level->GetGameObject());
    context.RunSeconds(1.5);
    EXPECT_EQ(*losses, 0);
}

TEST_F(LevelTest, ProgressFollowsThePlayerFromTheStartToTheFinish)
{
    std::vector<float> reported;
    level->OnProgressUpdated += [&reported](LevelProgress progress) { reported.push_back(progress.Progress()); };
    context.Frame();
    EXPECT_FLOAT_EQ(level->CurrentProgress().Progress(), 0.0f);
    context.RunSeconds(0.5);
    EXPECT_TRUE(reported.empty()) << "nothing moves before the start";
    level->StartGameProcess();
    context.RunSeconds(2.0);
    ASSERT_FALSE(reported.empty());
    // The finish is at z = 20, so a player at z = 5 should give 0.25.
    const float expected = player->GetTransform().Position().z / 20.0f;
    EXPECT_GT(expected, 0.1f);
    // A tolerance of 0.02 is 0.4 m on this track, room for a report that lags slightly behind the
    // position.
    EXPECT_NEAR(reported.back(), expected, 0.02f);
    // Progress may stand still but must not fall back between reports.
    EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
    context.RunSeconds(6.0);
    EXPECT_FLOAT_EQ(reported.back(), 1.0f) << "past the finish the bar stays full";
}

// The steering lesson ends when steering does: at the player's death or at the finish line, not seconds later
// with the level's windows.
TEST_F(LevelTest, TheSwipeHintStopsAtThePlayersDeathAndAtTheFinishLine)
{
    const engine::Transform& canvas = Build(R"([{"name": "Canvas",
        "components": [{"type": "RectTransform"}, {"type": "Canvas"}],
        "children": [{"name": "SwipeHint", "prefab": "prefabs/ui/SwipeHint.json"}]}])")[0]->GetTransform();
    const auto* hint = canvas.Find("SwipeHint")->GetGameObject().GetComponent<UI::SwipeHint>();
    // The canvas and its hint are built once and serve both passes, so the second also shows that
    // a stopped hint can be shown again.
    for (const bool dies : {true, false}) {
        SCOPED_TRACE(dies ? "death" : "finish line");
        if (!dies) {
            // The first pass killed the player, so the second needs a new level. The old one goes
            // at once, so that two levels never run side by side, and both pointers are renewed.
            engine::Object::DestroyImmediate(&level->GetGameObject());
            level = Build(LEVEL)[0]->GetComponent<Level>();
            player = level->Player();
        }
        context.Frame();
        level->StartGameProcess();
        ASSERT_TRUE(UI::SwipeHint::Show());
        context.RunSeconds(0.5);
        ASSERT_TRUE(hint->IsShowing());
        if (dies) {
            player->Die();
            // A single frame is far less than the delay before a loss is reported, so the hint has
            // to react to the death itself.
            context.Frame();
        } else {
            // The finish is 20 m ahead; no finale stops the runner here.
            context.RunSeconds(6.0);
            ASSERT_FLOAT_EQ(level->CurrentProgress().Progress(), 1.0f);
        }
        EXPECT_FALSE(hint->IsShowing());
    }
}

TEST(LevelProgressTest, ProgressIsTheShareOfTheRange)
{
    // The range need not start at zero: 150 in 100..200 is 50 of 100, so 0.5.
    const std::tuple<float, float, float, float> cases[] = {
        {25, 0, 100, 0.25f}, {150, 100, 200, 0.5f}, {0, 0, 100, 0.0f}, {100, 0, 100, 1.0f}};
    for (const auto& [current, min, max, progress] : cases)
        EXPECT_FLOAT_EQ(LevelProgress(current, min, max).Progress(), progress)
            << current << " in " << min << ".." << max;
}

// The parameter is a row number in the test's table of endings, so each ending runs as a test of
// its own with a new level.
class LevelSoundTest : public LevelTest, public ::testing::WithParamInterface<size_t>
{
};

// The quiet loop plays from the start of the run to its end, whichever way the run ends.
TEST_P(LevelSoundTest, TheRunLoopPlaysWhileRunningAndTheEndingHasItsSound)
{
    struct Case
    {
        const char* name;
        std::function<void(Level&, Unit::PlayerUnit&)> end;
        // Null for a run that ends without a sound of its own.
        const char* sound;
    };
    const Case cases[] = {
        {"win", [](Level&, Unit::PlayerUnit& p) { p.OnFinish(); }, "win"},
        {"loss", [](Level&, Unit::PlayerUnit& p) { p.Die(); }, "lose"},
        {"restart", [](Level& l, Unit::PlayerUnit&) { engine::Object::Destroy(&l.GetGameObject()); }, nullptr},
    };
    const Case& c = cases[GetParam()];
    SCOPED_TRACE(c.name);
    context.Frame();
    // The level is loaded by now, but the loop has to wait for the run to start.
    EXPECT_FALSE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
    level->StartGameProcess();
    EXPECT_TRUE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
    c.end(*level, *player);
    // Long enough for the delayed loss to be reported, so its sound is in the trace by then.
    context.RunSeconds(3.0);
    EXPECT_FALSE(Infrastructure::SoundHandler::Instance().IsRunLoopPlaying());
    std::vector<std::string> sounds;
    for (const auto& line : context.TraceOf("sound"))
        sounds.push_back(line["name"]);
    // The level's music starts with the level, the run loop with the run.
    std::vector<std::string> expected{"music_run", "run"};
    if (c.sound)
        expected.push_back(c.sound);
    // Compares the full sequence, so a sound played twice or out of order fails too. A win gives
    // "music_run", "run", "win", while a restart gives just the first two.
    EXPECT_EQ(sounds, expected);
}

// These values must stay within the table of endings, and a new row there is not run until its
// number is added here.
INSTANTIATE_TEST_SUITE_P(Endings, LevelSoundTest, ::testing::Values(0u, 1u, 2u));

} // namespace
