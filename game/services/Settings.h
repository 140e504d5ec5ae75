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
};

} // namespace Infrastructure
