#include "support/FlowTestScene.h"
#include "support/TestPaths.h"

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

using namespace flow_test;
using Infrastructure::Level;

namespace {

// Screen points of the game scene's controls on the 1080 x 1920 screen.
constexpr glm::vec2 ANYWHERE{540.0f, 1100.0f};
constexpr glm::vec2 RESULT_BUTTON{540.0f, 360.0f};
constexpr glm::vec2 RESTART_IN_GAME{110.0f, 1810.0f};
constexpr glm::vec2 SETTINGS_IN_GAME{970.0f, 1810.0f};

// The game scene as it ships, with the level templates of the project.
class GameLoopTest : public FlowTest
{
protected:
    GameLoopTest()
    {
        engine::SceneManager::LoadSceneNow(1);
        context.Frames(2);
        ui = engine::FindObjectOfType<UI::SceneUI>();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    }

    Level* CurrentLevel() const { return controller->Current()->CurrentLevel(); }
    Unit::PlayerUnit& Player() const { return *CurrentLevel()->Player(); }
    std::string LevelName() const { return CurrentLevel()->GetGameObject().Name(); }
    bool Shown(const UI::CanvasBasedWindow& window) const
    {
        return window.IsShown() && window.GetComponent<engine::Canvas>()->IsEnabled();
    }
    std::string LevelText() const { return ui->GetGameWindow().CurrentLevelText().Text(); }

    // Taps to play and then drags as the first level's careful path does (the script kept beside the end-to-end
    // tests, whose frames count from the program's start: its tap to play is pressed on frame 30).
    void StartCarefulRun()
    {
        std::ifstream file(std::filesystem::path(TOBBLE_TEST_ASSETS).parent_path() / "tests/e2e/paths/Level1.txt");
        for (std::string line; std::getline(file, line);) {
            std::istringstream fields(line);
            ScriptEvent event;
            std::string phase;
            if (line.starts_with("#") || !(fields >> event.frame >> phase >> event.position.x >> event.position.y))
                continue;
            event.phase = phase == "down" ? engine::PointerPhase::Down
                          : phase == "up" ? engine::PointerPhase::Up
                                          : engine::PointerPhase::Move;
            _script.push_back(event);
        }
        ASSERT_FALSE(_script.empty());
        for (_scriptFrame = 30; _scriptFrame <= 32;)
            Step();
        ASSERT_TRUE(CurrentLevel()->LevelStarted());
    }

    // One frame, with the scripted pointer events due in it.
    void Step()
    {
        for (const ScriptEvent& event : _script)
            if (event.frame == _scriptFrame)
                engine::Input::QueuePointer(event.phase, event.position * _scriptScale);
        ++_scriptFrame;
        context.Frame();
    }

    void RunFor(double seconds)
    {
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;)
            Step();
    }

    float FinishDistance() const { return CurrentLevel()->GetTransform().Find("Finisher/FinishPoint")->Position().z; }

    // Runs until the level is won, at most `seconds`.
    bool RunToVictory(double seconds)
    {
        for (double end = engine::Time::CurrentTime() + seconds; engine::Time::CurrentTime() < end;) {
            Step();
            if (ui->GetVictoryWindow().IsShown())
                return true;
        }
        return false;
    }

    engine::CameraBrain& Brain() const { return *engine::FindObjectOfType<engine::CameraBrain>(); }
    std::string LiveShot() const
    {
        const engine::VirtualCamera* live = Brain().LiveCamera();
        return live ? live->GetGameObject().Name() : "";
    }
    // Whether the player's feet, middle and head all land on the screen in front of the game's camera.
    bool PlayerOnScreen() const
    {
        const engine::Camera& camera = *Brain().GetComponent<engine::Camera>();
        for (float height : {0.0f, 0.9f, 1.8f}) {
            const glm::vec3 screen =
                camera.WorldToScreenPoint(Player().GetTransform().Position() + glm::vec3(0, height, 0));
            if (screen.z <= camera.NearClipPlane() || screen.x < 0.0f || screen.y < 0.0f ||
                screen.x > static_cast<float>(engine::Screen::Width()) ||
                screen.y > static_cast<float>(engine::Screen::Height()))
                return false;
        }
        return true;
    }

    void TearDown() override { ExpectNoErrors(); }

    struct ScriptEvent
    {
        int frame = 0;
        engine::PointerPhase phase = engine::PointerPhase::Move;
        glm::vec2 position{0.0f};
    };
    std::vector<ScriptEvent> _script;
    int _scriptFrame = 0;
    // The script's points were taken on the 1080 x 1920 screen; another screen stretches them to its own size.
    glm::vec2 _scriptScale{1.0f};

    UI::SceneUI* ui = nullptr;
    Infrastructure::LevelManagerController* controller = nullptr;
};

