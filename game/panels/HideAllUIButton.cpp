/*
 * Switches the scene's windows off on a click and leaves a coroutine polling each frame for the
 * press that switches them on again. The coroutine gets its own reference to the scene UI and uses
 * nothing of the button.
 */
#include "game/panels/HideAllUIButton.h"

#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"
#include "engine/platform/Screen.h"
#include "game/panels/ISceneWindows.h"

#include <algorithm>

namespace UI {

void HideAllUIButton::Awake()
{
    MyButton::Awake();
    // The interface is not a component type, so the cast is needed to hold its object in a
    // component reference.
    _sceneUi.Reset(dynamic_cast<engine::Component*>(engine::FindObjectOfType<ISceneWindows>()));
}

void HideAllUIButton::ClickButton()
{
    if (!Interactable())
        return;
    MyButton::ClickButton();
    auto* windows = dynamic_cast<ISceneWindows*>(_sceneUi.Get());
    auto* host = dynamic_cast<engine::Behaviour*>(_sceneUi.Get());
    if (!windows || !host)
        return;
    windows->SetActiveAllWindow(false);
    if (_devPanelWindow)
        _devPanelWindow->DisableWindow();
    // Ends the previous watcher, so repeated clicks do not stack loops.
    if (_checkCornerClickLoop)
        host->StopCoroutine(_checkCornerClickLoop);
    _checkCornerClickLoop = host->StartCoroutine(CheckCornerClick(_sceneUi));
}

engine::Routine HideAllUIButton::CheckCornerClick(engine::Ref<engine::Component> sceneUi)
{
    const int width = engine::Screen::Width();
    const int height = engine::Screen::Height();
    // On a 1080 x 1920 screen the box is 216 pixels, so a press counts when x > 864 and y > 1704.
    // The size is read once, before the loop starts.
    const float box = static_cast<float>(std::min(width, height)) / CORNER_BOX_DIVISOR;
    while (true) {
        const glm::vec2 position = engine::Input::MousePosition();
        if (engine::Input::GetMouseButtonDown(0) && position.x > width - box && position.y > height - box) {
            if (auto* windows = dynamic_cast<ISceneWindows*>(sceneUi.Get()))
                windows->SetActiveAllWindow(true);
            co_return;
        }
        co_await engine::NextFrame{};
    }
}

} // namespace UI
