/*
 * Runs the game scene with levels that are scenes of their own, and follows one from loading
 * through win, loss and restart. The fixture edits the scene's JSON in memory so that its
 * controller picks the scene manager, builds it, then steps frames by hand because a level scene
 * arrives some frames after it is asked for. The stored CurrentLevelNumber and the ScenesContainer
 * config decide which level loads, so tests set both before starting the game. A second fixture
 * swaps the asset root for a temporary project to see what happens when a level scene holds no
 * Level.
 */
#include "support/FlowTestScene.h"
#include "support/TestPaths.h"

#include "engine/assets/Assets.h"
#include "engine/assets/ConfigAssets.h"
#include "engine/assets/PrefabLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/platform/Prefs.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/LevelStartFailure.h"
#include "game/flow/SceneBasedLevelManager.h"
#include "game/flow/SceneUI.h"
#include "game/units/PlayerUnit.h"

#include <filesystem>
#include <fstream>

using namespace flow_test;
using Infrastructure::Level;
using Infrastructure::LevelManagerBaseType;
using Infrastructure::SceneBasedLevelManager;
using Infrastructure::SceneReference;
using Infrastructure::ScenesContainer;

namespace {

// Build index of the first level scene; index 1 is the game scene, so LoadedLevelScenes also uses
// this value as the lower bound for level scenes.
constexpr int FIRST_LEVEL_SCENE = 2;
constexpr int SECOND_LEVEL_SCENE = 3;
// Pressed on both the victory and the losing window, so it must lie on the button of each.
constexpr glm::vec2 RESULT_BUTTON{540.0f, 360.0f};

constexpr const char* GAME_SCENE = "scenes/Game.json";

// The shipped game scene with its level manager's _baseType switched to the project's two level scenes.
class SceneBasedLevelManagerTest : public FlowTest
{
protected:
    // Subscribes before any scene is built, so the first progress value of the first load is
    // recorded too.
    SceneBasedLevelManagerTest()
    {
        SceneBasedLevelManager::OnSceneChangeProgressChanged += [this](float value) { progress.push_back(value); };
    }

    // Applies to each test of this fixture: an error logged along the way fails a test whose own
    // checks passed.
    void TearDown() override { ExpectNoErrors(); }

    // Replaces every loaded scene by the game scene, as a single load of build index 1 does.
    void LoadGameScene()
    {
        // Tests with a table start the game several times; without unloading, FindObjectOfType
        // could return the controller or window of an earlier pass.
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            context.Runtime().UnloadScene(*scene);
        // The change is made to the parsed document only; the shipped file keeps its own base
        // type.
        engine::Json document = engine::Assets::ReadJson(GAME_SCENE);
        // Only the entries of the top-level objects array are searched, so the controller must be
        // on one of those. Entries without components are passed over.
        for (engine::Json& object : document["objects"])
            if (object.contains("components"))
                for (engine::Json& component : object["components"])
                    if (component["type"] == "LevelManagerController")
                        component["_baseType"] = "Scenes";
        engine::Scene& scene = context.Runtime().CreateScene("Game", 1, GAME_SCENE);
        context.Runtime().SetActiveScene(scene);
        engine::PrefabLoader::BuildScene(document, GAME_SCENE, scene);
    }

    // Looks up the controller and UI as soon as the scene is built, then runs three frames so that
    // the level scene can finish loading. A single frame is not enough, as the early tap test
    // shows.
    void StartGame()
    {
        LoadGameScene();
        controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
        ui = engine::FindObjectOfType<UI::SceneUI>();
        context.Frames(3);
    }

    // Works only once a test has set controller; the manager comes from the controller rather than
    // from a search.
    SceneBasedLevelManager& Manager() const { return *controller->GetSceneBasedLevelManager(); }
    Level* CurrentLevel() const { return Manager().CurrentLevel(); }
    // Dereferences the current level, so it may be called only after a level has loaded.
    int LevelScene() const { return CurrentLevel()->GetGameObject().GetScene()->BuildIndex(); }
    // The game scene has index 1 and is left out. A result of 2 after a level change would mean
    // the previous level's scene was not unloaded.
    int LoadedLevelScenes() const
    {
        int count = 0;
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            count += scene->BuildIndex() >= FIRST_LEVEL_SCENE ? 1 : 0;
        return count;
    }

