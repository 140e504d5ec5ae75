/*
 * Loads level scenes next to the running one and tells the base class when the level inside is
 * ready. Awake settles which scene list is used, and both LoadLevel overloads unload the old
 * scene, choose a SceneReference and go on to StartLoading. The operation's Completed event then
 * leads to LevelLoaded, which finds the Level, subscribes to it and notifies. A failure is
 * reported through LevelStartFailure and ends that attempt.
 */
#include "game/flow/SceneBasedLevelManager.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "game/flow/LevelStartFailure.h"
#include "game/flow/Statistics.h"

namespace Infrastructure {

engine::StaticEvent<float> SceneBasedLevelManager::OnSceneChangeProgressChanged;
std::shared_ptr<engine::AsyncOperation> SceneBasedLevelManager::AsyncOperationBasedOnCurrentLevelScene;

namespace {
const std::string SCENES_CONFIG = std::string("config/") + ScenesContainer::CONFIG_NAME + ".json";
// The integer exists so that the registration runs as an initialiser; the callback releases the
// static operation, which no manager instance owns.
const int RESET_OPERATION =
    engine::StaticState::Register([] { SceneBasedLevelManager::AsyncOperationBasedOnCurrentLevelScene.reset(); });
} // namespace

void SceneBasedLevelManager::Awake()
{
    (void)RESET_OPERATION;
    // The scene's own list wins; the project's list only fills a manager whose scene names none.
    if (!_scenesContainer.IsEmpty()) {
        _scenesSource = SceneFile();
        return;
    }
    _scenesSource = SCENES_CONFIG;
    try {
        // A throw leaves the container empty, and LevelCount is then 0.
        _scenesContainer = engine::ConfigAssets::Get<ScenesContainer>();
    } catch (const std::exception& error) {
        LevelStartFailure::Report(_scenesSource, error);
    }
}

void SceneBasedLevelManager::Start()
{
    InitLevelList(LevelCount());
}

void SceneBasedLevelManager::LoadLevel()
{
    // Must come before the reset of _currentSceneReference below, which still names the scene to
    // unload.
    UnloadLevel(false);
    const int count = LevelCount();
    if (count == 0) {
        Fail("no level scene of the list is in the build");
        return;
    }
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    // A stored index outside the list (past its end, or negative) starts the list again, and the store says so.
    if (_currentLevelIndex > count - 1 || _currentLevelIndex < 0) {
        Statistics::SetCurrentLevelIndex(0);
        _currentLevelIndex = 0;
    }
    // Scenes() refills the vector behind this reference, and LevelCount() calls it too, so neither
    // may be called inside the loop below: its iterators would become invalid.
    const std::vector<SceneReference>& scenes = Scenes();
    _currentSceneReference.reset();
    if (!_scenesContainer.IsDebug()) {
        _currentSceneReference = scenes[static_cast<size_t>(_currentLevelIndex)];
    } else {
        // The first path match wins and the stored index plays no part. A debug scene outside the
        // build list is not found, because Scenes() leaves it out.
        for (const SceneReference& scene : scenes)
            if (scene.ScenePath() == _scenesContainer.DebugSceneLevel()) {
                _currentSceneReference = scene;
                break;
            }
        if (!_currentSceneReference) {
            Fail("no level scene has the debug path \"" + _scenesContainer.DebugSceneLevel() + "\"");
            return;
        }
    }
    StartLoading();
}

// Ignores debug mode and leaves both the stored index and _currentLevelIndex as they are. With
// three usable scenes, ids 0 to 2 are accepted.
void SceneBasedLevelManager::LoadLevel(int id)
{
    UnloadLevel(false);
    _currentSceneReference.reset();
    if (id < 0 || id >= LevelCount()) {
        Fail("there is no level " + std::to_string(id) + " in a list of " + std::to_string(LevelCount()));
        return;
    }
    _currentSceneReference = Scenes()[static_cast<size_t>(id)];
    StartLoading();
}

void SceneBasedLevelManager::UnloadLevel(bool)
{
    // The level scene goes away at the end of this frame; its late loss must not reach the next level.
    UnsubscribeFromCurrentLevel();
    if (!_currentSceneReference)
        return;
    engine::SceneManager::UnloadSceneAsync(_currentSceneReference->BuildIndex());
}

// Needs _currentSceneReference to be set, since it is dereferenced unchecked; both callers see to
// that.
void SceneBasedLevelManager::StartLoading()
{
    std::shared_ptr<engine::AsyncOperation> operation;
    try {
        operation =
            engine::SceneManager::LoadSceneAsync(_currentSceneReference->BuildIndex(), engine::LoadSceneMode::Additive);
    } catch (const std::exception& error) {
        LevelStartFailure::Report(_scenesSource, error);
        return;
    }
    AsyncOperationBasedOnCurrentLevelScene = operation;
    StartCoroutine(ReportProgress(operation));
    operation->Completed += engine::Bind(this, &SceneBasedLevelManager::InitializeLevelAfterSceneLoad);
}

// The pointer is taken by value, so the coroutine keeps its operation alive even after a newer
// load replaces the static one.
engine::Routine SceneBasedLevelManager::ReportProgress(std::shared_ptr<engine::AsyncOperation> operation)
{
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        if (!OnSceneChangeProgressChanged.Empty())
            OnSceneChangeProgressChanged.Invoke(operation->Progress());
        // Tested after the report, so listeners also get the progress of the frame in which the
        // load is found done.
        if (operation->IsDone())
            co_return;
    }
}

void SceneBasedLevelManager::InitializeLevelAfterSceneLoad(engine::AsyncOperation& operation)
{
    operation.Completed -= engine::Bind(this, &SceneBasedLevelManager::InitializeLevelAfterSceneLoad);
    LevelLoaded();
}

void SceneBasedLevelManager::LevelLoaded()
{
    _currentLevel.Reset(engine::FindObjectOfType<Level>());
    if (!_currentLevel) {
        engine::Log::Error("Не найден компонент Level на подгружаемой сцене.");
        const std::string scene = _currentSceneReference ? _currentSceneReference->ScenePath() : "the level scene";
        LevelStartFailure::Report(scene + ": the level scene holds no active Level");
        return;
    }
    // Subscribing first means the manager already listens to the level when listeners of the
    // notification act on it.
    SubscribeToCurrentLevel();
    NotifyOnLevelLoaded();
}

void SceneBasedLevelManager::Fail(const std::string& reason) const
{
    // The source is empty until Awake has run; a failure before that names the project's config
    // file.
    LevelStartFailure::Report((_scenesSource.empty() ? SCENES_CONFIG : _scenesSource) + ": " + reason);
}

} // namespace Infrastructure
