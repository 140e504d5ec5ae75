/*
 * Reads and writes progress straight through the preference store, caching no values, so every
 * getter sees the latest write.
 */
#include "game/flow/Statistics.h"

#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "game/services/Constants.h"

namespace Infrastructure {

namespace {
using Keys = Constants::StoredKeyNames;

void WriteAndSave(const char* key, int value)
{
    engine::Prefs::SetInt(key, value);
    engine::Prefs::Save();
}
} // namespace

int Statistics::PlayerLevel()
{
    const int stored = engine::Prefs::GetInt(Keys::PLAYER_LEVEL, PLAYER_LEVEL_DEFAULT);
    if (stored >= 1)
        return stored;
    // Levels count from 1: a lower stored number is damage, played as the first level. Told once a value.
    static int told = 1;
    if (stored != told) {
        told = stored;
        engine::Log::Warning("The stored {} is {}; it is read as 1", Keys::PLAYER_LEVEL, stored);
    }
    return 1;
}

void Statistics::SetPlayerLevel(int value)
{
    WriteAndSave(Keys::PLAYER_LEVEL, value);
}

int Statistics::CurrentLevelIndex()
{
    // Returned unchecked, so it may be negative or past the list; TemplateLevelManager::LoadLevel
    // handles such values.
    return engine::Prefs::GetInt(Keys::CURRENT_LEVEL_NUMBER, CURRENT_LEVEL_INDEX_DEFAULT);
}

void Statistics::SetCurrentLevelIndex(int value)
{
    WriteAndSave(Keys::CURRENT_LEVEL_NUMBER, value);
}

int Statistics::LevelListVersion()
{
    // A missing key and a stored 1 look the same here; MigrateStoredIndex asks HasKey to tell them
    // apart.
    return engine::Prefs::GetInt(Keys::LEVEL_LIST_VERSION, 1);
}

void Statistics::SetLevelListVersion(int value)
{
    WriteAndSave(Keys::LEVEL_LIST_VERSION, value);
}

bool Statistics::AllLevelsCompleted()
{
    return engine::Prefs::GetInt(Keys::ALL_LEVELS_COMPLETED, 0) == 1;
}

void Statistics::SetAllLevelsCompleted(bool value)
{
    WriteAndSave(Keys::ALL_LEVELS_COMPLETED, value ? 1 : 0);
}

} // namespace Infrastructure
