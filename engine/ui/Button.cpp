/*
 * Turns pointer callbacks into button events and a tint for the target graphic. The handlers only
 * record the pressed and hovered flags and raise events; LateUpdate then derives the colour from
 * those flags and the current interactable state, and OnDisable resets both flags and tint.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine {

void Button::Reflect(Fields<Button>& fields)
{
    fields.Field("_interactable", &Button::_interactable)
        .Field("_targetGraphic", &Button::_targetGraphic)
        .Field("_transition", &Button::_transition)
        .Field("_normalColor", &Button::_normalColor)
        .Field("_highlightedColor", &Button::_highlightedColor)
        .Field("_pressedColor", &Button::_pressedColor)
        .Field("_disabledColor", &Button::_disabledColor);
}

bool Button::IsInteractable() const
{
    return _interactable && IsActiveAndEnabled() && CanvasGroup::StateOf(GetGameObject()).interactable;
}

Graphic* Button::TargetGraphic() const
{
    if (Graphic* graphic = _targetGraphic.Get())
        return graphic;
    return GetComponent<Graphic>();
}

Color Button::StateTint() const
{
    // The order sets the priority: disabled beats pressed, and pressed beats hovered.
    if (!IsInteractable())
        return _disabledColor;
    if (_pressed)
        return _pressedColor;
    return _hovered ? _highlightedColor : _normalColor;
}

void Button::HandlePointerDown(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    // Set before the event so that listeners already see IsPressed return true.
    _pressed = true;
    OnPointerDown.Invoke();
}

void Button::HandlePointerUp(const PointerEventData&)
{
    _pressed = false;
    OnPointerUp.Invoke();
}

void Button::HandlePointerClick(const PointerEventData&)
{
    if (!IsInteractable())
        return;
    OnClick.Invoke();
}

void Button::HandlePointerEnter(const PointerEventData&)
{
    // Recorded even while not interactable, so a button enabled under a resting pointer shows its
    // highlight without a new enter.
    _hovered = true;
    if (IsInteractable())
        OnPointerEnter.Invoke();
}

void Button::HandlePointerExit(const PointerEventData&)
{
    _hovered = false;
    OnPointerExit.Invoke();
}

void Button::ApplyTint(Color tint) const
{
    if (Graphic* graphic = TargetGraphic())
        graphic->SetTint(tint);
}

void Button::LateUpdate()
{
    // Recomputed on each call, so a change in a canvas group above shows without any notification.
    if (_transition == ButtonTransition::ColorTint)
        ApplyTint(StateTint());
}

void Button::OnDisable()
{
    _pressed = false;
    _hovered = false;
    if (_transition == ButtonTransition::ColorTint)
        ApplyTint(Color::White());
}

} // namespace engine
