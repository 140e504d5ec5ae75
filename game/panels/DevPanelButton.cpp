/*
 * Creates the developer panel when the button awakes and shows that same copy on later clicks.
 */
#include "game/panels/DevPanelButton.h"

#include "engine/core/Instantiate.h"
#include "engine/core/Runtime.h"
#include "engine/ui/Canvas.h"
#include "game/panels/ISceneWindows.h"

namespace UI {

void DevPanelButton::Awake()
{
    if (!_isEnable) {
        // Returns before MyButton::Awake, so a switched-off button gets neither the base setup nor
        // a panel.
        GetGameObject().SetActive(false);
        return;
    }
    MyButton::Awake();
    _sceneUi.Reset(dynamic_cast<engine::Component*>(engine::FindObjectOfType<ISceneWindows>()));
    // Without a canvas above it or a template, no panel is made, and clicks then do only the base
    // work.
    engine::Canvas* canvas = GetComponentInParent<engine::Canvas>();
    if (canvas && _devPanelWindowTemplate)
        _devPanelWindow.Reset(&engine::Instantiate(*_devPanelWindowTemplate, &canvas->GetTransform()));
}

void DevPanelButton::ClickButton()
{
    if (!Interactable())
        return;
    MyButton::ClickButton();
    if (_isEnable && _devPanelWindow)
        _devPanelWindow->EnableWindow();
}

} // namespace UI
