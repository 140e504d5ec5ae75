#pragma once

#include <filesystem>
#include <optional>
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

    // Opens (or creates) the file and loads every value. Only a file SQLite finds corrupt or not a database (or
    // that fails the integrity check, or holds a prefs table of another shape) is moved aside, to
    // prefs.sqlite3.corrupt-<UTC timestamp> with its -wal and -shm; a fresh file is started and a note left for
    // TakeMovedAsideNote. Any other failure (full disk, I/O, permission, read-only, busy) leaves the file as it is:
    // what could be read is loaded, the store keeps working in memory, and Trouble says so. Returns false when no
    // file can take the writes.
    static bool Open(const std::filesystem::path& dataDir);
    // Saves pending writes and releases the file; the values stay readable in memory. False when writes are left
    // that the file does not hold (HasUnsavedChanges).
    static bool Close();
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

    // Commits the writes since the last Save in one transaction, without waiting for a file another process
    // holds; traced as `prefs` with those keys. Returns false, keeping them for the next Save, when the file
    // cannot take them now (or could not be opened).
    static bool Save();
    // Called once a frame: after a failed Save, tries it again every RETRY_INTERVAL calls.
    static void RetryFailedSave();
    static constexpr int RETRY_INTERVAL = 30;
    // Writes since Open that the file does not hold; false for a store never opened on a file.
    static bool HasUnsavedChanges();
    // Why progress is not reaching the file (it could not be opened, or the last Save failed), naming the file;
    // empty when all is well.
    static const std::string& Trouble();

    // The file a broken store in `dataDir` was moved to, when Open has moved one since the note was last taken;
    // taking it removes the note, so it is told once.
    static std::optional<std::filesystem::path> TakeMovedAsideNote(const std::filesystem::path& dataDir);
    static constexpr const char* NOTE_FILE = "prefs.sqlite3.moved-aside";

    // Drops the store without saving: memory only and empty, as at start-up.
    static void ResetForTests();
};

} // namespace engine
