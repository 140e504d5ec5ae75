/*
 * Gates presses on one flag and animates the object's scale. A click of the engine button reaches
 * ClickButton, which passes it on only while `_interactable` holds. SetInteractable keeps that
 * flag, the keyboard focus and the tint in step, and Toggle calls it before any tween starts, so a
 * button popping out already ignores presses.
 */
#include "game/widgets/MyButton.h"

#include "engine/tween/Tweens.h"
#include "game/services/MySound.h"
#include "game/services/MyVibration.h"

namespace UI {

namespace {
constexpr engine::Color INTERACTABLE_COLOR{1.0f, 1.0f, 1.0f, 1.0f};
constexpr engine::Color DISABLED_COLOR{0.5f, 0.5f, 0.5f, 1.0f};
} // namespace

void MyButton::Awake()
{
    _image.Reset(GetComponent<engine::Image>());
    _button.Reset(GetComponent<engine::Button>());
    _button->OnClick += engine::Bind(this, &MyButton::ClickButton);
}

void MyButton::ClickButton()
{
    if (!_interactable)
        return;
    OnClick.Invoke();
    Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::UiClick);
}

void MyButton::SetInteractable(bool value)
{
    // Awake may not have run yet, so references that are still empty are fetched here.
    if (!_image)
        _image.Reset(GetComponent<engine::Image>());
    if (!_button)
        _button.Reset(GetComponent<engine::Button>());
    _interactable = value;
    // The keyboard focus passes over a button that ignores presses.
    if (_button)
        _button->SetFocusable(value);
    if (_image)
        _image->SetColor(value ? INTERACTABLE_COLOR : DISABLED_COLOR);
}

void MyButton::Toggle(bool value, bool immediate)
{
    SetInteractable(value);
    // A pop still running would go on writing the scale over the new one.
    if (_sequence.IsActive())
        _sequence.Kill();
    engine::Transform& transform = GetTransform();
    const float end = value ? 1.0f : 0.0f;
    if (immediate) {
        transform.SetLocalScale(glm::vec3(end));
        return;
    }
    // At the default 0.25 s a step, a pop takes 0.5 s.
    _sequence = engine::Tweens::NewSequence()
                    .Append(engine::Tweens::Scale(transform, SWELL_SCALE, _scalerDuration))
                    .Append(engine::Tweens::Scale(transform, end, _scalerDuration));
}

} // namespace UI
