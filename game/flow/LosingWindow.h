#pragma once

#include "engine/ui/Image.h"
#include "engine/ui/Label.h"
#include "game/widgets/CanvasBasedWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Shown when a level is lost: how far the player came and the Restart button.
class LosingWindow : public CanvasBasedWindow
{
public:
    static void Reflect(engine::Fields<LosingWindow>& f)
    {
        f.Base<CanvasBasedWindow>()
            .Field("_restartButton", &LosingWindow::_restartButton)
            .Field("_fadedText", &LosingWindow::_fadedText)
            .Field("_progressText", &LosingWindow::_progressText)
            .Field("_progressImage", &LosingWindow::_progressImage);
    }

    void Enable(bool value, float delay, float duration) override;

    MyButton& RestartButton() const { return *_restartButton; }
    // How far through the level the player came (0 to 1); shown the next time the window is.
    void SetProgressReached(float progress);
    float ProgressReached() const { return _progressReached; }

private:
    engine::Ref<MyButton> _restartButton;
    engine::Ref<engine::Label> _fadedText;
    engine::Ref<engine::Label> _progressText;
    engine::Ref<engine::Image> _progressImage;
    float _progressReached = 0.0f;
};

} // namespace UI
