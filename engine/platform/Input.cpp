/*
 * Buffers pointer, key and navigation events in one file-wide state and turns them into per-frame
 * answers. The Queue functions only append; ApplyQueued then drops the last frame's results, swaps
 * the queues out and runs the pointer events in arrival order through ApplyDown, ApplyMove and
 * ApplyUp. One held pointer at a time is primary and it alone drives the button flags, while the
 * position also follows a hovering mouse. Event getters read what the latest ApplyQueued left, so
 * a queued event stays unseen until the next one.
 */
#include "engine/platform/Input.h"

#include "engine/core/Runtime.h"
#include "engine/core/StaticState.h"
#include "engine/platform/InputSystem.h"

#include <algorithm>
#include <cctype>
#include <vector>

namespace engine {

namespace {
// The mouse and each finger are separate pointers.
struct PointerKey
{
    bool mouse = true;
    // Stays 0 for the mouse; the mouse flag keeps it distinct from a finger whose id is 0.
    int64_t finger = 0;
    bool operator==(const PointerKey&) const = default;
};

struct QueuedPointer
{
    PointerKey pointer;
    PointerPhase phase;
    glm::vec2 position;
};

struct InputState
{
    std::vector<QueuedPointer> queue;
    // Pointers held now, in the order they went down.
    std::vector<PointerKey> held;
    // Pointers pressed or released during this frame (for TouchCount).
    std::vector<PointerKey> touchedThisFrame;
    std::vector<PointerChange> primaryChanges;
    // Swapped with the queue while applying it, so neither reallocates in steady play.
    std::vector<QueuedPointer> applying;
    std::vector<char> queuedKeys;
    std::vector<char> keysDown;
    std::vector<NavigationKey> queuedNavigation;
    std::vector<NavigationKey> navigation;
    bool sidewaysNavigate = false;
    bool hasPrimary = false;
    PointerKey primary;
    bool down = false;
    bool up = false;
    bool pressedThisFrame = false;
    glm::vec2 position{0.0f, 0.0f};
};

InputState state;
// The reset also drops events still queued and the sideways setting.
const int RESET_TOKEN = StaticState::Register([] { state = InputState{}; });

bool Contains(const std::vector<PointerKey>& list, PointerKey pointer)
{
    return std::find(list.begin(), list.end(), pointer) != list.end();
}

void NoteTouched(PointerKey pointer)
{
    if (!Contains(state.touchedThisFrame, pointer))
        state.touchedThisFrame.push_back(pointer);
}

void ApplyDown(const QueuedPointer& event)
{
    // A repeated Down is ignored, so a pointer is in the held list at most once and a single Up
    // releases it.
    if (Contains(state.held, event.pointer))
        return;
    state.held.push_back(event.pointer);
    NoteTouched(event.pointer);
    // With finger 1 primary, a press of finger 2 changes only what TouchCount reports.
    if (state.hasPrimary)
        return;
    state.hasPrimary = true;
    state.primary = event.pointer;
    state.down = true;
    state.pressedThisFrame = true;
    state.position = event.position;
    state.primaryChanges.push_back({PointerPhase::Down, event.position});
}

void ApplyMove(const QueuedPointer& event)
{
    const bool isPrimary = state.hasPrimary && state.primary == event.pointer;
    // A hovering mouse still moves the pointer; a finger that is not primary does not.
    const bool hoveringMouse = !state.hasPrimary && event.pointer.mouse;
    if (!isPrimary && !hoveringMouse)
        return;
    state.position = event.position;
    state.primaryChanges.push_back({PointerPhase::Move, event.position});
}

void ApplyUp(const QueuedPointer& event)
{
    auto found = std::find(state.held.begin(), state.held.end(), event.pointer);
    // An Up with no matching Down raises no flag.
    if (found == state.held.end())
        return;
    state.held.erase(found);
    NoteTouched(event.pointer);
    if (!state.hasPrimary || state.primary != event.pointer)
        return;
    // A finger still held is not promoted here; the next accepted press becomes primary.
    state.hasPrimary = false;
    state.up = true;
    state.position = event.position;
    state.primaryChanges.push_back({PointerPhase::Up, event.position});
}

void Queue(PointerKey pointer, PointerPhase phase, glm::vec2 position)
{
    (void)RESET_TOKEN;
    state.queue.push_back({pointer, phase, position});
    // The system that applies the queue is made on first use.
    if (Runtime::Exists())
        InputSystem::Current();
}

} // namespace

bool Input::GetMouseButtonDown(int button)
{
    return button == 0 && state.down;
}

bool Input::GetMouseButton(int button)
{
    // After a Down and Up in one batch hasPrimary is already false, and pressedThisFrame keeps the
    // answer true.
    return button == 0 && (state.hasPrimary || state.pressedThisFrame);
}

bool Input::GetMouseButtonUp(int button)
{
    return button == 0 && state.up;
}

glm::vec2 Input::MousePosition()
{
    return state.position;
}

int Input::TouchCount()
{
    // Counts each pointer once: with finger 1 held from before and finger 2 tapped this frame, the
    // touched list gives 1 and the held list adds 1, making 2.
    int count = static_cast<int>(state.touchedThisFrame.size());
    for (PointerKey pointer : state.held)
        if (!Contains(state.touchedThisFrame, pointer))
            ++count;
    return count;
}

void Input::QueuePointer(PointerPhase phase, glm::vec2 position)
{
    Queue(PointerKey{}, phase, position);
}

void Input::QueueTouch(int64_t fingerId, PointerPhase phase, glm::vec2 position)
{
    Queue(PointerKey{false, fingerId}, phase, position);
}

const std::vector<PointerChange>& Input::PrimaryChangesThisFrame()
{
    return state.primaryChanges;
}

bool Input::IsKeyName(char key)
{
    const unsigned char code = static_cast<unsigned char>(key);
    // The range test comes first so that no locale can add letters beyond ASCII; the unsigned cast
    // keeps a negative char out of isalnum, where it is undefined.
    return code < 128 && std::isalnum(code);
}

namespace {
char Normalised(char key)
{
    return static_cast<char>(std::toupper(static_cast<unsigned char>(key)));
}
} // namespace

bool Input::GetKeyDown(char key)
{
    if (!IsKeyName(key))
        return false;
    return std::find(state.keysDown.begin(), state.keysDown.end(), Normalised(key)) != state.keysDown.end();
}

void Input::QueueKey(char key)
{
    (void)RESET_TOKEN;
    if (!IsKeyName(key))
        return;
    state.queuedKeys.push_back(Normalised(key));
    if (Runtime::Exists())
        InputSystem::Current();
}

const std::vector<char>& Input::KeysDownThisFrame()
{
    return state.keysDown;
}

const char* NavigationKeyName(NavigationKey key)
{
    switch (key) {
    case NavigationKey::Left:
        return "Left";
    case NavigationKey::Right:
        return "Right";
    case NavigationKey::Up:
        return "Up";
    case NavigationKey::Down:
        return "Down";
    case NavigationKey::Submit:
        break;
    }
    // Submit shares this return, so a value outside the enum also yields a valid string.
    return "Enter";
}

void Input::QueueNavigation(NavigationKey key)
{
    (void)RESET_TOKEN;
    state.queuedNavigation.push_back(key);
    if (Runtime::Exists())
        InputSystem::Current();
}

const std::vector<NavigationKey>& Input::NavigationThisFrame()
{
    return state.navigation;
}

bool Input::SidewaysKeysNavigate()
{
    return state.sidewaysNavigate;
}

void Input::SetSidewaysKeysNavigate(bool navigate)
{
    // Takes effect at once and outlasts ApplyQueued, unlike the queued events.
    state.sidewaysNavigate = navigate;
}

void Input::ApplyQueued()
{
    // Clearing before the swap hands an empty vector back to the queue; otherwise the last frame's
    // presses would be applied again.
    state.keysDown.clear();
    std::swap(state.keysDown, state.queuedKeys);
    state.navigation.clear();
    std::swap(state.navigation, state.queuedNavigation);
    state.down = false;
    state.up = false;
    state.pressedThisFrame = false;
    state.touchedThisFrame.clear();
    state.primaryChanges.clear();
    state.applying.clear();
    std::swap(state.applying, state.queue);
    // Down at (10,20), Move to (12,20) and Up at (15,20) in one batch leave both flags set, the
    // position at (15,20) and three primary changes.
    for (const QueuedPointer& event : state.applying) {
        switch (event.phase) {
        case PointerPhase::Down:
            ApplyDown(event);
            break;
        case PointerPhase::Move:
            ApplyMove(event);
            break;
        case PointerPhase::Up:
            ApplyUp(event);
            break;
        }
    }
}

} // namespace engine
