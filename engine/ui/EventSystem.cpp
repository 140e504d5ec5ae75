/*
 * Turns the pointer's state into enter, exit, down, up and click calls on components found by
 * walking up from the topmost hit object. A frame that needs work casts once, updates the hover
 * chain, then handles the press and then the release, so both may fall in one frame and still make
 * a click. The targets chosen at the press are kept as references until the release, which sends a
 * click only if it resolves to the same object. Submit sends the same down, up and click sequence
 * to a given object without casting.
 */
#include "engine/ui/EventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Reflection.h"
#include "engine/platform/Input.h"
#include "engine/platform/InputSystem.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {

namespace {
// Every enabled handler of kind H on the object, as references, so one handler destroying another is safe.
template <class H> std::vector<Ref<Component>> HandlersOn(const GameObject& object)
{
    std::vector<Ref<Component>> handlers;
    // The interface is found by dynamic_cast, so one component can handle several kinds of event.
    // Disabled or inactive ones are left out.
    for (Component* component : object.Components())
        if (dynamic_cast<H*>(component) && component->IsActiveAndEnabled())
            handlers.emplace_back(component);
    return handlers;
}

// The object itself or its nearest ancestor with a handler of kind H.
template <class H> GameObject* HandlerObject(GameObject* object)
{
    // Only enabled handlers count, so an object whose handler is disabled is passed over and the
    // event goes to an ancestor that can take it.
    for (Transform* node = object ? &object->GetTransform() : nullptr; node; node = node->Parent())
        if (!HandlersOn<H>(node->GetGameObject()).empty())
            return &node->GetGameObject();
    return nullptr;
}

// Calls every handler of kind H on the object. A handler that throws is logged and the others still run.
template <class H, class Call> bool Send(GameObject* object, const char* event, Call&& call)
{
    if (!object || !object->IsAlive())
        return false;
    const std::vector<Ref<Component>> handlers = HandlersOn<H>(*object);
    for (const Ref<Component>& handler : handlers) {
        Component* component = handler.Get();
        // Tested again because a handler called earlier in this loop may have destroyed or
        // disabled this one.
        if (!component || !component->IsActiveAndEnabled())
            continue;
        try {
            // The cast cannot give null: HandlersOn kept only components that are of kind H.
            call(*dynamic_cast<H*>(component));
        } catch (const std::exception& error) {
            const TypeInfo* type = ComponentRegistry::Instance().Of(*component);
            Log::Error("{}.{} on {}: {}", type ? type->name : std::string("Component"), event, object->Name(),
                       error.what());
        }
    }
    // True means the object had handlers when the call began, even if they threw or were skipped.
    return !handlers.empty();
}

std::vector<Ref<GameObject>> ChainOf(GameObject* hit)
{
    std::vector<Ref<GameObject>> chain;
    // Runs from the hit object up to the root; a null hit gives an empty chain.
    for (Transform* node = hit ? &hit->GetTransform() : nullptr; node; node = node->Parent())
        chain.emplace_back(&node->GetGameObject());
    return chain;
}

bool Contains(const std::vector<Ref<GameObject>>& chain, const GameObject* object)
{
    return std::any_of(chain.begin(), chain.end(), [&](const Ref<GameObject>& item) { return item.Get() == object; });
}
} // namespace

EventSystem::EventSystem()
{
    InputSystem::Current();
    CanvasSystem::Get();
}

bool EventSystem::IsPointerOverInterface()
{
    return IsPointerOverInterface(Input::MousePosition());
}

bool EventSystem::IsPointerOverInterface(glm::vec2 screenPoint)
{
    // Find is used instead of Get so that merely asking does not create the canvas system.
    CanvasSystem* canvases = CanvasSystem::Find();
    if (!canvases)
        return false;
    return canvases->AnyHit(screenPoint);
}

std::vector<UiRaycastHit> EventSystem::RaycastAll(glm::vec2 screenPoint)
{
    std::vector<UiRaycastHit> hits;
    CanvasSystem::Get().Raycast(screenPoint, hits);
    return hits;
}

GameObject* EventSystem::TopmostHit(glm::vec2 screenPoint)
{
    // Casts into a member buffer that is reused from frame to frame. Hits come topmost first, so
    // the front one is the target.
    CanvasSystem::Get().Raycast(screenPoint, _hits);
    return _hits.empty() ? nullptr : _hits.front().object;
}

void EventSystem::OnFrameBegin()
{
    if (!_readsInput)
        return;
    PointerInput input;
    input.down = Input::GetMouseButtonDown(0);
    input.held = Input::GetMouseButton(0);
    input.up = Input::GetMouseButtonUp(0);
    input.position = Input::MousePosition();
    ProcessPointer(input);
}

