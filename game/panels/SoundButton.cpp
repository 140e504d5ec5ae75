/*
 * Backs the switch with the sound setting; SetOn runs before SwitchedOn, so the tick is requested
 * with sound already enabled.
 */
#include "game/panels/SoundButton.h"

#include "game/services/MySound.h"
#include "game/services/Settings.h"

namespace UI {

bool SoundButton::IsOn() const
{
    return Infrastructure::Settings::SoundEnabled();
}

void SoundButton::SetOn(bool on)
{
    Infrastructure::Settings::SetSoundEnabled(on);
}

void SoundButton::SwitchedOn()
{
    Infrastructure::MySound::Play(Infrastructure::MySoundTypes::TapBar);
}

} // namespace UI
