#pragma once

namespace Infrastructure {

// The player's settings, read from and written to the key-value store on every access (nothing is cached).
class Settings
{
public:
    Settings() = delete;

    // Store key of the vibration switch: integer 1 for on, 0 for off.
    static constexpr const char* Vibration = "Vibration";

    // On only when the stored integer is exactly 1; on when the key is missing.
    static bool VibrationEnabled();
    static void SetVibrationEnabled(bool enabled);

    // Store key of the sound switch: integer 1 for on, 0 for off.
    static constexpr const char* Sound = "Sound";

    // On only when the stored integer is exactly 1; on when the key is missing.
    static bool SoundEnabled();
    // Also mutes or unmutes every effect at once, the run loop included; the music has its own switch.
    static void SetSoundEnabled(bool enabled);

    // Store key of the music switch: integer 1 for on, 0 for off.
    static constexpr const char* Music = "Music";

    // On only when the stored integer is exactly 1; on when the key is missing.
    static bool MusicEnabled();
    // Also mutes or unmutes the music, where it is.
    static void SetMusicEnabled(bool enabled);
};

} // namespace Infrastructure
