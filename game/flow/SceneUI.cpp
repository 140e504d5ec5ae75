/*
 * Switches the game, victory and losing windows as the level manager raises its events, and passes
 * button presses on as events of its own. Init must run before the first level loads, since it
 * binds both sides and hides the windows. From then on a loaded level is bound to the progress
 * bar, and a win or a loss unbinds it before the windows change. No handler here loads or starts a
 * level; that is left to the subscribers of the click events.
 */
#include "game/flow/SceneUI.h"

#include "game/widgets/KeyboardFocus.h"

namespace UI {

void SceneUI::Init(Infrastructure::LevelManagerController& levelManagerController)
{
    _gameWindow->GetActionToPlay().OnComplete += engine::Bind(this, &SceneUI::ProcessTapToPlayClicked);
    _gameWindow->RestartButton().OnClick += engine::Bind(this, &SceneUI::ProcessRestartInGameClicked);
    _losingWindow->RestartButton().OnClick += engine::Bind(this, &SceneUI::ProcessRestartOnLoseClicked);
    _victoryWindow->ContinueButton().OnClick += engine::Bind(this, &SceneUI::ProcessContinueClicked);
    // The result windows work by keys too: the focus starts on the button that moves on.
    AddFocusScope(_victoryWindow->GetGameObject(), &_victoryWindow->ContinueButton());
    AddFocusScope(_losingWindow->GetGameObject(), &_losingWindow->RestartButton());

    // Manager() reads this reference, so it is set before the call below.
    _levelManagerController.Reset(&levelManagerController);
    Infrastructure::LevelManagerBase& manager = Manager();
    manager.OnLevelLoaded += engine::Bind(this, &SceneUI::ProcessLevelLoaded);
    manager.OnLevelCompleted += engine::Bind(this, &SceneUI::ProcessLevelCompleted);
    manager.OnLevelNotPassed += engine::Bind(this, &SceneUI::ProcessLevelLose);

    _gameWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _victoryWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _losingWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
}

void SceneUI::SetActiveAllWindow(bool value)
{
    _gameWindow->GetGameObject().SetActive(value);
    _victoryWindow->GetGameObject().SetActive(value);
    _losingWindow->GetGameObject().SetActive(value);
    if (_shopPanel)
        _shopPanel->GetGameObject().SetActive(value);
}

void SceneUI::ProcessTapToPlayClicked()
{
    // The tap view is told to hide before the event is raised, so this is done by the time
    // subscribers start the level.
    _gameWindow->GetActionToPlay().HideView();
    _gameWindow->HideLevelTextAfterDelay();
    OnTapToPlayClicked.Invoke();
}

void SceneUI::ProcessRestartInGameClicked()
{
    OnRestartInGameClicked.Invoke();
}

void SceneUI::ProcessRestartOnLoseClicked()
{
    OnRestartOnLoseClicked.Invoke();
}

void SceneUI::ProcessContinueClicked()
{
    OnContinueClicked.Invoke();
}

void SceneUI::ProcessLevelLoaded()
{
    _losingWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _victoryWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _gameWindow->Enable(true, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _gameWindow->GetActionToPlay().ShowView();
    _victoryWindow->MarkLevelStart();
    // Comes before the new binding, so that two levels never drive the bar together and a level
    // reported twice is not bound twice.
    UnsubscribeFromLevelProgress();
    Infrastructure::Level& level = *Manager().CurrentLevel();
    level.OnProgressUpdated += engine::Bind(this, &SceneUI::ProcessLevelProgressUpdated);
    _progressLevel.Reset(&level);
}

void SceneUI::ProcessLevelCompleted()
{
    UnsubscribeFromLevelProgress();
    _gameWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    _victoryWindow->Enable(true, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
}

void SceneUI::ProcessLevelLose()
{
    // Unbound first, so a late progress report cannot move the bar before its fill is read.
    UnsubscribeFromLevelProgress();
    // Read before the game window hides: hiding resets its bar.
    _losingWindow->SetProgressReached(_gameWindow->ProgressImage().FillAmount());
    _gameWindow->Enable(false, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
    // Needs the share set above, because showing the window writes the label: a fill of 0.5 reads
    // 50% OF THE WAY.
    _losingWindow->Enable(true, CanvasBasedWindow::USE_OWN, CanvasBasedWindow::USE_OWN);
}

void SceneUI::ProcessLevelProgressUpdated(Infrastructure::LevelProgress progress)
{
    _gameWindow->UpdateProgressBar(progress);
}

void SceneUI::UnsubscribeFromLevelProgress()
{
    // Empty before the first level and after an earlier call, so a repeated call changes nothing.
    if (Infrastructure::Level* level = _progressLevel.Get())
        level->OnProgressUpdated -= engine::Bind(this, &SceneUI::ProcessLevelProgressUpdated);
    _progressLevel.Reset(nullptr);
}

} // namespace UI
