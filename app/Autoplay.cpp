#include "app/Autoplay.h"

#include "engine/core/Time.h"
#include "engine/platform/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "game/widgets/ActionToPlay.h"
#include "game/flow/LevelManagerController.h"

#include <string>

namespace app {

namespace {

// The centre of the first interactable button whose path starts with `window` (a window object's path).
std::optional<glm::vec2> ButtonUnder(const std::string& window)
{
    for (engine::Button* button : engine::FindObjectsOfType<engine::Button>()) {
        if (!button->IsInteractable() || !button->GetGameObject().Path().starts_with(window))
            continue;
        auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform());
        if (!rect)
            continue;
        if (std::optional<engine::Rect> screen = rect->ScreenRect())
            return screen->Center();
    }
    return std::nullopt;
}

// A window is shown while its canvas is on.
bool WindowShown(const std::string& window)
{
    for (engine::Canvas* canvas : engine::FindObjectsOfType<engine::Canvas>())
        if (canvas->IsActiveAndEnabled() && canvas->GetGameObject().Path() == window)
            return true;
    return false;
}

} // namespace

std::optional<glm::vec2> Autoplay::ChooseTarget() const
{
    for (const char* window : {"SceneUI/VictoryWindow", "SceneUI/LosingWindow"})
        if (WindowShown(window))
            return ButtonUnder(window);
    auto* controller = engine::FindObjectOfType<Infrastructure::LevelManagerController>();
    if (!controller || !controller->Current() || !controller->Current()->CurrentLevel())
        return std::nullopt;
    if (controller->Current()->CurrentLevel()->LevelStarted())
        return std::nullopt;
    for (auto* prompt : engine::FindObjectsOfType<UI::ActionToPlay>()) {
        auto* rect = dynamic_cast<engine::RectTransform*>(&prompt->GetTransform());
        if (rect)
            if (std::optional<engine::Rect> screen = rect->ScreenRect())
                return screen->Center();
    }
    return std::nullopt;
}

void Autoplay::OnFrameBegin()
{
    if (_releasePending) {
        engine::Input::QueuePointer(engine::PointerPhase::Up, _pressed);
        _releasePending = false;
        return;
    }
    if (engine::Time::FrameCount() - _lastPress < PRESS_INTERVAL)
        return;
    std::optional<glm::vec2> target = ChooseTarget();
    if (!target)
        return;
    _pressed = *target;
    engine::Input::QueuePointer(engine::PointerPhase::Down, _pressed);
    _releasePending = true;
    _lastPress = engine::Time::FrameCount();
}

} // namespace app
