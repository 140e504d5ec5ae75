#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/flow/GameWindow.h"
#include "game/flow/LevelManagerController.h"
#include "game/flow/LosingWindow.h"
#include "game/flow/ShopPanel.h"
#include "game/flow/VictoryWindow.h"
#include "game/panels/ISceneWindows.h"

namespace UI {

// Owns the game scene's three windows: shows the right one when the level manager reports a loaded, won or lost
// level, and turns the windows' button presses into four events for the main controller.
class SceneUI : public engine::Behaviour, public ISceneWindows
{
public:
    static void Reflect(engine::Fields<SceneUI>& f)
    {
        f.Field("_gameWindow", &SceneUI::_gameWindow)
            .Field("_victoryWindow", &SceneUI::_victoryWindow)
            .Field("_losingWindow", &SceneUI::_losingWindow)
            .Field("_shopPanel", &SceneUI::_shopPanel);
    }

    engine::Event<> OnTapToPlayClicked;
    engine::Event<> OnRestartInGameClicked;
    engine::Event<> OnRestartOnLoseClicked;
    engine::Event<> OnContinueClicked;

    // Wires the buttons and the current manager's events, then hides every window. Called once by the main
    // controller after it has subscribed, so its handlers run first.
    void Init(Infrastructure::LevelManagerController& levelManagerController);
    // Switches the three windows' objects on or off, and the shop panel's with them.
    void SetActiveAllWindow(bool value) override;

    GameWindow& GetGameWindow() const { return *_gameWindow; }
    VictoryWindow& GetVictoryWindow() const { return *_victoryWindow; }
    LosingWindow& GetLosingWindow() const { return *_losingWindow; }

private:
    Infrastructure::LevelManagerBase& Manager() const { return *_levelManagerController->Current(); }
    void ProcessTapToPlayClicked();
    void ProcessRestartInGameClicked();
    void ProcessRestartOnLoseClicked();
    void ProcessContinueClicked();
    void ProcessLevelLoaded();
    void ProcessLevelCompleted();
    void ProcessLevelLose();
    void ProcessLevelProgressUpdated(Infrastructure::LevelProgress progress);
    void UnsubscribeFromLevelProgress();

    engine::Ref<GameWindow> _gameWindow;
    engine::Ref<VictoryWindow> _victoryWindow;
    engine::Ref<LosingWindow> _losingWindow;
    // Optional: scenes without a shop leave it null.
    engine::Ref<ShopPanel> _shopPanel;
    engine::Ref<Infrastructure::LevelManagerController> _levelManagerController;
    // The level whose progress the bar shows; a replaced level may still report in the frame it is unloaded.
    engine::Ref<Infrastructure::Level> _progressLevel;
};

} // namespace UI
