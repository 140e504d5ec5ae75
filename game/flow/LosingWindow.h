/*
 * Couples a restart button to a canvas window, so that one Enable call switches both.
 * RestartButton gives callers the button to hook up and dereferences the ref, so the field must be
 * filled first.
 */
#pragma once

#include "engine/ui/Label.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Shown when a level is lost: the Restart button.
class LosingWindow : public CanvasBasedWindow
{
public:
    static void Reflect(engine::Fields<LosingWindow>& f)
    {
        f.Base<CanvasBasedWindow>()
            .Field("_restartButton", &LosingWindow::_restartButton)
            .Field("_fadedText", &LosingWindow::_fadedText);
    }

    void Enable(bool value, float delay, float duration) override;

    MyButton& RestartButton() const { return *_restartButton; }

private:
    engine::Ref<MyButton> _restartButton;
    engine::Ref<engine::Label> _fadedText;
};

} // namespace UI
