#include "game/panels/VibroButton.h"

#include "game/services/MyVibration.h"
#include "game/services/Settings.h"

namespace UI {

void VibroButton::Start()
{
    ChangeImage();
}

void VibroButton::ClickButton()
{
    if (!Interactable())
        return;
    // The base tick is asked for while vibration is still in its old state.
    MyButton::ClickButton();
    const bool enabled = !Infrastructure::Settings::VibrationEnabled();
    Infrastructure::Settings::SetVibrationEnabled(enabled);
    if (enabled)
        Infrastructure::MyVibration::Haptic(Infrastructure::MyHapticTypes::LightImpact);
    ChangeImage();
}

void VibroButton::ChangeImage()
{
    _targetImage->SetSprite(Infrastructure::Settings::VibrationEnabled() ? _onImage : _offImage);
}

} // namespace UI
