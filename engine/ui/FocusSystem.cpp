/*
 * Moves a keyboard focus among the buttons of the topmost open scope and frames the focused one
 * with an outline. Follow chooses the scope, refills the shared list of selectable buttons and
 * replaces a lost focus; the searches read that list, so they must run after it. Keys are handled
 * at the start of the frame, and Follow runs again at its end to catch scopes and buttons that
 * changed meanwhile. The outline is a single object that moves from button to button as a child.
 */
#include "engine/ui/FocusSystem.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/FocusScope.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <limits>

namespace engine {

namespace {
// White, apart from the yellow frame of a chosen shop cell.
constexpr Color OUTLINE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
// A button off to the side counts this much more than one straight ahead.
constexpr float SIDEWAYS_WEIGHT = 2.0f;

glm::vec2 CentreOf(const Button& button)
{
    const auto* rect = dynamic_cast<const RectTransform*>(&button.GetTransform());
    const std::optional<Rect> screen = rect ? rect->ScreenRect() : std::nullopt;
    // A button without a screen rectangle is treated as lying at the origin.
    return screen ? screen->Center() : glm::vec2(0.0f);
}

glm::vec2 DirectionOf(NavigationKey key)
{
    switch (key) {
    case NavigationKey::Left:
        return {-1.0f, 0.0f};
    case NavigationKey::Right:
        return {1.0f, 0.0f};
    case NavigationKey::Up:
        return {0.0f, 1.0f};
    case NavigationKey::Down:
        return {0.0f, -1.0f};
    case NavigationKey::Submit:
        break;
    }
    // Submit has no direction. With a zero vector nothing lies ahead, so Toward would return null.
    return {0.0f, 0.0f};
}

// One edge of the outline: a bar along a side of its parent, outside it.
void AddBar(GameObject& outline, glm::vec2 anchorMin, glm::vec2 anchorMax, glm::vec2 pivot, glm::vec2 size)
{
    GameObject& bar = GameObject::Create<RectTransform>("Edge", &outline.GetTransform());
    auto& rect = static_cast<RectTransform&>(bar.GetTransform());
    rect.SetAnchors(anchorMin, anchorMax);
    rect.SetPivot(pivot);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(glm::vec2(0.0f));
    Image& image = bar.AddComponent<Image>();
    image.SetColor(OUTLINE_COLOR);
    // The outline must not be a raycast target, or it would take the pointer from what lies under
    // its bars.
    image.SetRaycastTarget(false);
}
} // namespace

FocusSystem::FocusSystem()
{
    EventSystem::Get();
}

void FocusSystem::Register(FocusScope& scope)
{
    // Removing first prevents duplicates and puts a scope that registers again at the end, where
    // it wins ties in sort order.
    Unregister(scope);
    _scopes.emplace_back(&scope);
}

void FocusSystem::Unregister(FocusScope& scope)
{
    std::erase_if(_scopes, [&](const Ref<FocusScope>& item) { return !item || item.Get() == &scope; });
}

FocusScope* FocusSystem::TopmostOpenScope()
{
    FocusScope* topmost = nullptr;
    for (const Ref<FocusScope>& item : _scopes) {
        FocusScope* scope = item.Get();
        // Only a strictly lower order is rejected: of two scopes with order 5, the later
        // registered one wins.
        if (!scope || !scope->IsOpen() || (topmost && scope->SortOrder() < topmost->SortOrder()))
            continue;
        scope->Selectables(_selectables);
        // An open scope with nothing to select does not take the focus from one below it. The list
        // now holds the buttons of the last scope examined, perhaps not the winner's, so Follow
        // fills it again.
        if (!_selectables.empty())
            topmost = scope;
    }
    return topmost;
}

Button* FocusSystem::Focused() const
{
    return _focused.Get();
}

GameObject* FocusSystem::Outline() const
{
    return _outline.Get();
}

bool FocusSystem::Follow()
{
    FocusScope* scope = TopmostOpenScope();
    if (!scope) {
        // Forgetting the scope makes its next opening count as a change, so the focus starts
        // afresh from Start.
        _scope.Reset();
        return false;
    }
    scope->Selectables(_selectables);
    if (scope != _scope.Get()) {
        _scope.Reset(scope);
        Place(Start(*scope));
        return true;
    }
    // The button may be destroyed by now, so the search uses the centre remembered when it was
    // focused.
    if (Button* focused = _focused.Get(); !focused || !scope->IsSelectable(*focused))
        Place(Nearest(_focusedCentre));
    return true;
}

Button* FocusSystem::Start(FocusScope& scope)
{
    if (Button* first = scope.FirstSelected(); first && scope.IsSelectable(*first))
        return first;
    // The list cannot be empty here: TopmostOpenScope returns only scopes with at least one
    // selectable button.
    return _selectables.front();
}

Button* FocusSystem::Nearest(glm::vec2 from) const
{
    Button* nearest = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Button* button : _selectables)
        if (const float distance = glm::distance(CentreOf(*button), from); distance < best) {
            best = distance;
            nearest = button;
        }
    return nearest;
}

