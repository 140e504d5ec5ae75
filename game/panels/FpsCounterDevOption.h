/*
 * Declares a developer option that links a button and its label to the frame-rate overlay found in
 * the scene. Init must run before a press can have an effect, because it looks up the overlay and
 * subscribes to the button.
 */
#pragma once

#include "engine/core/Reflection.h"
#include "engine/ui/Label.h"
#include "game/panels/DevOption.h"
#include "game/panels/FpsCounter.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Shows or hides the scene's frame-rate overlay; its label names what the next press does.
class FpsCounterDevOption : public DevOption
{
public:
    static constexpr const char* HIDE_TEXT = "Hide FPS";
    static constexpr const char* SHOW_TEXT = "Show FPS";

    static void Reflect(engine::Fields<FpsCounterDevOption>& f)
    {
        f.Base<DevOption>()
            .Field("_switchButton", &FpsCounterDevOption::_switchButton)
            .Field("_toggleText", &FpsCounterDevOption::_toggleText);
    }

    void Init() override;
    void OnDestroy() override;
    void ToggleVisibility();

private:
    void RefreshText();

    engine::Ref<MyButton> _switchButton;
    engine::Ref<engine::Label> _toggleText;
    engine::Ref<FpsCounter> _fpsCounter;
    // Copied from the overlay once in Init; a SetShow call made elsewhere afterwards is not
    // noticed here.
    bool _isVisibleFpsCounter = false;
};

} // namespace UI
