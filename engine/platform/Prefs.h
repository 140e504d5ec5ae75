#pragma once

#include <filesystem>
#include <string>
#include <string_view>

namespace engine {

// The persistent key-value store: integers, floats and strings kept apart under string keys.
// Every value is in memory; writes and deletes reach <data dir>/prefs.sqlite3 only at Save (and Close), in one
// transaction, so a crash loses at most the writes since the last Save and never the file.
// Without Open the store lives in memory only; a new Runtime empties such a store. A store opened on a file
// belongs to the program until Close (or ResetForTests).
class Prefs
{
public:
    static constexpr const char* FILE_NAME = "prefs.sqlite3";

    // Opens (or creates) the file and loads every value. A corrupt or unreadable file is moved aside to
    // prefs.sqlite3.corrupt-<UTC timestamp> (with its -wal and -shm), logged as an error, and a fresh file is
    // started. Returns false when no file could be used: the store then keeps working in memory.
    static bool Open(const std::filesystem::path& dataDir);
    // Saves pending writes and releases the file; the values stay readable in memory.
    static void Close();
    static bool IsPersistent();

    // A key holding another kind reads as the default.
    static int GetInt(std::string_view key, int defaultValue = 0);
    static float GetFloat(std::string_view key, float defaultValue = 0.0f);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});

    // A write replaces the key whatever kind it held. NaN cannot be stored and is refused with a warning.
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);

    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Commits the writes since the last Save; traced as `prefs` with those keys. Returns false (and keeps them
    // pending) when the file cannot be written.
    static bool Save();

    // Drops the store without saving: memory only and empty, as at start-up.
    static void ResetForTests();
};

} // namespace engine
