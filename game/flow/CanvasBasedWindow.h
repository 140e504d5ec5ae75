#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

// A full-screen window: shown by switching its canvas on and fading its group in after a delay, hidden by fading
// the group out and switching the canvas off. Input follows the fades: on once a fade-in has ended, off once a
// fade-out has ended.
class CanvasBasedWindow : public engine::Behaviour
{
public:
    // Negative delay or duration arguments of Enable mean the window's own values.
    static constexpr float USE_OWN = -1.0f;

    static void Reflect(engine::Fields<CanvasBasedWindow>& f)
    {
        f.Field("_showDelay", &CanvasBasedWindow::_showDelay)
            .Field("_fadeInDuration", &CanvasBasedWindow::_fadeInDuration)
            .Field("_fadeOutDuration", &CanvasBasedWindow::_fadeOutDuration)
            .Field("_canvas", &CanvasBasedWindow::_canvas)
            .Field("_canvasGroup", &CanvasBasedWindow::_canvasGroup);
    }

    // Raised when a show or hide is applied (after its delay), with the state applied.
    engine::Event<bool> OnEnabled;

    void Awake() override;

    // Shows (value true) or hides the window. A show waits `delay` seconds first; a hide is never delayed.
    virtual void Enable(bool value, float delay, float duration);
    // Switches the group's input now, or after `duration` seconds.
    void EnableInteractable(bool enabled, float duration);
    // The last requested state.
    bool IsShown() const { return _isShown; }

protected:
    engine::CanvasGroup& Group() const { return *_canvasGroup; }

private:
    void Apply(bool value, float duration);
    engine::Routine DelayedApply(bool value, float delay, float duration);
    engine::Routine DelayedInteractable(bool enabled, float duration);
    void StopPendingStep();

    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    engine::Ref<engine::Canvas> _canvas;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Coroutine _pendingStep;
    engine::Tween _fade;
    bool _isShown = false;
};

} // namespace UI
