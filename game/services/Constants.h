#pragma once

namespace Infrastructure {

// Key names and key prefixes of the key-value store.
struct Constants
{
    // A saved value lives under its variant's prefix followed directly by its own key ("IntDataValue Money").
    struct SavableValuePrefix
    {
        static constexpr const char* BOOL_DATA_VALUE = "BoolDataValue ";
        static constexpr const char* INT_DATA_VALUE = "IntDataValue ";
        static constexpr const char* FLOAT_DATA_VALUE = "FloatDataValue ";
        static constexpr const char* STRING_DATA_VALUE = "StringDataValue ";
        static constexpr const char* VECTOR2_INT_X_DATA_VALUE = "Vector2IntXDataValue ";
        static constexpr const char* VECTOR2_INT_Y_DATA_VALUE = "Vector2IntYDataValue ";
    };

    // Level-progress keys, read and written by the level managers as integers.
    struct StoredKeyNames
    {
        // The level number shown to the player; reads as 1 when missing.
        static constexpr const char* PLAYER_LEVEL = "Level";
        // Index of the level to load; reads as 0 when missing.
        static constexpr const char* CURRENT_LEVEL_NUMBER = "CurrentLevelNumber";
        // The version of the level list CURRENT_LEVEL_NUMBER indexes; missing on saves made before it existed (1).
        static constexpr const char* LEVEL_LIST_VERSION = "LevelListVersion";
        // True only when the stored integer is exactly 1; reads as 0 when missing.
        static constexpr const char* ALL_LEVELS_COMPLETED = "AllLevelsCompleted";
    };
};

} // namespace Infrastructure
