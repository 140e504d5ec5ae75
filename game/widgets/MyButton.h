#pragma once

#include "engine/core/Component.h"
#include "engine/core/Event.h"
#include "engine/core/Reflection.h"
#include "engine/tween/Sequence.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace UI {

// The game's button: forwards accepted presses with a light haptic tick, greys out when not interactable, and
// pops in and out with a two-step scale tween. Lives on an object with the engine's Button and an Image.
class MyButton : public engine::Behaviour
{
public:
    static constexpr float SWELL_SCALE = 1.25f;

    static void Reflect(engine::Fields<MyButton>& f) { f.Field("_scalerDuration", &MyButton::_scalerDuration); }

    // Raised on a press accepted while interactable.
    engine::Event<> OnClick;

    void Awake() override;
    // The press handler, wired to the engine button.
    virtual void ClickButton();

    // Pops the button in (scale 1.25, then 1) and makes it interactable; immediate: scale 1 at once.
    void Show(bool immediate) { Toggle(true, immediate); }
    // Makes it non-interactable and pops it out (scale 1.25, then 0); immediate: scale 0 at once.
    void Hide(bool immediate) { Toggle(false, immediate); }
    void SetInteractable(bool value);
    bool Interactable() const { return _interactable; }

private:
    void Toggle(bool value, bool immediate);

    float _scalerDuration = 0.25f;
    engine::Ref<engine::Button> _button;
    bool _interactable = true;
    engine::Ref<engine::Image> _image;
    engine::Sequence _sequence;
};

} // namespace UI
