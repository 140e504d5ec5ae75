/*
 * Runs the shipped game scene through its loop: launch, tap to play, victory or death, restart,
 * and the resulting stored progress. GameLoopTest loads the scene in its constructor, so its tests
 * begin with a level already waiting, while StoredIndexLaunchTest loads it itself because the
 * stored index must be in place first. Careful runs advance through Step and its callers, which
 * feed the scripted drags; plain context frames leave the script standing still. Pointers to a
 * replaced level serve to compare identity and are not read afterwards.
 */
#include "GameLoopScene.h"

#include "engine/assets/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Screen.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraBrain.h"
#include "engine/ui/Canvas.h"
#include "game/flow/Level.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/SceneUI.h"
#include "game/flow/TemplateLevelManager.h"
#include "game/units/PlayerUnit.h"

#include <filesystem>
#include <fstream>
#include <sstream>

using namespace game_loop_test;

namespace {

TEST_F(GameLoopTest, FreshInstallStartsTheFirstLevelAndWaitsForTheTap)
{
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(LevelName(), "Level1");
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_TRUE(Shown(ui->GetGameWindow()));
    EXPECT_FALSE(Shown(ui->GetVictoryWindow()));
    EXPECT_FALSE(Shown(ui->GetLosingWindow()));
    EXPECT_TRUE(ui->GetGameWindow().GetActionToPlay().IsWaiting());
    // A second without input shows that the level waits for the tap and does not start on a timer.
    context.RunSeconds(1.0);
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
    Tap(ANYWHERE);
    EXPECT_TRUE(CurrentLevel()->LevelStarted());
    EXPECT_TRUE(Player().IsRunning());
    EXPECT_FALSE(ui->GetGameWindow().GetActionToPlay().IsWaiting());
}

TEST_F(GameLoopTest, WinningAdvancesTheStoreAndContinueBuildsTheNextLevel)
{
    StartCarefulRun();
    RunFor(8.0);
    const float fill = ui->GetGameWindow().ProgressImage().FillAmount();
    // The bar is compared with plain z over the finish point's z, which matches a progress
    // measured from the start as long as the run begins near z 0.
    EXPECT_NEAR(fill, Player().GetTransform().Position().z / FinishDistance(), 0.02f)
        << "the bar follows the run to the finish point";
    ASSERT_TRUE(RunToVictory(60.0));
    // The two keys count differently: "Level" is the number shown to the player, from 1, and
    // "CurrentLevelNumber" is the index into the level list, from 0. Both already point at Level2
    // here, before the continue button is pressed.
    EXPECT_EQ(engine::Prefs::GetInt("Level", -1), 2);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 1);
    EXPECT_FALSE(Shown(ui->GetGameWindow()));
    // RunToVictory returns on the first frame the window reports itself shown. Shown also asks for
    // an enabled canvas, so that check and the button press come a second later.
    context.RunSeconds(1.0);
    EXPECT_TRUE(Shown(ui->GetVictoryWindow()));
    EXPECT_EQ(ui->GetVictoryWindow().CompletedLevelNumberText().Text(), "LEVEL 1 COMPLETED");
    const Level* won = CurrentLevel();
    Tap(RESULT_BUTTON);
    context.Frames(2);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_NE(CurrentLevel(), won);
    EXPECT_EQ(LevelName(), "Level2");
    EXPECT_EQ(LevelText(), "LEVEL 2");
    EXPECT_TRUE(Shown(ui->GetGameWindow()));
    EXPECT_FALSE(Shown(ui->GetVictoryWindow()));
    EXPECT_EQ(engine::FindObjectsOfType<Level>().size(), 1u) << "the won level is gone";
}

