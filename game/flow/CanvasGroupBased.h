#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "engine/tween/Tween.h"
#include "engine/ui/CanvasGroup.h"

namespace UI {

// A bare UI group shown and hidden like a window (delay, fades, input after the fades), for UI event bindings in
// the assets. The group must be set in the asset.
class CanvasGroupBased : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<CanvasGroupBased>& f)
    {
        f.Field("_canvasGroup", &CanvasGroupBased::_canvasGroup)
            .Field("_showDelay", &CanvasGroupBased::_showDelay)
            .Field("_fadeInDuration", &CanvasGroupBased::_fadeInDuration)
            .Field("_fadeOutDuration", &CanvasGroupBased::_fadeOutDuration);
    }

    // Raised when a show or hide is applied, with the state applied; also by DoEnable.
    engine::Event<bool> OnEnableAll;
    // Raised with the input state just applied.
    engine::Event<bool> OnEnableInteractable;

    // Shows or hides; a negative delay or duration means the group's own value. A hide is never delayed.
    virtual void Enable(bool value, float delay, float duration);
    void Enable0(bool value) { Enable(value, -1.0f, -1.0f); }
    void EnableInteractable(bool enabled, float duration);
    void DoEnable(bool value) { OnEnableAll.Invoke(value); }
    bool IsShown() const { return _isShown; }

protected:
    // Runs after every immediate input switch; for subclasses.
    virtual void OnEnableEnd(bool) {}

private:
    void Apply(bool value, float duration);
    engine::Routine DelayedApply(bool value, float delay, float duration);
    engine::Routine DelayedInteractable(bool enabled, float duration);
    void StopPendingStep();

    engine::Ref<engine::CanvasGroup> _canvasGroup;
    float _showDelay = 0.0f;
    float _fadeInDuration = 0.0f;
    float _fadeOutDuration = 0.0f;
    engine::Coroutine _pendingStep;
    engine::Tween _fade;
    bool _isShown = false;
};

} // namespace UI
