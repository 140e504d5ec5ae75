#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/render/ParticleSystem.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/SceneUI.h"

#include <functional>
#include <string>

namespace Infrastructure {

// Drives the game loop in the game scene: wires the scene UI to the level manager, starts the loaded level on
// the first tap, reacts to wins and losses, and reloads a level on Continue and Restart.
class MainController : public engine::Behaviour
{
public:
    static constexpr int TARGET_FRAME_RATE = 60;

    static void Reflect(engine::Fields<MainController>& f)
    {
        f.Field("_sceneUI", &MainController::_sceneUI)
            .Field("_levelManagerController", &MainController::_levelManagerController)
            .Field("_fireworksParticleSystem", &MainController::_fireworksParticleSystem);
    }

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    // Builds the level at the stored index through the current manager.
    void LoadLevel();
    // Continue on the victory window.
    void NextLevel();
    void RestartGame(bool gameScreen);
    void RestartGameFailedScreen() { RestartGame(false); }
    // The game window's restart button: works only once the level has been started.
    void RestartGameInGame();
    void InterstitialClosed() { LoadLevel(); }
    // The first tap: starts the loaded level.
    void StartLevel();

private:
    LevelManagerBase& Manager() const { return *_levelManagerController->Current(); }
    void LevelManager_OnLevelLoaded();
    void LevelManager_OnLevelCompleted();
    void LevelManager_OnLevelNotPassed();

    void SaveResources();
    void ShowInterstitial(std::function<void()> callback, const std::string& placement);
    void ReportLevelStart(const std::string& levelRealName, const std::string& levelType, const std::string& levelDiff);
    void ReportLevelWin(int score);
    void ReportLevelFailed(int progress, int score);
    void ReportLevelRestart(bool gameScreen);
    void CountWonLevelForRateUs();
    void SwipeLearned();

    engine::Ref<UI::SceneUI> _sceneUI;
    engine::Ref<LevelManagerController> _levelManagerController;
    engine::Ref<engine::ParticleSystem> _fireworksParticleSystem;
};

} // namespace Infrastructure