TEST_F(GameLoopTest, DeathShowsTheLosingWindowOneSecondLaterAndRestartRebuildsTheSameLevel)
{
    Tap(ANYWHERE);
    context.RunSeconds(1.0);
    // Subscribed before Die, so the recorded time can be measured against `death`. The checks at
    // 0.9 s and 1.1 s bracket the one-second delay.
    EventTimes lost(controller->Current()->OnLevelNotPassed);
    const double death = engine::Time::CurrentTime();
    Player().Die();
    context.RunSeconds(0.9);
    EXPECT_FALSE(ui->GetLosingWindow().IsShown());
    EXPECT_TRUE(Shown(ui->GetGameWindow()));
    context.RunSeconds(0.2);
    ASSERT_EQ(lost.Count(), 1u);
    EXPECT_NEAR(lost.First() - death, 1.0, 1.0 / 60.0 + 1e-9);
    EXPECT_TRUE(Shown(ui->GetLosingWindow()));
    EXPECT_FALSE(Shown(ui->GetGameWindow()));
    // The store was fresh and a loss writes no progress, so the restart finds the same level
    // again.
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLevelNumber"));
    EXPECT_FALSE(engine::Prefs::HasKey("AllLevelsCompleted"));

    const Level* lostLevel = CurrentLevel();
    // The window came up about 0.1 s ago; this brings it to roughly 0.6 s, the time GameWindowTest
    // gives the restart button to reach full size.
    context.RunSeconds(0.5);
    Tap(RESULT_BUTTON);
    context.Frames(2);
    EXPECT_NE(CurrentLevel(), lostLevel);
    EXPECT_EQ(LevelName(), "Level1");
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_TRUE(Shown(ui->GetGameWindow()));
    EXPECT_FALSE(Shown(ui->GetLosingWindow()));
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
}

TEST_F(GameLoopTest, RestartDuringPlayWorksOnlyOnceTheLevelHasStarted)
{
    const Level* first = CurrentLevel();
    context.RunSeconds(0.6); // the buttons have popped in
    for (const glm::vec2 button : {RESTART_IN_GAME, SETTINGS_IN_GAME}) {
        Tap(button);
        // Three frames are more than a restart needs to show, as the rebuilt level is found after
        // two frames further down.
        context.Frames(3);
        EXPECT_EQ(CurrentLevel(), first) << "before the first tap the restart button does nothing";
        EXPECT_FALSE(first->LevelStarted()) << "a press on a button is not the tap to play";
    }

    Tap(ANYWHERE);
    ASSERT_TRUE(first->LevelStarted());
    context.RunSeconds(0.5);
    Tap(RESTART_IN_GAME);
    context.Frames(2);
    EXPECT_NE(CurrentLevel(), first);
    EXPECT_EQ(LevelName(), "Level1");
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLevelNumber"));
}

TEST_F(GameLoopTest, TheBlendToTheFinalShotKeepsThePlayerInView)
{
    StartCarefulRun();
    // Step keeps the scripted drags coming, so the player follows the careful path up to the
    // finish. The cap is one minute at 60 frames a second.
    for (int frame = 0; frame < 60 * 60 && LiveShot() != "FinalCamera"; ++frame)
        Step();
    ASSERT_EQ(LiveShot(), "FinalCamera");
    ASSERT_TRUE(Brain().IsBlending());
    int frames = 0;
    for (; Brain().IsBlending(); ++frames) {
        // Checked before each frame is run, so the frame that starts the blend counts too; the
        // check after the loop covers the settled shot.
        ASSERT_TRUE(PlayerOnScreen()) << "frame " << frames << " of the blend";
        context.Frame();
    }
    // With a cut or a very short blend the loop would have tested almost nothing, so its length is
    // checked as well.
    EXPECT_GE(frames, 100) << "the assets blend to the final shot";
    EXPECT_TRUE(PlayerOnScreen());
}

