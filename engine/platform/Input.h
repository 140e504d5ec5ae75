#pragma once

#include <glm/vec2.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class PointerPhase
{
    Down,
    Move,
    Up
};

// A change of the primary pointer: a press, a move (held or a hovering mouse) or a release.
struct PointerChange
{
    PointerPhase phase = PointerPhase::Down;
    glm::vec2 position{0.0f, 0.0f};
};

// A key that moves the interface's keyboard focus or presses the focused element (Enter).
enum class NavigationKey
{
    Left,
    Right,
    Up,
    Down,
    Submit
};

// "Left", "Right", "Up", "Down", "Enter": as input files and recordings write them.
const char* NavigationKeyName(NavigationKey key);

// The primary pointer: mouse button 0, or the first finger on a touch screen. Events are queued as they arrive
// and applied together at step 1 of the next frame, so every reader in a frame sees the same state.
class Input
{
public:
    // Pressed during this frame. Only button 0 exists; other buttons read false.
    static bool GetMouseButtonDown(int button);
    // Held now, and also in a frame whose press was released in the same frame, so a quick tap reads as held once.
    static bool GetMouseButton(int button);
    // Released during this frame.
    static bool GetMouseButtonUp(int button);
    // Pixels, origin bottom-left; the position of the last applied event (mouse moves count without a press).
    static glm::vec2 MousePosition();
    // Pointers touching during this frame: held now, or pressed or released in it. The mouse counts as a finger.
    static int TouchCount();

    // Queues a primary-pointer event for the start of the next frame.
    static void QueuePointer(PointerPhase phase, glm::vec2 position);
    // Queues a finger event. The first finger down while none is held becomes the primary pointer until it lifts.
    static void QueueTouch(int64_t fingerId, PointerPhase phase, glm::vec2 position);
    // The primary-pointer changes applied at step 1 of this frame, in order: fed back through QueuePointer at the
    // same frames they give the same pointer state (replays record these).
    static const std::vector<PointerChange>& PrimaryChangesThisFrame();

    // Keys are named by their character: the number keys '0'-'9' and the letters 'A'-'Z' (either case).
    static bool IsKeyName(char key);
    // Pressed during this frame. Headless runs have no keyboard, so only scripted presses arrive there.
    static bool GetKeyDown(char key);
    // Queues a key press for the start of the next frame; a key that is not named above is ignored.
    static void QueueKey(char key);
    // The key presses applied at step 1 of this frame, in order (replays record these).
    static const std::vector<char>& KeysDownThisFrame();

    // Queues a focus key for the start of the next frame.
    static void QueueNavigation(NavigationKey key);
    // The focus keys applied at step 1 of this frame, in order.
    static const std::vector<NavigationKey>& NavigationThisFrame();
    // Whether left and right move the interface's focus rather than the keyboard's finger: set by the interface
    // at the end of each frame for the keys that arrive before the next one. Up, down and Enter never steer.
    static bool SidewaysKeysNavigate();
    static void SetSidewaysKeysNavigate(bool navigate);

private:
    friend class InputSystem;
    // Step 1: clears the flags of the last frame and applies the queued events in order.
    static void ApplyQueued();
};

} // namespace engine
