/*
 * Sequences the game scene around whichever manager the LevelManagerController has made current.
 * Start subscribes to the manager and the scene UI and then asks for the first level; after that,
 * events drive the flow. A tap starts the level, and a win or a loss is reported along with a
 * haptic. Continue and both restarts save resources, request an interstitial and load a level only
 * from its callback. Calls to ads, analytics and the rate-us counter go through small private
 * wrappers at the end.
 */
#include "game/flow/MainController.h"

#include "engine/core/Scene.h"
#include "engine/platform/Application.h"
#include "game/flow/ConfettiPalette.h"
#include "game/flow/LevelStartFailure.h"
#include "game/flow/Statistics.h"
#include "game/panels/ResourceHandler.h"
#include "game/panels/SwipeHint.h"
#include "game/maker/MyAdsManager.h"
#include "game/maker/MyAnalyticsManager.h"
#include "game/maker/PublisherEvents.h"
#include "game/maker/RateUsManager.h"
#include "game/services/MyVibration.h"

#include <stdexcept>

namespace Infrastructure {

namespace {
// Passed with the ad request to tell Continue from the two restart buttons, which share
// RESTART_PLACEMENT.
constexpr const char* NEXT_LEVEL_PLACEMENT = "Next Level";
constexpr const char* RESTART_PLACEMENT = "Restart";
} // namespace

void MainController::Awake()
{
    engine::Application::SetTargetFrameRate(TARGET_FRAME_RATE);
}

// A start-up step that throws leaves the game without a level: that ends the run, with the reason.
void MainController::Start()
try {
    LevelManagerController& controller = *_levelManagerController;
    controller.Initialize();
    LevelManagerBase& manager = Manager();
    manager.OnLevelLoaded += engine::Bind(this, &MainController::LevelManager_OnLevelLoaded);
    manager.OnLevelCompleted += engine::Bind(this, &MainController::LevelManager_OnLevelCompleted);
    manager.OnLevelNotPassed += engine::Bind(this, &MainController::LevelManager_OnLevelNotPassed);
    UI::SceneUI& sceneUI = *_sceneUI;
    sceneUI.Init(controller);
    sceneUI.OnTapToPlayClicked += engine::Bind(this, &MainController::StartLevel);
    sceneUI.OnRestartInGameClicked += engine::Bind(this, &MainController::RestartGameInGame);
    sceneUI.OnContinueClicked += engine::Bind(this, &MainController::NextLevel);
    sceneUI.OnRestartOnLoseClicked += engine::Bind(this, &MainController::RestartGameFailedScreen);
    UI::SwipeHint::OnLearned += engine::Bind(this, &MainController::SwipeLearned);
    // Comes last: a level that finishes loading inside this call raises OnLevelLoaded at once, and
    // handlers bound later would miss it.
    manager.LoadLevel();
} catch (const std::exception& error) {
    // Locals of the try block are out of scope here, so the file to name is found through the
    // scene; without a scene the path is empty.
    const engine::Scene* scene = GetGameObject().GetScene();
    LevelStartFailure::Report(scene ? scene->Path() : std::string(),
                              std::runtime_error(std::string("MainController.Start: ") + error.what()));
}

void MainController::OnDestroy()
{
    // OnLearned is static and outlives the scene, so this binding has to be removed along with the
    // controller.
    UI::SwipeHint::OnLearned -= engine::Bind(this, &MainController::SwipeLearned);
}

void MainController::LoadLevel()
{
    Manager().LoadLevel();
}

void MainController::NextLevel()
{
    SaveResources();
    // The ad may close after this controller is gone, so the callback holds a Ref and loads
    // nothing once that is empty. No level is chosen here: LoadLevel builds the one at the stored
    // index.
    ShowInterstitial(
        [self = engine::Ref<MainController>(this)] {
            if (self)
                self->InterstitialClosed();
        },
        NEXT_LEVEL_PLACEMENT);
}

void MainController::RestartGame(bool gameScreen)
{
    UI::SwipeHint::Stop();
    SaveResources();
    // gameScreen only reaches analytics: true from the game window's button, false from the losing
    // window. It does not change which level is built.
    ReportLevelRestart(gameScreen);
    ShowInterstitial(
        [self = engine::Ref<MainController>(this)] {
            if (self)
                self->InterstitialClosed();
        },
        RESTART_PLACEMENT);
}

void MainController::RestartGameInGame()
{
    Level* level = Manager().CurrentLevel();
    if (!level || !level->LevelStarted())
        return;
    RestartGame(true);
}

void MainController::StartLevel()
{
    Manager().CurrentLevel()->StartGameProcess();
    // The steering lesson, until the first drag; the publisher's tutorial events go with it.
    if (UI::SwipeHint::Show())
        Brackenfly::Scripts::Publishers::PublisherEvents::TutorialStarted();
}

void MainController::SwipeLearned()
{
    Brackenfly::Scripts::Publishers::PublisherEvents::TutorialCompleted();
}

void MainController::LevelManager_OnLevelLoaded()
{
    if (engine::ParticleSystem* fireworks = _fireworksParticleSystem.Get()) {
        fireworks->Stop();
        fireworks->GetGameObject().SetActive(false);
    }
    ReportLevelStart(std::to_string(Statistics::CurrentLevelIndex()), "default", "easy");
}

void MainController::LevelManager_OnLevelCompleted()
{
    if (engine::ParticleSystem* fireworks = _fireworksParticleSystem.Get()) {
        // Colours go in before the object is switched on. Activation may itself start the system,
        // so Play is called only if it is not running yet.
        fireworks->SetPalette(LevelConfettiPalette());
        fireworks->GetGameObject().SetActive(true);
        if (!fireworks->IsPlaying())
            fireworks->Play();
    }
    UI::SwipeHint::Stop();
    CountWonLevelForRateUs();
    MyVibration::Haptic(MyHapticTypes::Selection);
    ReportLevelWin(0);
}

void MainController::LevelManager_OnLevelNotPassed()
{
    UI::SwipeHint::Stop();
    MyVibration::Haptic(MyHapticTypes::Selection);
    ReportLevelFailed(0, 0);
}

void MainController::SaveResources()
{
    UI::ResourceHandler::SaveData();
}

void MainController::ShowInterstitial(std::function<void()> callback, const std::string& placement)
{
    Brackenfly::Scripts::MyAds::MyAdsManager::InterstitialShow(std::move(callback), placement);
}

void MainController::ReportLevelStart(const std::string& levelRealName, const std::string& levelType,
                                      const std::string& levelDiff)
{
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::LevelStart(levelRealName, levelType, levelDiff);
}

void MainController::ReportLevelWin(int score)
{
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::LevelWin(score);
}

void MainController::ReportLevelFailed(int progress, int score)
{
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::LevelFailed(progress, score);
}

void MainController::ReportLevelRestart(bool gameScreen)
{
    Brackenfly::Scripts::MyAnalytics::MyAnalyticsManager::LevelRestart(gameScreen);
}

// Called from the win handler only, so this counter grows with won levels, not with app launches.
void MainController::CountWonLevelForRateUs()
{
    Brackenfly::Scripts::RateUsPopUp::RateUsManager::IncreaseNumberOfSessions();
}

} // namespace Infrastructure
