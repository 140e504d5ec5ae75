/*
 * Shows and hides a window in timed stages: canvas on, optional delay, fade, then input. Enable
 * resolves the timings, Apply starts the fade and announces the state, and EnableInteractable
 * finishes. The delay and the input switch share the single _pendingStep slot, so a new request
 * cancels whichever is waiting.
 */
#include "game/flow/CanvasBasedWindow.h"

#include "engine/tween/Tweens.h"

namespace UI {

void CanvasBasedWindow::Awake()
{
    // A reference set in the asset wins; the object's own component is only the fallback.
    if (!_canvas)
        _canvas.Reset(GetComponent<engine::Canvas>());
    if (!_canvasGroup)
        _canvasGroup.Reset(GetComponent<engine::CanvasGroup>());
}

// For example, a show with delay 0.5 and duration 0.3 switches the canvas on now, starts the fade
// at 0.5 s and turns input on at 0.8 s.
void CanvasBasedWindow::Enable(bool value, float delay, float duration)
{
    if (value)
        _canvas->SetEnabled(true);
    if (delay < 0.0f)
        delay = _showDelay;
    if (duration < 0.0f)
        duration = value ? _fadeInDuration : _fadeOutDuration;
    // A hide also cancels a show still waiting out its delay, so the window cannot reappear after it.
    StopPendingStep();
    if (value && delay > 0.0f) {
        _pendingStep = StartCoroutine(DelayedApply(value, delay, duration));
        return;
    }
    Apply(value, duration);
}

void CanvasBasedWindow::Apply(bool value, float duration)
{
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    // Only the latest fade drives the alpha; an older one would fight it to its end.
    _fade.Kill();
    if (duration > 0.0f) {
        // The callback may outlive the window, so it holds a reference it can test. The _isShown
        // test keeps the canvas on when a fade-in ends.
        engine::Ref<CanvasBasedWindow> self(this);
        _fade = engine::Tweens::Fade(*_canvasGroup, target, duration).OnComplete([self] {
            if (self && !self->_isShown)
                self->_canvas->SetEnabled(false);
        });
    } else {
        _canvasGroup->SetAlpha(target);
        if (!value)
            _canvas->SetEnabled(false);
    }
    if (!OnEnabled.Empty())
        OnEnabled.Invoke(value);
    EnableInteractable(value, duration);
}

engine::Routine CanvasBasedWindow::DelayedApply(bool value, float delay, float duration)
{
    co_await engine::WaitForSeconds{delay};
    // Cleared before Apply, which can reach StopPendingStep and would otherwise stop the very
    // routine that is running.
    _pendingStep = {};
    Apply(value, duration);
}

void CanvasBasedWindow::EnableInteractable(bool enabled, float duration)
{
    if (duration > 0.0f) {
        // A timed switch takes over the pending slot, so an older timer cannot set the input
        // afterwards.
        StopPendingStep();
        _pendingStep = StartCoroutine(DelayedInteractable(enabled, duration));
        return;
    }
    _canvasGroup->SetBlocksRaycasts(enabled);
    _canvasGroup->SetInteractable(enabled);
}

engine::Routine CanvasBasedWindow::DelayedInteractable(bool enabled, float duration)
{
    co_await engine::WaitForSeconds{duration};
    _pendingStep = {};
    EnableInteractable(enabled, 0.0f);
}

void CanvasBasedWindow::StopPendingStep()
{
    if (!_pendingStep)
        return;
    StopCoroutine(_pendingStep);
    _pendingStep = {};
}

} // namespace UI