void EventSystem::ProcessPointer(const PointerInput& input)
{
    // Raycast does not refit canvases itself, so this must run before the cast for hits to match
    // the current screen size.
    CanvasSystem::Get().Refresh();
    // A pointer that neither moved nor pressed nor released keeps what it hovers, as long as that is still shown:
    // the interface is not cast against every frame of a resting pointer.
    GameObject* hovered = HoveredObject();
    // If the hovered object was destroyed, the chain is not empty but its front reference gives
    // null, so the pointer is not resting and a new cast finds what is there now.
    const bool resting = _castOnce && !input.down && !input.up && input.position == _lastPosition &&
                         (_hovered.empty() || (hovered && hovered->ActiveInHierarchy()));
    if (resting)
        return;
    _castOnce = true;
    _lastPosition = input.position;
    GameObject* hit = TopmostHit(input.position);
    PointerEventData data;
    data.position = input.position;
    data.pressPosition = _pressPosition;
    data.hitObject = hit;
    data.pressObject = _pressHit.Get();
    // Hover comes before the press, so an element that appears under the pointer and is pressed in
    // the same frame gets its enter before its down.
    UpdateHover(hit, data);
    if (input.down)
        Press(hit, data);
    if (input.up)
        Release(hit, data);
}

// Exits go to the objects no longer under the pointer (deepest first), enters to the newly covered ones.
void EventSystem::UpdateHover(GameObject* hit, PointerEventData& data)
{
    // With a hit, only a change of the deepest object matters, since its ancestors follow from it.
    // Without one, there is work only if something was hovered.
    if (hit ? hit == HoveredObject() : _hovered.empty())
        return;
    std::vector<Ref<GameObject>> chain = ChainOf(hit);
    // The new chain is stored before any event is sent, so a handler that asks for HoveredObject
    // gets the new one. Moving from an icon to a label in the same panel changes {icon, panel} to
    // {label, panel}: the icon gets an exit, the label an enter, and the panel nothing.
    const std::vector<Ref<GameObject>> previous = std::move(_hovered);
    _hovered = chain;
    for (const Ref<GameObject>& old : previous)
        if (GameObject* object = old.Get(); object && !Contains(chain, object))
            Send<IPointerExitHandler>(object, "HandlePointerExit",
                                      [&](IPointerExitHandler& handler) { handler.HandlePointerExit(data); });
    for (const Ref<GameObject>& next : chain)
        if (GameObject* object = next.Get(); object && !Contains(previous, object))
            Send<IPointerEnterHandler>(object, "HandlePointerEnter",
                                       [&](IPointerEnterHandler& handler) { handler.HandlePointerEnter(data); });
}

void EventSystem::Press(GameObject* hit, PointerEventData& data)
{
    _pressPosition = data.position;
    _pressHit.Reset(hit);
    data.pressPosition = data.position;
    data.pressObject = hit;
    // Resolved before the down handlers run, so changes they make do not alter which object the
    // press can click.
    _pressClickTarget.Reset(HandlerObject<IPointerClickHandler>(hit));
    GameObject* downTarget = HandlerObject<IPointerDownHandler>(hit);
    Send<IPointerDownHandler>(downTarget, "HandlePointerDown",
                              [&](IPointerDownHandler& handler) { handler.HandlePointerDown(data); });
    // Without a down handler, the clickable object counts as pressed and receives the up event.
    _pressTarget.Reset(downTarget ? downTarget : _pressClickTarget.Get());
}

void EventSystem::Release(GameObject* hit, PointerEventData& data)
{
    GameObject* pressTarget = _pressTarget.Get();
    GameObject* clickTarget = _pressClickTarget.Get();
    // The press is cleared before any handler runs, so PressedObject is already null inside the up
    // and click handlers.
    _pressTarget.Reset();
    _pressClickTarget.Reset();
    _pressHit.Reset();
    Send<IPointerUpHandler>(pressTarget, "HandlePointerUp",
                            [&](IPointerUpHandler& handler) { handler.HandlePointerUp(data); });
    // Both ends are compared after resolving to a handler: pressing a button's label and releasing
    // on its icon still clicks the button. Releasing over nothing resolves to null and clicks
    // nothing.
    if (clickTarget && HandlerObject<IPointerClickHandler>(hit) == clickTarget)
        Send<IPointerClickHandler>(clickTarget, "HandlePointerClick",
                                   [&](IPointerClickHandler& handler) { handler.HandlePointerClick(data); });
}

} // namespace engine

namespace engine {

void EventSystem::Submit(GameObject& target)
{
    PointerEventData data;
    // Without a rectangle on screen, the event keeps its default position and the handlers are
    // still called.
    if (const auto* rect = dynamic_cast<const RectTransform*>(&target.GetTransform()))
        if (const std::optional<Rect> screen = rect->ScreenRect())
            data.position = screen->Center();
    data.pressPosition = data.position;
    data.hitObject = &target;
    data.pressObject = &target;
    // Both targets are resolved before anything is sent and held as references, since the down
    // handler may destroy either. The pointer's own press fields are not touched, so a mouse press
    // in progress carries on.
    const Ref<GameObject> clickTarget(HandlerObject<IPointerClickHandler>(&target));
    const Ref<GameObject> downTarget(HandlerObject<IPointerDownHandler>(&target));
    Send<IPointerDownHandler>(downTarget.Get(), "HandlePointerDown",
                              [&](IPointerDownHandler& handler) { handler.HandlePointerDown(data); });
    // Same fallback as in Press: without a down target, the clickable object gets the up.
    Send<IPointerUpHandler>(downTarget ? downTarget.Get() : clickTarget.Get(), "HandlePointerUp",
                            [&](IPointerUpHandler& handler) { handler.HandlePointerUp(data); });
    Send<IPointerClickHandler>(clickTarget.Get(), "HandlePointerClick",
                               [&](IPointerClickHandler& handler) { handler.HandlePointerClick(data); });
}

} // namespace engine