    // Both pointers belong to the scene built last; another LoadGameScene unloads that scene, and
    // they must be looked up again.
    Infrastructure::LevelManagerController* controller = nullptr;
    UI::SceneUI* ui = nullptr;
    // Grows over the whole test, so a test that starts the game more than once sees the values of
    // all its loads.
    std::vector<float> progress;
};

TEST_F(SceneBasedLevelManagerTest, TheScenesBaseTypeSwitchesTheControllerToTheSceneManager)
{
    StartGame();
    EXPECT_EQ(Infrastructure::LevelManagerController::BaseType, LevelManagerBaseType::Scenes);
    EXPECT_EQ(controller->Current(), controller->GetSceneBasedLevelManager());
    // Checks both the controller's getter and the object itself, so a template manager that was
    // added but not reported would also fail.
    EXPECT_EQ(controller->GetTemplateLevelManager(), nullptr);
    EXPECT_EQ(controller->GetComponent<Infrastructure::TemplateLevelManager>(), nullptr);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(LevelScene(), FIRST_LEVEL_SCENE);
    EXPECT_EQ(ui->GetGameWindow().CurrentLevelText().Text(), "LEVEL 1");
    EXPECT_TRUE(ui->GetGameWindow().IsShown());
    // Exactly two reports are expected for one load, 0 at its start and 1 at its end.
    EXPECT_EQ(progress, (std::vector<float>{0.0f, 1.0f}));
}

TEST_F(SceneBasedLevelManagerTest, TheLevelIsAnnouncedWhenItsSceneLoadsBeforeItsFirstFrame)
{
    std::vector<std::string> order;
    LoadGameScene();
    controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    // The level's own event is subscribed inside the manager's callback, the first moment the
    // level is known. Had the level announced itself earlier, "level" would be missing from the
    // order.
    controller->Current()->OnLevelLoaded += [&] {
        order.push_back("manager");
        CurrentLevel()->OnLevelLoaded += [&] { order.push_back("level"); };
    };
    context.Frames(3);
    EXPECT_EQ(order, (std::vector<std::string>{"manager", "level"}));
}

TEST_F(SceneBasedLevelManagerTest, ATapBeforeTheLevelHasLoadedDoesNothing)
{
    // Does not use StartGame, whose three frames would already have loaded the level.
    LoadGameScene();
    controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    engine::Input::QueuePointer(engine::PointerPhase::Down, {540.0f, 1100.0f});
    context.Frame();
    EXPECT_EQ(CurrentLevel(), nullptr) << "the level scene is still loading";
    // The press came before the level existed and the release comes while it is being loaded; the
    // checks below make sure that this pair does not start the level afterwards.
    engine::Input::QueuePointer(engine::PointerPhase::Up, {540.0f, 1100.0f});
    context.Frames(3);
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_FALSE(CurrentLevel()->LevelStarted());
    EXPECT_TRUE(engine::FindObjectOfType<UI::SceneUI>()->GetGameWindow().GetActionToPlay().IsWaiting());
}

TEST_F(SceneBasedLevelManagerTest, WinningUnloadsTheSceneAndContinueLoadsTheNext)
{
    StartGame();
    // A Ref turns false once its object is destroyed, which lets the test ask about the level
    // after its scene is gone; a raw pointer could not tell.
    engine::Ref<Level> first(CurrentLevel());
    Tap({540.0f, 1100.0f});
    CurrentLevel()->Player()->OnFinish();
    context.RunSeconds(3.5);
    ASSERT_TRUE(ui->GetVictoryWindow().IsShown());
    // The index moves from 0 to 1 before Continue is pressed, while the window still names the
    // level just won.
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 1);
    EXPECT_EQ(ui->GetVictoryWindow().CompletedLevelNumberText().Text(), "LEVEL 1 COMPLETED");
    Tap(RESULT_BUTTON);
    context.Frames(2);
    EXPECT_FALSE(first) << "the won level's scene is unloaded";
    ASSERT_NE(CurrentLevel(), nullptr);
    EXPECT_EQ(LevelScene(), SECOND_LEVEL_SCENE);
    EXPECT_EQ(LoadedLevelScenes(), 1);
    EXPECT_EQ(ui->GetGameWindow().CurrentLevelText().Text(), "LEVEL 2");
}

TEST_F(SceneBasedLevelManagerTest, RestartAfterALossReloadsTheSameScene)
{
    // Index 1 in the list is build index 3, so a restart that fell back to the first level would
    // be noticed.
    engine::Prefs::SetInt("CurrentLevelNumber", 1);
    StartGame();
    engine::Ref<Level> lost(CurrentLevel());
    Tap({540.0f, 1100.0f});
    CurrentLevel()->Player()->Die();
    context.RunSeconds(1.5);
    ASSERT_TRUE(ui->GetLosingWindow().IsShown());
    Tap(RESULT_BUTTON);
    context.Frames(2);
    // The scene index is the same before and after, so only the dead reference shows that the
    // level was really loaded anew.
    EXPECT_FALSE(lost);
    EXPECT_EQ(LevelScene(), SECOND_LEVEL_SCENE);
    EXPECT_EQ(LoadedLevelScenes(), 1);
    EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 1);
}

