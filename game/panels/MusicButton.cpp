/*
 * Ties the switch to the saved music setting, which Settings holds, not the button.
 */
#include "game/panels/MusicButton.h"

#include "game/services/Settings.h"

namespace UI {

bool MusicButton::IsOn() const
{
    return Infrastructure::Settings::MusicEnabled();
}

void MusicButton::SetOn(bool on)
{
    Infrastructure::Settings::SetMusicEnabled(on);
}

} // namespace UI
