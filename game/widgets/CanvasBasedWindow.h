#pragma once

#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/Canvas.h"
#include "game/widgets/GroupFader.h"

namespace UI {

// A full-screen window: shown by switching its canvas on and fading its group in after a delay, hidden by fading
// the group out and switching the canvas off. Input follows the fades.
class CanvasBasedWindow : public GroupFader
{
public:
    // Negative delay or duration arguments of Enable mean the window's own values.
    static constexpr float USE_OWN = -1.0f;

    static void Reflect(engine::Fields<CanvasBasedWindow>& f)
    {
        f.Base<GroupFader>().Field("_canvas", &CanvasBasedWindow::_canvas);
    }

    // Raised when a show or hide is applied (after its delay), with the state applied.
    engine::Event<bool> OnEnabled;

    void Awake() override;

protected:
    void OnShowRequested() override { _canvas->SetEnabled(true); }
    void OnApplied(bool value) override;
    void OnHidden() override { _canvas->SetEnabled(false); }

private:
    engine::Ref<engine::Canvas> _canvas;
};

} // namespace UI