TEST_F(SceneBasedLevelManagerTest, AStoredIndexOutsideTheListStartsTheListAgain)
{
    // The project has two level scenes, so 0 and 1 are valid and 2 is the first index past the
    // end. Each value here leads to the first scene, and the store is rewritten to 0.
    for (const int stored : {12, 2, -1, -3, 999999}) {
        SCOPED_TRACE(stored);
        engine::Prefs::SetInt("CurrentLevelNumber", stored);
        StartGame();
        ASSERT_NE(CurrentLevel(), nullptr);
        EXPECT_EQ(LevelScene(), FIRST_LEVEL_SCENE);
        EXPECT_TRUE(ui->GetGameWindow().IsShown());
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), 0);
    }
}

TEST_F(SceneBasedLevelManagerTest, ScenesOutsideTheBuildDoNotCountAsLevels)
{
    // One row of the table: storedIndex counts only scenes that are in the build, and scene is the
    // build index expected to load.
    struct Case
    {
        const char* name;
        int storedIndex;
        bool debug;
        int scene;
    };
    const Case cases[] = {
        {"index 1 skips the unbuilt entry", 1, false, SECOND_LEVEL_SCENE},
        {"index 0", 0, false, FIRST_LEVEL_SCENE},
        {"the debug path wins over the index", 0, true, SECOND_LEVEL_SCENE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScenesContainer container;
        // With the unbuilt entry dropped the list is Level1, Level2. Stored index 1 therefore
        // means Level2, build index 3, not the second entry written here.
        container.SetAllScenes({{"scenes/levels/Level1.json", "Level1", FIRST_LEVEL_SCENE},
                                {"scenes/levels/Unbuilt.json", "Unbuilt", SceneReference::NOT_IN_BUILD},
                                {"scenes/levels/Level2.json", "Level2", SECOND_LEVEL_SCENE}});
        container.SetDebug(c.debug, "scenes/levels/Level2.json");
        // Must come before StartGame, since the manager takes its scenes from this config.
        engine::ConfigAssets::Set(container);
        engine::Prefs::SetInt("CurrentLevelNumber", c.storedIndex);
        StartGame();
        EXPECT_EQ(Manager().Scenes().size(), 2u);
        EXPECT_EQ(LevelScene(), c.scene);
        // The stored index is valid in each row, so loading leaves it alone, even when the debug
        // path chooses another scene.
        EXPECT_EQ(engine::Prefs::GetInt("CurrentLevelNumber", -1), c.storedIndex);
    }
}

// A project of its own in a temporary folder: one level scene that has no Level in it.
class SceneWithoutLevelTest : public FlowTest
{
protected:
    // The process id in the folder name keeps test processes running side by side out of each
    // other's files.
    SceneWithoutLevelTest()
        : root(std::filesystem::temp_directory_path() / ("flow-no-level-" + std::to_string(::getpid())))
    {
        std::filesystem::create_directories(root / "scenes");
        // The same empty scene is listed three times so that build index 2, used by the test
        // below, exists.
        Write("build.json", R"({"scenes": ["scenes/Empty.json", "scenes/Empty.json", "scenes/Empty.json"]})");
        Write("scenes/Empty.json", R"({"name": "Empty", "objects": [{"name": "Scenery"}]})");
        // The root must change first, because the build list is read again from the current root.
        engine::Assets::SetRoot(root);
        engine::SceneManager::ReloadBuildList();
    }
    // Puts the shipped assets and build list back before deleting the folder, so later tests in
    // this process do not read from a missing root.
    ~SceneWithoutLevelTest() override
    {
        engine::Assets::SetRoot(TOBBLE_TEST_ASSETS);
        engine::SceneManager::ReloadBuildList();
        std::filesystem::remove_all(root);
    }
    // The folder must already exist. The temporary stream closes at the end of the statement, so
    // the text is on disk before anything reads it.
    void Write(const std::string& path, const std::string& text) { std::ofstream(root / path) << text; }

    std::filesystem::path root;
};

TEST_F(SceneWithoutLevelTest, LogsTheMissingLevelAnnouncesNothingAndReportsTheScene)
{
    std::vector<std::string> failures;
    Infrastructure::LevelStartFailure::OnLevelStartFailed +=
        [&](const std::string& reason) { failures.push_back(reason); };
    ScenesContainer container;
    container.SetAllScenes({{"scenes/Empty.json", "Empty", 2}});
    engine::ConfigAssets::Set(container);
    // The manager stands alone here, without the game scene or its controller, so the test calls
    // LoadLevel itself.
    auto& manager = engine::GameObject::Create("LevelManager").AddComponent<SceneBasedLevelManager>();
    EventCounter loaded(manager.OnLevelLoaded);
    context.Frame();
    manager.LoadLevel();
    context.Frames(3);
    // Compared with the logged text as it stands; rewording the message in the manager means
    // changing it here too.
    EXPECT_TRUE(context.LogContains("Не найден компонент Level на подгружаемой сцене."));
    EXPECT_EQ(loaded.Value(), 0);
    EXPECT_EQ(manager.CurrentLevel(), nullptr);
    EXPECT_EQ(failures, (std::vector<std::string>{"scenes/Empty.json: the level scene holds no active Level"}));
}

} // namespace
