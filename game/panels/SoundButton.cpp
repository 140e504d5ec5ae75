/*
 * Flips the stored sound setting on a click and redraws the picture from that setting, so Start
 * and a click share one path.
 */
#include "game/panels/SoundButton.h"

#include "game/services/MySound.h"
#include "game/services/Settings.h"

namespace UI {

void SoundButton::Start()
{
    ChangeImage();
}

void SoundButton::ClickButton()
{
    if (!Interactable())
        return;
    // Runs before the flip, so the base click still meets the old setting.
    MyButton::ClickButton();
    const bool enabled = !Infrastructure::Settings::SoundEnabled();
    Infrastructure::Settings::SetSoundEnabled(enabled);
    // A tick says the sound is back.
    if (enabled)
        Infrastructure::MySound::Play(Infrastructure::MySoundTypes::TapBar);
    ChangeImage();
}

void SoundButton::ChangeImage()
{
    if (engine::Image* image = _targetImage.Get())
        image->SetSprite(Infrastructure::Settings::SoundEnabled() ? _onImage : _offImage);
}

} // namespace UI
