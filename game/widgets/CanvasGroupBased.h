#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "game/widgets/GroupFader.h"

namespace UI {

// A bare UI group shown and hidden like a window (delay, fades, input after the fades), for UI event bindings in
// the assets. The group must be set in the asset.
class CanvasGroupBased : public GroupFader
{
public:
    static void Reflect(engine::Fields<CanvasGroupBased>& f) { f.Base<GroupFader>(); }

    // Raised when a show or hide is applied, with the state applied; also by DoEnable.
    engine::Event<bool> OnEnableAll;
    // Raised with the input state just applied.
    engine::Event<bool> OnEnableInteractable;

    void Enable0(bool value) { Enable(value, -1.0f, -1.0f); }
    void DoEnable(bool value) { OnEnableAll.Invoke(value); }

protected:
    // Runs after every immediate input switch; for subclasses.
    virtual void OnEnableEnd(bool) {}
    void OnApplied(bool value) override
    {
        if (!OnEnableAll.Empty())
            OnEnableAll.Invoke(value);
    }
    void OnInteractableApplied(bool enabled) override
    {
        OnEnableInteractable.Invoke(enabled);
        OnEnableEnd(enabled);
    }
};

} // namespace UI
