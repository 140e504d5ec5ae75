#pragma once

namespace Infrastructure {

// Typed access to the level-progress keys of the store. Every setter writes the key and saves the store.
class Statistics
{
public:
    Statistics() = delete;

    // The level number shown to the player: counts every won level and never wraps (1 on a fresh install).
    static int PlayerLevel();
    static void SetPlayerLevel(int value);
    // 0-based index in the level list of the level to build next.
    static int CurrentLevelIndex();
    static void SetCurrentLevelIndex(int value);
    // The version of the level list the stored index was saved with: 1 when none was saved.
    static int LevelListVersion();
    static void SetLevelListVersion(int value);
    // Set once the last level of the list has been won; true only when the stored integer is exactly 1.
    static bool AllLevelsCompleted();
    static void SetAllLevelsCompleted(bool value);

    static constexpr int PLAYER_LEVEL_DEFAULT = 1;
    static constexpr int CURRENT_LEVEL_INDEX_DEFAULT = 0;
};

} // namespace Infrastructure
