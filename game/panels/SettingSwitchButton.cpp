#include "game/panels/SettingSwitchButton.h"

namespace UI {

void SettingSwitchButton::Start()
{
    ChangeImage();
}

void SettingSwitchButton::ClickButton()
{
    if (!Interactable())
        return;
    // The base tick is asked for while the setting is still in its old state.
    MyButton::ClickButton();
    const bool on = !IsOn();
    SetOn(on);
    if (on)
        SwitchedOn();
    ChangeImage();
}

void SettingSwitchButton::ChangeImage()
{
    if (engine::Image* image = _targetImage.Get())
        image->SetSprite(IsOn() ? _onImage : _offImage);
}

} // namespace UI