// The selectable ahead of the focused one in `direction` (within 45 degrees of it) with the least distance ahead plus
// weighted distance aside; none when nothing lies ahead.
Button* FocusSystem::Toward(glm::vec2 direction) const
{
    const glm::vec2 from = _focusedCentre;
    Button* chosen = nullptr;
    float best = std::numeric_limits<float>::max();
    for (Button* button : _selectables) {
        const glm::vec2 offset = CentreOf(*button) - from;
        const float ahead = glm::dot(offset, direction);
        // The size of the cross product is the distance off the axis. Going right, an offset of
        // (100, 30) gives ahead 100 and aside 30, a score of 160, so a button at (150, 0) with
        // score 150 is chosen instead. An offset of (50, 50) lies at exactly 45 degrees and is
        // left out.
        const float aside = std::abs(offset.x * direction.y - offset.y * direction.x);
        // Only what lies within 45 degrees of the direction counts as ahead.
        if (button == _focused.Get() || ahead < 1.0f || aside >= ahead)
            continue;
        if (const float score = ahead + SIDEWAYS_WEIGHT * aside; score < best) {
            best = score;
            chosen = button;
        }
    }
    return chosen;
}

void FocusSystem::Place(Button* button)
{
    _focused.Reset(button);
    // Clearing the focus keeps the old centre, so Nearest still has a place to search from.
    if (button)
        _focusedCentre = CentreOf(*button);
}

void FocusSystem::Navigate(NavigationKey key)
{
    if (!Follow())
        return;
    if (key == NavigationKey::Submit) {
        // Enter presses the focused button even if the outline was hidden until now.
        _shown = true;
        if (Button* focused = _focused.Get())
            EventSystem::Get().Submit(focused->GetGameObject());
        return;
    }
    // The first arrow key only reveals where the focus is; the next one moves it.
    if (!_shown) {
        _shown = true;
        return;
    }
    if (Button* next = Toward(DirectionOf(key)))
        Place(next);
}

void FocusSystem::OnFrameBegin()
{
    // Runs before the keys, so a key in the same frame as a click shows the outline again.
    if (Input::GetMouseButtonDown(0))
        _shown = false;
    // Each key calls Follow anew, because a submit may have opened or closed a scope before the
    // next key is handled.
    for (NavigationKey key : Input::NavigationThisFrame())
        Navigate(key);
    if (!Input::NavigationThisFrame().empty())
        UpdateOutline();
}

void FocusSystem::OnFrameEnd()
{
    const bool open = Follow();
    // Without an open modal scope, the left and right keys are given back to steering.
    Input::SetSidewaysKeysNavigate(open && _scope && _scope->IsModal());
    UpdateOutline();
}

void FocusSystem::UpdateOutline()
{
    Button* focused = _focused.Get();
    const bool visible = _shown && focused && _scope;
    if (!visible) {
        if (GameObject* outline = _outline.Get(); outline && outline->ActiveSelf())
            outline->SetActive(false);
        return;
    }
    // If the outline object was destroyed, its reference is empty and a new one is built.
    GameObject& outline = _outline ? *_outline.Get() : MakeOutline();
    // Fitting is needed only when the focus has moved to another button.
    if (outline.GetTransform().Parent() != &focused->GetTransform()) {
        outline.GetTransform().SetParent(&focused->GetTransform(), false);
        Fit(outline);
    }
    if (!outline.ActiveSelf())
        outline.SetActive(true);
}

// Stretched over its new parent and reaching out past its edges; the bars are placed again on the new size, which
// they do not follow by themselves.
void FocusSystem::Fit(GameObject& outline)
{
    auto& rect = static_cast<RectTransform&>(outline.GetTransform());
    rect.SetAnchoredPosition(glm::vec2(0.0f));
    // The anchors span the parent, so this is the extra size over it. With a gap of 4 and a width
    // of 3, it is 14, or 7 on each side.
    rect.SetSizeDelta(glm::vec2(2.0f * (OUTLINE_GAP + OUTLINE_WIDTH)));
    for (Transform* bar : rect.Children())
        static_cast<RectTransform*>(bar)->SetAnchoredPosition(glm::vec2(0.0f));
}

// A frame of four bars, one along each edge.
GameObject& FocusSystem::MakeOutline()
{
    GameObject& outline = GameObject::Create<RectTransform>(OUTLINE_NAME);
    auto& rect = static_cast<RectTransform&>(outline.GetTransform());
    rect.SetAnchors(glm::vec2(0.0f), glm::vec2(1.0f));
    rect.SetPivot(glm::vec2(0.5f));
    // Each bar's pivot lies on the outline's edge, so the bar grows inwards and leaves the gap
    // free: with the same numbers it covers 7 to 4 units from the button. Bars run the full length
    // of their sides and overlap at the corners.
    AddBar(outline, {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, 0.5f}, {OUTLINE_WIDTH, 0.0f});
    AddBar(outline, {1.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.5f}, {OUTLINE_WIDTH, 0.0f});
    AddBar(outline, {0.0f, 0.0f}, {1.0f, 0.0f}, {0.5f, 0.0f}, {0.0f, OUTLINE_WIDTH});
    AddBar(outline, {0.0f, 1.0f}, {1.0f, 1.0f}, {0.5f, 1.0f}, {0.0f, OUTLINE_WIDTH});
    _outline.Reset(&outline);
    return outline;
}

} // namespace engine
