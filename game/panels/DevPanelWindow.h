#pragma once

#include "engine/core/Component.h"
#include "engine/core/Reflection.h"
#include "engine/ui/CanvasGroup.h"
#include "game/panels/DevOption.h"
#include "game/widgets/MyButton.h"

#include <vector>

namespace UI {

// The developer panel: a window of options, hidden on its first frame, shown and hidden at once.
class DevPanelWindow : public engine::Behaviour
{
public:
    static void Reflect(engine::Fields<DevPanelWindow>& f)
    {
        f.Field("_closeButton", &DevPanelWindow::_closeButton).Field("_devOptions", &DevPanelWindow::_devOptions);
    }

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void EnableWindow();
    void DisableWindow();
    bool IsShown() const;

private:
    void CheckOption(DevOption& option);

    engine::Ref<MyButton> _closeButton;
    engine::Ref<engine::CanvasGroup> _canvasGroup;
    std::vector<engine::Ref<DevOption>> _devOptions;
};

} // namespace UI
