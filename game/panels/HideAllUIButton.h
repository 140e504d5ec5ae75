#pragma once

#include "engine/core/Reflection.h"
#include "engine/core/Routine.h"
#include "game/panels/DevPanelWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// Hides every window for clean screen recordings; a tap in the top-right corner brings them back.
class HideAllUIButton : public MyButton
{
public:
    // The corner box is the smaller screen side divided by this.
    static constexpr int CORNER_BOX_DIVISOR = 5;

    static void Reflect(engine::Fields<HideAllUIButton>& f)
    {
        f.Base<MyButton>().Field("_devPanelWindow", &HideAllUIButton::_devPanelWindow);
    }

    void Awake() override;
    void ClickButton() override;

private:
    // Runs on the scene UI's object, so it keeps going while this button is switched off with the windows.
    static engine::Routine CheckCornerClick(engine::Ref<engine::Component> sceneUi);

    engine::Ref<engine::Component> _sceneUi;
    engine::Ref<DevPanelWindow> _devPanelWindow;
    engine::Coroutine _checkCornerClickLoop;
};

} // namespace UI
