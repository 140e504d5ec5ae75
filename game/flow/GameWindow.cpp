/*
 * Puts the level window back to its starting look each time it is enabled: stored level number,
 * empty bar, white label. Progress then arrives through UpdateProgressBar, and the label leaves
 * through a coroutine that waits and then starts a fading tween.
 */
#include "game/flow/GameWindow.h"

#include "engine/tween/Tweens.h"
#include "game/content/MoneyMultiplyView.h"
#include "game/flow/Statistics.h"

#include <fmt/format.h>

namespace UI {

void GameWindow::Awake()
{
    CanvasBasedWindow::Awake();
    _actionToPlay->Init(_blockedControl, _hideViewTime);
}

void GameWindow::Enable(bool value, float delay, float duration)
{
    CanvasBasedWindow::Enable(value, delay, duration);
    _actionToPlay->GetGameObject().SetActive(value);
    if (value) {
        _settingsButton->Show(false);
        _restartButton->Show(false);
    } else {
        _settingsButton->Hide(false);
        _restartButton->Hide(false);
    }
    // Checked after the base call; a window that is not enabled keeps its bar and label as they
    // are.
    if (!IsEnabled())
        return;
    _currentLevelText->SetText(fmt::format("LEVEL {0}", Infrastructure::Statistics::PlayerLevel()));
    ResetProgressBar();
    ResetMultiplierView();
    // A hide still waiting or fading from the previous level would blank the new label, so both
    // the coroutine and the tween are stopped.
    if (_hideLevelTextRoutine) {
        StopCoroutine(_hideLevelTextRoutine);
        _hideLevelTextRoutine = {};
        engine::Tweens::Kill(*_currentLevelText);
    }
    // Undoes a finished fade, which leaves the label at Clear.
    _currentLevelText->SetColor(engine::Color::White());
}

void GameWindow::UpdateProgressBar(const Infrastructure::LevelProgress& progress)
{
    _progressImage->SetFillAmount(progress.Progress());
}

void GameWindow::ResetProgressBar()
{
    _progressImage->SetFillAmount(0.0f);
}

void GameWindow::HideLevelTextAfterDelay()
{
    _hideLevelTextRoutine = StartCoroutine(HideLevelTextAfterDelayRoutine());
}

engine::Routine GameWindow::HideLevelTextAfterDelayRoutine()
{
    co_await engine::WaitForSeconds{_hideLevelTextInterval};
    engine::Ref<GameWindow> self(this);
    engine::Tweens::Tint(*_currentLevelText, engine::Color::Clear(), LEVEL_TEXT_FADE_DURATION).OnComplete([self] {
        // The handle stays set during the fade so that Enable can still cancel it; the Ref check
        // covers a window destroyed before the tween ends.
        if (self)
            self->_hideLevelTextRoutine = {};
    });
}

void GameWindow::ResetMultiplierView()
{
    if (Gameplay::MoneyMultiplyView* view = Gameplay::MoneyMultiplyView::Instance())
        view->ResetText();
}

} // namespace UI
