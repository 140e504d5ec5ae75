#pragma once

#include "engine/core/Reflection.h"
#include "game/panels/DevPanelWindow.h"
#include "game/widgets/MyButton.h"

namespace UI {

// The hidden button that opens the developer panel. Switched off unless _isEnable is set on it in the scene;
// when on, it makes its own copy of the panel under the canvas that holds it.
class DevPanelButton : public MyButton
{
public:
    static void Reflect(engine::Fields<DevPanelButton>& f)
    {
        f.Base<MyButton>()
            .Field("_devPanelWindowTemplate", &DevPanelButton::_devPanelWindowTemplate)
            .Field("_isEnable", &DevPanelButton::_isEnable);
    }

    void Awake() override;
    void ClickButton() override;
    DevPanelWindow* Window() const { return _devPanelWindow.Get(); }

private:
    engine::Ref<DevPanelWindow> _devPanelWindowTemplate;
    engine::Ref<DevPanelWindow> _devPanelWindow;
    engine::Ref<engine::Component> _sceneUi;
    bool _isEnable = false;
};

} // namespace UI