TEST_F(GameLoopTest, FreshInstallStartsTheFirstLevelAndWaitsForTheTap)
{
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(LevelName(), "Level1");
    EXPECT_EQ(LevelText(), "LEVEL 1");
    EXPECT_TRUE(Shown(ui->GetGameWindow()));
    EXPECT_FALSE(Shown(ui->GetVictoryWindow()));
    EXPECT_FALSE(Shown(ui->GetLosingWindow()));
    EXPECT_TRUE(ui->GetGameWindow().GetActionToPlay().IsWaiting());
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
    EXPECT_NEAR(fill, Player().GetTransform().Position().z / FinishDistance(), 0.02f)
        << "the bar follows the run to the finish point";
    ASSERT_TRUE(RunToVictory(60.0));
    EXPECT_EQ(engine::Prefs::GetInt("Level", -1), 2);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 1);
    EXPECT_FALSE(Shown(ui->GetGameWindow()));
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
    EXPECT_FALSE(engine::Prefs::HasKey("Level"));
    EXPECT_FALSE(engine::Prefs::HasKey("CurrentLevelNumber"));
    EXPECT_FALSE(engine::Prefs::HasKey("AllLevelsCompleted"));

    const Level* lostLevel = CurrentLevel();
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
    for (int frame = 0; frame < 60 * 60 && LiveShot() != "FinalCamera"; ++frame)
        Step();
    ASSERT_EQ(LiveShot(), "FinalCamera");
    ASSERT_TRUE(Brain().IsBlending());
    int frames = 0;
    for (; Brain().IsBlending(); ++frames) {
        ASSERT_TRUE(PlayerOnScreen()) << "frame " << frames << " of the blend";
        context.Frame();
    }
    EXPECT_GE(frames, 100) << "the assets blend to the final shot";
    EXPECT_TRUE(PlayerOnScreen());
}

TEST_F(GameLoopTest, TheFirstFrameAfterARestartShowsThePlayerAtTheStartAndAnEmptyBar)
{
    const glm::vec3 start = Player().GetTransform().Position();
    StartCarefulRun();
    RunFor(8.0);
    ASSERT_GT(ui->GetGameWindow().ProgressImage().FillAmount(), 0.2f);
    const Level* first = CurrentLevel();

    Tap(RESTART_IN_GAME); // the release frame rebuilds the level and draws it
    ASSERT_NE(CurrentLevel(), first);
    EXPECT_EQ(engine::FindObjectsOfType<Level>().size(), 1u);
    EXPECT_NEAR(glm::distance(Player().GetTransform().Position(), start), 0.0f, 1e-4f);
    EXPECT_FLOAT_EQ(ui->GetGameWindow().ProgressImage().FillAmount(), 0.0f);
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
    engine::Prefs::SetInt("CurrentLevelNumber", 1);
    engine::SceneManager::LoadSceneNow(1);
    context.Frames(2);
    ui = engine::FindObjectOfType<UI::SceneUI>();
    controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    EXPECT_EQ(LevelName(), "Level2");
    EXPECT_EQ(LevelText(), "LEVEL 2");
}

// The shipped game scene launched over a stored level index that is out of the list.
// Each advertising format, drawn at its own shape (the video path lays the interface out for wide screens).
struct AdFormat
{
    const char* name;
    int width;
    int height;
};

class FormatFramingTest : public GameLoopTest, public ::testing::WithParamInterface<AdFormat>
{
protected:
    FormatFramingTest()
    {
        engine::Canvas::SetWideScreenLayout(true);
        engine::Screen::SetSize(GetParam().width, GetParam().height);
        _scriptScale = glm::vec2(GetParam().width / 1080.0f, GetParam().height / 1920.0f);
        // Built again at this screen's size: the steering reads the screen's width when it wakes.
        engine::SceneManager::LoadSceneNow(1);
        context.Frames(2);
        ui = engine::FindObjectOfType<UI::SceneUI>();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    }
    ~FormatFramingTest() override { engine::Canvas::SetWideScreenLayout(false); }
};

// The runner's feet, middle and head project inside the picture on every frame of the first level, through the
// blend to the final shot and the finale, in every format.
TEST_P(FormatFramingTest, TheRunnerStaysInThePictureFromTheTapToTheVictory)
{
    ASSERT_TRUE(PlayerOnScreen()) << "before the tap";
    StartCarefulRun();
    bool finalShot = false;
    int frame = 0;
    for (; frame < 60 * 60 && !ui->GetVictoryWindow().IsShown(); ++frame) {
        Step();
        finalShot = finalShot || LiveShot() == "FinalCamera";
        ASSERT_TRUE(PlayerOnScreen()) << "frame " << frame << " of the run, shot " << LiveShot();
    }
    EXPECT_TRUE(ui->GetVictoryWindow().IsShown()) << "the careful path wins in this format too";
    EXPECT_TRUE(finalShot);
}

INSTANTIATE_TEST_SUITE_P(Formats, FormatFramingTest,
                         ::testing::Values(AdFormat{"Portrait9x16", 1080, 1920}, AdFormat{"Square1x1", 1080, 1080},
                                           AdFormat{"Landscape16x9", 1920, 1080}, AdFormat{"Vertical4x5", 1080, 1350}),
                         [](const ::testing::TestParamInfo<AdFormat>& info) { return std::string(info.param.name); });

class StoredIndexLaunchTest : public FlowTest
{
protected:
    void TearDown() override { ExpectNoErrors(); }
};

TEST_F(StoredIndexLaunchTest, AnIndexOutsideTheListStartsThePlayableLastLevel)
{
    for (const int stored : {-1, -3, 999999}) {
        SCOPED_TRACE(stored);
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
