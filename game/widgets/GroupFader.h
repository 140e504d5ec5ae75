#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

// Shows and hides a UI group: a show waits its delay, then fades the group in; a hide fades it out at once.
// Input follows the fades: on once a fade-in has ended, off once a fade-out has ended. Windows and bare groups
// share this; they add what happens around it through the hooks.
class GroupFader : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<GroupFader>& f)
    {
        f.Field("_showDelay", &GroupFader::_showDelay)
            .Field("_fadeInDuration", &GroupFader::_fadeInDuration)
            .Field("_fadeOutDuration", &GroupFader::_fadeOutDuration)
            .Field("_canvasGroup", &GroupFader::_canvasGroup);
    }

    // Shows (value true) or hides; a negative delay or duration means the object's own value.
    virtual void Enable(bool value, float delay, float duration);
    // Switches the group's input now, or after `duration` seconds.
    void EnableInteractable(bool enabled, float duration);
    // The last requested state.
    bool IsShown() const { return _isShown; }

protected:
    engine::CanvasGroup& Group() const { return *_canvasGroup; }
    bool HasGroup() const { return static_cast<bool>(_canvasGroup); }
    void SetGroup(engine::CanvasGroup* group) { _canvasGroup.Reset(group); }

    // A show was asked for (before its delay).
    virtual void OnShowRequested() {}
    // A show or hide was applied (after its delay), with the state applied.
    virtual void OnApplied(bool) {}
    // A hide has finished fading out and no show came since.
    virtual void OnHidden() {}
    // The group's input was just switched.
    virtual void OnInteractableApplied(bool) {}

private:
    void Apply(bool value, float duration);
    engine::Routine DelayedApply(bool value, float delay, float duration);
    engine::Routine DelayedInteractable(bool enabled, float duration);
    void StopPendingStep();

    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    engine::Coroutine _pendingStep;
    engine::Tween _fade;
    bool _isShown = false;
};

} // namespace UI
