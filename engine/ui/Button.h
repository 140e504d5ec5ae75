#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/ui/PointerEvents.h"

namespace engine {

class Graphic;

enum class ButtonTransition
{
    None,
    ColorTint
};

template <> struct EnumNames<ButtonTransition>
{
    static constexpr std::pair<const char*, ButtonTransition> names[] = {{"None", ButtonTransition::None},
                                                                         {"ColorTint", ButtonTransition::ColorTint}};
};

// A pressable element. Click, pointer down and pointer enter are raised only while the button is interactable
// (itself, and every canvas group above it); pointer up and pointer exit always, so a press that began can end.
// With the colour tint, the target graphic is tinted for the hovered, pressed and disabled looks.
class Button : public Behaviour,
               public IPointerDownHandler,
               public IPointerUpHandler,
               public IPointerClickHandler,
               public IPointerEnterHandler,
               public IPointerExitHandler
{
public:
    static void Reflect(Fields<Button>& fields);

    Event<> OnClick;
    Event<> OnPointerDown;
    Event<> OnPointerUp;
    Event<> OnPointerEnter;
    Event<> OnPointerExit;

    bool Interactable() const { return _interactable; }
    void SetInteractable(bool value) { _interactable = value; }
    // Interactable, enabled, on an active object, and allowed by the groups above it.
    bool IsInteractable() const;
    // Whether the keyboard focus may rest here (FocusSystem); a button that refuses presses for its own reasons
    // turns it off.
    bool Focusable() const { return _focusable; }
    void SetFocusable(bool value) { _focusable = value; }
    // The graphic set in the asset, else the one on the same object.
    Graphic* TargetGraphic() const;
    void SetTargetGraphic(Graphic* graphic) { _targetGraphic.Reset(graphic); }
    ButtonTransition Transition() const { return _transition; }
    void SetTransition(ButtonTransition transition) { _transition = transition; }
    bool IsPressed() const { return _pressed; }
    bool IsHovered() const { return _hovered; }
    // The tint for the current state.
    Color StateTint() const;

    void HandlePointerDown(const PointerEventData& data) override;
    void HandlePointerUp(const PointerEventData& data) override;
    void HandlePointerClick(const PointerEventData& data) override;
    void HandlePointerEnter(const PointerEventData& data) override;
    void HandlePointerExit(const PointerEventData& data) override;

    void LateUpdate() override;
    void OnDisable() override;

private:
    void ApplyTint(Color tint) const;

    bool _interactable = true;
    bool _focusable = true;
    Ref<Graphic> _targetGraphic;
    ButtonTransition _transition = ButtonTransition::ColorTint;
    Color _normalColor = Color::White();
    Color _highlightedColor{0.96f, 0.96f, 0.96f, 1.0f};
    Color _pressedColor{0.78f, 0.78f, 0.78f, 1.0f};
    Color _disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    bool _pressed = false;
    bool _hovered = false;
};

} // namespace engine
