/*
 * Keeps three on/off switches as integers in the key-value store, all on until something else is
 * stored. The sound and music setters also hand the inverted switch to the audio engine, so the
 * stored value and the mute change together.
 */
#include "game/services/Settings.h"

#include "engine/audio/Audio.h"
#include "engine/platform/Prefs.h"

namespace Infrastructure {

bool Settings::VibrationEnabled()
{
    return engine::Prefs::GetInt(Vibration, 1) == 1;
}

void Settings::SetVibrationEnabled(bool enabled)
{
    engine::Prefs::SetInt(Vibration, enabled ? 1 : 0);
}

bool Settings::SoundEnabled()
{
    return engine::Prefs::GetInt(Sound, 1) == 1;
}

void Settings::SetSoundEnabled(bool enabled)
{
    engine::Prefs::SetInt(Sound, enabled ? 1 : 0);
    engine::Audio::SetMuted(!enabled);
}

bool Settings::MusicEnabled()
{
    return engine::Prefs::GetInt(Music, 1) == 1;
}

void Settings::SetMusicEnabled(bool enabled)
{
    engine::Prefs::SetInt(Music, enabled ? 1 : 0);
    engine::Audio::SetMusicMuted(!enabled);
}

} // namespace Infrastructure
