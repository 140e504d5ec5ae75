#include "game/flow/SceneBasedLevelManager.h"

#include "engine/assets/ConfigAssets.h"
#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "game/flow/Statistics.h"

#include <stdexcept>

namespace Infrastructure {

engine::StaticEvent<float> SceneBasedLevelManager::OnSceneChangeProgressChanged;
std::shared_ptr<engine::AsyncOperation> SceneBasedLevelManager::AsyncOperationBasedOnCurrentLevelScene;

namespace {
const int RESET_OPERATION =
    engine::StaticState::Register([] { SceneBasedLevelManager::AsyncOperationBasedOnCurrentLevelScene.reset(); });
} // namespace

void SceneBasedLevelManager::Awake()
{
    (void)RESET_OPERATION;
    // The scene's own list wins; the project's list only fills a manager whose scene names none.
    if (_scenesContainer.IsEmpty())
        _scenesContainer = engine::ConfigAssets::Get<ScenesContainer>();
}

void SceneBasedLevelManager::Start()
{
    InitLevelList(LevelCount());
}

void SceneBasedLevelManager::LoadLevel()
{
    UnloadLevel(false);
    const int count = LevelCount();
    if (count == 0)
        throw std::runtime_error("ScenesContainer lists no level scene in the build");
    _currentLevelIndex = Statistics::CurrentLevelIndex();
    // A stored index outside the list (past its end, or negative) starts the list again, and the store says so.
    if (_currentLevelIndex > count - 1 || _currentLevelIndex < 0) {
        Statistics::SetCurrentLevelIndex(0);
        _currentLevelIndex = 0;
    }
    const std::vector<SceneReference>& scenes = Scenes();
    _currentSceneReference.reset();
    if (_scenesContainer.IsDebug()) {
        for (const SceneReference& scene : scenes)
            if (scene.ScenePath() == _scenesContainer.DebugSceneLevel()) {
                _currentSceneReference = scene;
                break;
            }
        if (!_currentSceneReference)
            throw std::runtime_error("ScenesContainer: no level scene has the debug path \"" +
                                     _scenesContainer.DebugSceneLevel() + "\"");
    } else {
        _currentSceneReference = scenes[static_cast<size_t>(_currentLevelIndex)];
    }
    StartLoading();
}

void SceneBasedLevelManager::LoadLevel(int id)
{
    UnloadLevel(false);
    _currentSceneReference = Scenes().at(static_cast<size_t>(id));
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

void SceneBasedLevelManager::StartLoading()
{
    auto operation =
        engine::SceneManager::LoadSceneAsync(_currentSceneReference->BuildIndex(), engine::LoadSceneMode::Additive);
    AsyncOperationBasedOnCurrentLevelScene = operation;
    StartCoroutine(ReportProgress(operation));
    operation->Completed += engine::Bind(this, &SceneBasedLevelManager::InitializeLevelAfterSceneLoad);
}

engine::Routine SceneBasedLevelManager::ReportProgress(std::shared_ptr<engine::AsyncOperation> operation)
{
    for (;;) {
        co_await engine::WaitForEndOfFrame{};
        if (!OnSceneChangeProgressChanged.Empty())
            OnSceneChangeProgressChanged.Invoke(operation->Progress());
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
        return;
    }
    SubscribeToCurrentLevel();
    NotifyOnLevelLoaded();
}

} // namespace Infrastructure
