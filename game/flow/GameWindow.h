/*
 * Ties the level's buttons, tap prompt, progress bar and label to one window, so that a single
 * Enable call switches and resets them together. Callers feed it progress and ask for the label to
 * be hidden; the window keeps the handle of that pending hide and cancels it on the next enable.
 * The accessors dereference their refs, so the reflected fields must be filled before they are
 * used.
 */
#pragma once

#include "engine/core/Routine.h"
#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/content/IGameWindow.h"
#include "game/flow/LevelProgress.h"
#include "game/widgets/ActionToPlay.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// The window of a loaded or running level: "LEVEL n", the progress bar, restart and settings buttons and the
// tap-to-play prompt.
class GameWindow : public CanvasBasedWindow, public Gameplay::IGameWindow
{
public:
    // Length of the fade itself, which starts only after _hideLevelTextInterval has passed.
    static constexpr float LEVEL_TEXT_FADE_DURATION = 0.25f;

    static void Reflect(engine::Fields<GameWindow>& f)
    {
        f.Base<CanvasBasedWindow>()
            .Field("_currentLevelText", &GameWindow::_currentLevelText)
            .Field("_hideLevelTextInterval", &GameWindow::_hideLevelTextInterval)
            .Field("_progressImage", &GameWindow::_progressImage)
            .Field("_restartButton", &GameWindow::_restartButton)
            .Field("_settingsButton", &GameWindow::_settingsButton)
            .Field("_actionToPlay", &GameWindow::_actionToPlay)
            .Field("_blockedControl", &GameWindow::_blockedControl)
            .Field("_hideViewTime", &GameWindow::_hideViewTime);
    }

    void Awake() override;
    void Enable(bool value, float delay, float duration) override;

    // Shows progress.Progress() as the fill: a value of 40 in the range 0 to 100 fills 0.4 of the
    // bar.
    void UpdateProgressBar(const Infrastructure::LevelProgress& progress);
    void ResetProgressBar();
    // Fades the "LEVEL n" label out after _hideLevelTextInterval seconds.
    void HideLevelTextAfterDelay();

    MyButton& RestartButton() const { return *_restartButton; }
    MyButton& SettingsButton() const { return *_settingsButton; }
    UI::ActionToPlay& GetActionToPlay() const override { return *_actionToPlay; }
    engine::Label& CurrentLevelText() const { return *_currentLevelText; }
    engine::Image& ProgressImage() const { return *_progressImage; }

private:
    engine::Routine HideLevelTextAfterDelayRoutine();
    void ResetMultiplierView();

    engine::Ref<engine::Label> _currentLevelText;
    float _hideLevelTextInterval = 0.0f;
    engine::Ref<engine::Image> _progressImage;
    engine::Ref<MyButton> _restartButton;
    engine::Ref<MyButton> _settingsButton;
    engine::Ref<UI::ActionToPlay> _actionToPlay;
    // Handed to the prompt once, in Awake, together with _hideViewTime; this class does not pass
    // on later changes.
    bool _blockedControl = false;
    float _hideViewTime = 0.5f;
    // Set from the request to hide the label until its fade completes, and empty otherwise.
    engine::Coroutine _hideLevelTextRoutine;
};

} // namespace UI
