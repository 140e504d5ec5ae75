/*
 * Turns a show or hide request into an optional wait, a change of alpha and a switch of input.
 * Enable settles the times, Apply moves the alpha, and EnableInteractable switches input at once
 * or after the fade's length. Both waits share _pendingStep, so a newer request replaces the one
 * still running.
 */
#include "game/widgets/GroupFader.h"

#include "engine/tween/Tweens.h"

namespace UI {

void GroupFader::Enable(bool value, float delay, float duration)
{
    if (value)
        OnShowRequested();
    if (delay < 0.0f)
        delay = _showDelay;
    if (duration < 0.0f)
        duration = value ? _fadeInDuration : _fadeOutDuration;
    // A hide also cancels a show still waiting out its delay, so the group cannot reappear after it.
    StopPendingStep();
    // Only a show waits: Enable(false, 2, 0.5) starts its 0.5 s fade at once.
    if (value && delay > 0.0f) {
        _pendingStep = StartCoroutine(DelayedApply(value, delay, duration));
        return;
    }
    Apply(value, duration);
}

void GroupFader::Apply(bool value, float duration)
{
    _isShown = value;
    const float target = value ? 1.0f : 0.0f;
    // Only the latest fade drives the alpha; an older one would fight it to its end.
    _fade.Kill();
    if (duration > 0.0f) {
        engine::Ref<GroupFader> self(this);
        _fade = engine::Tweens::Fade(*_canvasGroup, target, duration).OnComplete([self] {
            if (self && !self->_isShown)
                self->OnHidden();
        });
    } else {
        // Without a fade OnHidden runs before OnApplied; with one it runs later, when the tween
        // completes.
        _canvasGroup->SetAlpha(target);
        if (!value)
            OnHidden();
    }
    OnApplied(value);
    EnableInteractable(value, duration);
}

engine::Routine GroupFader::DelayedApply(bool value, float delay, float duration)
{
    co_await engine::WaitForSeconds{delay};
    // Cleared before Apply, which may reach StopPendingStep and would then stop the very coroutine
    // it is running in.
    _pendingStep = {};
    Apply(value, duration);
}

void GroupFader::EnableInteractable(bool enabled, float duration)
{
    if (duration > 0.0f) {
        StopPendingStep();
        _pendingStep = StartCoroutine(DelayedInteractable(enabled, duration));
        return;
    }
    _canvasGroup->SetBlocksRaycasts(enabled);
    _canvasGroup->SetInteractable(enabled);
    OnInteractableApplied(enabled);
}

engine::Routine GroupFader::DelayedInteractable(bool enabled, float duration)
{
    co_await engine::WaitForSeconds{duration};
    _pendingStep = {};
    EnableInteractable(enabled, 0.0f);
}

void GroupFader::StopPendingStep()
{
    if (!_pendingStep)
        return;
    StopCoroutine(_pendingStep);
    _pendingStep = {};
}

} // namespace UI
