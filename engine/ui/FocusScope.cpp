/*
 * Decides which buttons under one object the keyboard focus may rest on. The scope is registered
 * with the focus system while enabled, and answers its questions from the current hierarchy
 * without caching. Collecting applies the same test to each button that callers can apply to a
 * single one.
 */
#include "engine/ui/FocusScope.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/FocusSystem.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {
// Below this a faded element or a popped-out button counts as not shown.
constexpr float MIN_ALPHA = 0.01f;
// Compared with the screen rectangle's width and height, so it is in screen pixels.
constexpr float MIN_SIZE = 1.0f;

const Canvas* CanvasOf(const GameObject& object)
{
    const auto* rect = dynamic_cast<const RectTransform*>(&object.GetTransform());
    return rect ? rect->GetCanvas() : nullptr;
}
} // namespace

void FocusScope::Reflect(Fields<FocusScope>& fields)
{
    fields.Field("_modal", &FocusScope::_modal).Field("_firstSelected", &FocusScope::_firstSelected);
}

void FocusScope::OnEnable()
{
    FocusSystem::Get().Register(*this);
}

void FocusScope::OnDisable()
{
    // Find avoids creating the focus system just to leave it.
    if (FocusSystem* system = FocusSystem::Find())
        system->Unregister(*this);
}

bool FocusScope::IsOpen() const
{
    if (!IsActiveAndEnabled())
        return false;
    const Canvas* canvas = CanvasOf(GetGameObject());
    // A nested canvas may be enabled while its root is not, so both are tested.
    if (!canvas || !canvas->IsActiveAndEnabled() || !canvas->RootCanvas().IsActiveAndEnabled())
        return false;
    const GroupState group = CanvasGroup::StateOf(GetGameObject());
    return group.interactable && group.alpha >= MIN_ALPHA;
}

int FocusScope::SortOrder() const
{
    const Canvas* canvas = CanvasOf(GetGameObject());
    return canvas ? canvas->RootCanvas().SortOrder() : 0;
}

bool FocusScope::IsSelectable(const Button& button) const
{
    if (!button.Focusable() || !button.IsInteractable())
        return false;
    // A button under a nested scope belongs to that one, even when asked about directly.
    if (button.GetComponentInParent<FocusScope>() != this)
        return false;
    if (CanvasGroup::StateOf(button.GetGameObject()).alpha < MIN_ALPHA)
        return false;
    const auto* rect = dynamic_cast<const RectTransform*>(&button.GetTransform());
    const std::optional<Rect> screen = rect ? rect->ScreenRect() : std::nullopt;
    return screen && screen->Width() >= MIN_SIZE && screen->Height() >= MIN_SIZE;
}

void FocusScope::Selectables(std::vector<Button*>& out) const
{
    out.clear();
    if (IsOpen())
        Collect(GetTransform(), out);
}

void FocusScope::Collect(Transform& node, std::vector<Button*>& out) const
{
    GameObject& object = node.GetGameObject();
    if (!object.ActiveInHierarchy())
        return;
    // The walk starts at this scope's own object, which must not end it; other scopes list their
    // own buttons.
    if (FocusScope* nested = object.GetComponent<FocusScope>(); nested && nested != this)
        return;
    if (Button* button = object.GetComponent<Button>(); button && IsSelectable(*button))
        out.push_back(button);
    for (Transform* child : node.Children())
        Collect(*child, out);
}

} // namespace engine
