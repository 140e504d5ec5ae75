/*
 * Drives one canvas group through delay, fade and input switch, raising an event at each end of
 * the fade. Enable picks the timings, Apply sets the alpha moving, and the immediate branch of
 * EnableInteractable closes the sequence. One _pendingStep handle covers both the delay and the
 * wait for the fade.
 */
#include "game/flow/CanvasGroupBased.h"

#include "engine/tween/Tweens.h"

namespace UI {

void CanvasGroupBased::Enable(bool value, float delay, float duration)
{
    // Negative means the group's own value, while an explicit 0 is kept and means no wait.
    if (delay < 0.0f)
        delay = _showDelay;
    if (duration < 0.0f)
        duration = value ? _fadeInDuration : _fadeOutDuration;
    // A hide also cancels a show still waiting out its delay.
    StopPendingStep();
    if (value && delay > 0.0f) {
        _pendingStep = StartCoroutine(DelayedApply(value, delay, duration));
        return;
    }
    Apply(value, duration);
}

// With a fade-out of 0.2, a hide raises OnEnableAll(false) at once and OnEnableInteractable(false)
// 0.2 s later.
void CanvasGroupBased::Apply(bool value, float duration)
{
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    // The earlier fade is ended even when the new state is set instantly, or it would go on
    // changing the alpha.
    _fade.Kill();
    if (duration > 0.0f)
        _fade = engine::Tweens::Fade(*_canvasGroup, target, duration);
    else
        _canvasGroup->SetAlpha(target);
    if (!OnEnableAll.Empty())
        OnEnableAll.Invoke(value);
    EnableInteractable(value, duration);
}

engine::Routine CanvasGroupBased::DelayedApply(bool value, float delay, float duration)
{
    co_await engine::WaitForSeconds{delay};
    // The handle must be empty before Apply, since a fade makes EnableInteractable stop whatever
    // step is still pending.
    _pendingStep = {};
    Apply(value, duration);
}

void CanvasGroupBased::EnableInteractable(bool enabled, float duration)
{
    if (duration > 0.0f) {
        StopPendingStep();
        _pendingStep = StartCoroutine(DelayedInteractable(enabled, duration));
        return;
    }
    _canvasGroup->SetBlocksRaycasts(enabled);
    _canvasGroup->SetInteractable(enabled);
    OnEnableInteractable.Invoke(enabled);
    OnEnableEnd(enabled);
}

engine::Routine CanvasGroupBased::DelayedInteractable(bool enabled, float duration)
{
    co_await engine::WaitForSeconds{duration};
    _pendingStep = {};
    // Zero duration selects the immediate branch, so this call does not schedule another wait.
    EnableInteractable(enabled, 0.0f);
}

void CanvasGroupBased::StopPendingStep()
{
    if (!_pendingStep)
        return;
    StopCoroutine(_pendingStep);
    _pendingStep = {};
}

} // namespace UI
