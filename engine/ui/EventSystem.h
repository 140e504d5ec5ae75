#pragma once

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/ui/CanvasSystem.h"
#include "engine/ui/PointerEvents.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class GameObject;

// The primary pointer in one frame: pressed and released during it, held now, and where it is (screen pixels,
// origin bottom-left). A press and a release may both fall in one frame.
struct PointerInput
{
    bool down = false;
    bool held = false;
    bool up = false;
    glm::vec2 position{0.0f};
};

// Casts the primary pointer against the interface once a frame (step 1, after input) and sends pointer events to
// the topmost element hit: enter and exit as the pointer moves over elements (to the hit object and its ancestors),
// down on a press, up on release (to the object that got the press), and click when the release hits the same
// clickable element as the press. Each event goes to the hit object or its nearest ancestor that handles it.
// Made by the first enabled canvas; tests drive it through ProcessPointer.
class EventSystem : public FrameSystem
{
public:
    // Makes the input and canvas systems first, so they step before this one.
    EventSystem();
    static EventSystem& Get() { return Runtime::Current().System<EventSystem>(); }

    // Whether any raycast target of the interface lies under the pointer's current position, pressed or not.
    static bool IsPointerOverInterface();
    static bool IsPointerOverInterface(glm::vec2 screenPoint);
    // Raycast targets under the point, topmost first.
    std::vector<UiRaycastHit> RaycastAll(glm::vec2 screenPoint);

    // One frame of pointer input; the frame calls it with Input's state.
    void ProcessPointer(const PointerInput& input);
    // A press and release of `target` as the pointer would make them at its centre: down, up and click reach the
    // same handlers a press on it reaches, whatever lies above it on screen. The keyboard focus presses this way.
    void Submit(GameObject& target);
    // Off: the frame leaves the pointer alone, so a test can drive ProcessPointer by hand between frames.
    void SetReadsInput(bool reads) { _readsInput = reads; }

    GameObject* HoveredObject() const { return _hovered.empty() ? nullptr : _hovered.front().Get(); }
    GameObject* PressedObject() const { return _pressTarget.Get(); }

    void OnFrameBegin() override;

private:
    GameObject* TopmostHit(glm::vec2 screenPoint);
    void UpdateHover(GameObject* hit, PointerEventData& data);
    void Press(GameObject* hit, PointerEventData& data);
    void Release(GameObject* hit, PointerEventData& data);

    bool _readsInput = true;
    // The hovered object first, then its ancestors.
    std::vector<Ref<GameObject>> _hovered;
    Ref<GameObject> _pressHit;
    Ref<GameObject> _pressTarget;
    Ref<GameObject> _pressClickTarget;
    glm::vec2 _pressPosition{0.0f};
    std::vector<UiRaycastHit> _hits;
    // Where the last cast was made; the first frame always casts.
    glm::vec2 _lastPosition{0.0f};
    bool _castOnce = false;
};

} // namespace engine