TEST_F(GameLoopTest, TheFirstFrameAfterARestartShowsThePlayerAtTheStartAndAnEmptyBar)
{
    // Taken from the first level before it moves, to compare with where the rebuilt level puts its
    // own player.
    const glm::vec3 start = Player().GetTransform().Position();
    StartCarefulRun();
    RunFor(8.0);
    // The bar has to be visibly filled first, or finding it empty after the restart would prove
    // nothing.
    ASSERT_GT(ui->GetGameWindow().ProgressImage().FillAmount(), 0.2f);
    const Level* first = CurrentLevel();

    Tap(RESTART_IN_GAME); // the release frame rebuilds the level and draws it
    ASSERT_NE(CurrentLevel(), first);
    EXPECT_EQ(engine::FindObjectsOfType<Level>().size(), 1u);
    EXPECT_NEAR(glm::distance(Player().GetTransform().Position(), start), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ui->GetGameWindow().ProgressImage().FillAmount(), 0.0f);
    // LiveShot gives an empty name when no camera is live, so this assertion also guards the
    // dereference on the next line. The name cannot tell the old level's shot from the new one's,
    // hence the check of the owning level.
    ASSERT_EQ(LiveShot(), "PlayerCamera");
    EXPECT_EQ(Brain().LiveCamera()->GetComponentInParent<Level>(), CurrentLevel());
    EXPECT_FALSE(Brain().IsBlending()) << "the new level opens on its own shot";
    EXPECT_TRUE(PlayerOnScreen());

    context.Frames(30);
    EXPECT_FLOAT_EQ(ui->GetGameWindow().ProgressImage().FillAmount(), 0.0f) << "nothing refills the bar";
    EXPECT_TRUE(PlayerOnScreen());
}

TEST_F(GameLoopTest, StoredProgressPicksTheLevelAtLaunch)
{
    // A second game scene in the same store: quitting at the victory window resumes at the next level.
    engine::Prefs::SetInt("Level", 2);
    // The index picks the template and "Level" feeds the label, so both are set to describe the
    // same level.
    engine::Prefs::SetInt("CurrentLevelNumber", 1);
    engine::SceneManager::LoadSceneNow(1);
    context.Frames(2);
    // The fixture's pointers belong to the scene its constructor loaded. They are fetched again
    // because LevelName and LevelText go through them.
    ui = engine::FindObjectOfType<UI::SceneUI>();
    controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    EXPECT_EQ(LevelName(), "Level2");
    EXPECT_EQ(LevelText(), "LEVEL 2");
}

// The shipped game scene launched over a stored level index that is out of the list.
class StoredIndexLaunchTest : public FlowTest
{
protected:
    void TearDown() override { ExpectNoErrors(); }
};

TEST_F(StoredIndexLaunchTest, AnIndexOutsideTheListStartsThePlayableLastLevel)
{
    // Just below the list, further below it, and far past its end: all three must land on the last
    // level.
    for (const int stored : {-1, -3, 999999}) {
        SCOPED_TRACE(stored);
        // Written before the load, since the level is chosen while the scene starts.
        engine::Prefs::SetInt("CurrentLevelNumber", stored);
        engine::SceneManager::LoadSceneNow(1);
        context.Frames(2);
        auto* controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
        auto* ui = engine::FindObjectOfType<UI::SceneUI>();
        Level* level = controller->Current()->CurrentLevel();
        ASSERT_NE(level, nullptr);
        ASSERT_NE(controller->GetTemplateLevelManager(), nullptr);
        EXPECT_EQ(level->GetGameObject().Name(),
                  controller->GetTemplateLevelManager()->Levels().back()->GetGameObject().Name());
        // A story level opens with a short scene before its game window returns.
        for (int frame = 0; frame < 60 * 8 && !ui->GetGameWindow().IsShown(); ++frame)
            context.Frame();
        EXPECT_TRUE(ui->GetGameWindow().IsShown());
        Tap(ANYWHERE);
        EXPECT_TRUE(level->LevelStarted());
        EXPECT_TRUE(level->Player()->IsRunning());
    }
}

} // namespace
