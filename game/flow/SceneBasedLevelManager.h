#pragma once

#include "engine/assets/SceneManager.h"
#include "engine/core/Routine.h"
#include "game/flow/LevelManagerBase.h"
#include "game/flow/SceneReference.h"
#include "game/flow/ScenesContainer.h"

#include <memory>
#include <optional>

namespace Infrastructure {

// Plays levels authored as scenes of their own, loaded next to the game scene.
class SceneBasedLevelManager : public LevelManagerBase
{
public:
    static void Reflect(engine::Fields<SceneBasedLevelManager>& f)
    {
        f.Base<LevelManagerBase>().Field("_scenesContainer", &SceneBasedLevelManager::_scenesContainer);
    }

    // Loading progress of the level scene, 0 to 1, reported at the end of every frame of a load.
    static engine::StaticEvent<float> OnSceneChangeProgressChanged;
    // The engine's operation of the latest level scene load.
    static std::shared_ptr<engine::AsyncOperation> AsyncOperationBasedOnCurrentLevelScene;

    void Awake() override;
    void Start() override;

    void LoadLevel() override;
    void LoadLevel(int id) override;
    void UnloadLevel(bool editor) override;

    const std::vector<SceneReference>& Scenes() { return _scenesContainer.GetScenes(); }
    // Replaces the project's scene list (tools and tests).
    void SetScenesContainer(ScenesContainer container) { _scenesContainer = std::move(container); }

protected:
    int LevelCount() override { return static_cast<int>(Scenes().size()); }

private:
    void StartLoading();
    engine::Routine ReportProgress(std::shared_ptr<engine::AsyncOperation> operation);
    void InitializeLevelAfterSceneLoad(engine::AsyncOperation& operation);
    void LevelLoaded();
    // Reports that no level scene can be loaded from the list, naming the file the list came from.
    void Fail(const std::string& reason) const;

    ScenesContainer _scenesContainer;
    std::optional<SceneReference> _currentSceneReference;
    // The file the scene list came from: the scene, or the project's config asset.
    std::string _scenesSource;
};

} // namespace Infrastructure
