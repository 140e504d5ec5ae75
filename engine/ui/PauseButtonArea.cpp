/*
 * Reports this object's screen rectangle to PauseButton on each late update, and withdraws it
 * while the button is not offered, has no screen rectangle or is covered.
 */
#include "engine/ui/PauseButtonArea.h"

#include "engine/core/GameObject.h"
#include "engine/platform/PauseButton.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void PauseButtonArea::LateUpdate()
{
    const bool offered = PauseButton::Offered();
    // Done before OnTop casts its ray, so that the hit test sees this frame's setting.
    if (CanvasGroup* group = GetComponent<CanvasGroup>()) {
        group->SetAlpha(offered ? 1.0f : 0.0f);
        group->SetBlocksRaycasts(offered);
    }
    const auto* rect = dynamic_cast<const RectTransform*>(&GetGameObject().GetTransform());
    const std::optional<Rect> screen = rect ? rect->ScreenRect() : std::nullopt;
    // Only the centre is tested, so a window over just an edge leaves the area in place.
    if (!offered || !screen || !OnTop(screen->Center())) {
        PauseButton::SetArea(std::nullopt);
        return;
    }
    PauseButton::SetArea(PauseButton{screen->min, screen->max});
}

void PauseButtonArea::OnDisable()
{
    // Keeps the last reported rectangle from outliving the component's updates.
    PauseButton::SetArea(std::nullopt);
}

bool PauseButtonArea::OnTop(glm::vec2 screenPoint) const
{
    EventSystem* events = Runtime::Current().FindSystem<EventSystem>();
    if (!events)
        return false;
    // Its own image is a raycast target: nothing hit means a window above hides it (faded, not taking presses).
    const std::vector<UiRaycastHit> hits = events->RaycastAll(screenPoint);
    if (hits.empty() || !hits.front().object)
        return false;
    // Walks up from the frontmost hit, so a hit on a child of this object counts as its own.
    for (const Transform* node = &hits.front().object->GetTransform(); node; node = node->Parent())
        if (node == &GetGameObject().GetTransform())
            return true;
    return false;
}

} // namespace engine
