#pragma once

#include "engine/core/Object.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Input.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Button;
class FocusScope;
class GameObject;

// The interface's keyboard focus. At step 1, after the pointer, it applies the frame's focus keys to the topmost
// open scope (highest canvas sort order; of equals, the one enabled last): while the keys are not in use the first
// arrow only shows where the focus is; then an arrow moves it to the nearest selectable button in that direction
// and stops at the edge, and Enter presses the focused button through the pointer's own events (EventSystem::
// Submit), so a key press and a click do the same. An outline marks the focused button while the keys are in use;
// a pointer press hides it. When the focused button goes away the focus moves to the selectable nearest to where
// it was. At the end of each frame it tells Input whether left and right navigate (a modal scope is open).
// Made by the first enabled scope.
class FocusSystem : public FrameSystem
{
public:
    // Outline thickness and its distance from the button's edge, in canvas units.
    static constexpr float OUTLINE_WIDTH = 8.0f;
    static constexpr float OUTLINE_GAP = 6.0f;
    static constexpr const char* OUTLINE_NAME = "FocusOutline";

    // Makes the event system first, so that the pointer is handled before the keys.
    FocusSystem();
    static FocusSystem& Get() { return Runtime::Current().System<FocusSystem>(); }
    static FocusSystem* Find() { return Runtime::Exists() ? Runtime::Current().FindSystem<FocusSystem>() : nullptr; }

    void Register(FocusScope& scope);
    void Unregister(FocusScope& scope);

    // The open scope with a selectable button that the keys go to, or none.
    FocusScope* TopmostOpenScope();
    Button* Focused() const;
    // Whether the keys are in use (the outline shows on the focused button).
    bool IsShown() const { return _shown; }
    GameObject* Outline() const;

    void Navigate(NavigationKey key);
    void OnFrameBegin() override;
    void OnFrameEnd() override;

private:
    // Follows the topmost scope and keeps the focus on a selectable button of it; false when there is none.
    bool Follow();
    Button* Start(FocusScope& scope);
    Button* Nearest(glm::vec2 from) const;
    Button* Toward(glm::vec2 direction) const;
    void Place(Button* button);
    void UpdateOutline();
    GameObject& MakeOutline();
    static void Fit(GameObject& outline);

    std::vector<Ref<FocusScope>> _scopes;
    Ref<FocusScope> _scope;
    Ref<Button> _focused;
    glm::vec2 _focusedCentre{0.0f};
    bool _shown = false;
    Ref<GameObject> _outline;
    // Kept between frames so that following the focus does not allocate.
    std::vector<Button*> _selectables;
};

} // namespace engine
