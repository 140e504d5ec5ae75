// Headless runs of the program on a store that cannot keep the progress, and on a folder another copy holds.
#include "engine/platform/Prefs.h"
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace fs = std::filesystem;
using testing_support::ProgramRun;

namespace {

// A few frames: the game saves its session counters in the first of them.
ProgramRun ShortRun(const fs::path& data)
{
    return testing_support::RunProgram({"--headless", "--max-frames", "10", "--seed", "1", "--data-dir", data.string(),
                                        "--assets", TOBBLE_TEST_ASSETS});
}

// The player's store as a saved game left it: Level 4 and 90 coins.
void WriteStore(const fs::path& file)
{
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &db), SQLITE_OK);
    // The journal mode is stored in the database file, so the program opens the store in WAL mode
    // too. The coins are kept as a string and the level as an int.
    ASSERT_EQ(sqlite3_exec(db,
                           "PRAGMA journal_mode=WAL; CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK "
                           "(kind IN ('int','float','string')), value NOT NULL); INSERT INTO prefs VALUES "
                           "('CurrentLevelNumber', 'int', 4), ('IntDataValue Money', 'string', '90')",
                           nullptr, nullptr, nullptr),
              SQLITE_OK);
    // Closing the last connection folds the write-ahead log back into the main file, so the store
    // is complete there.
    sqlite3_close(db);
}

// Joins the rows as key=value; in key order, so a whole store compares as one string. It opens
// read-only, which cannot create a missing store; a failed open or query gives an empty result.
std::string StoredRows(const fs::path& file)
{
    sqlite3* db = nullptr;
    std::string rows;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK)
        sqlite3_exec(
            db, "SELECT key || '=' || value FROM prefs ORDER BY key",
            [](void* text, int, char** values, char**) {
                *static_cast<std::string*>(text) += std::string(values[0]) + ";";
                // Zero tells SQLite to go on to the next row; another value would end the query.
                return 0;
            },
            &rows, nullptr);
    // Needed after a failed open too, since SQLite may still hand out a handle then. Closing a
    // null one does nothing.
    sqlite3_close(db);
    return rows;
}

// Finds stores that were moved aside. The -wal and -shm companions are left out, so one moved
// store counts once.
std::vector<fs::path> AsideFiles(const fs::path& data)
{
    std::vector<fs::path> found;
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        if (entry.path().filename().string().starts_with("prefs.sqlite3.corrupt-") &&
            !entry.path().filename().string().ends_with("-wal") && !entry.path().filename().string().ends_with("-shm"))
            found.push_back(entry.path());
    return found;
}

TEST(StoreRunTest, ARunThatCannotKeepItsProgressSaysSoAndFails)
{
    const fs::path data = testing_support::FreshTestFolder("store-run");
    const fs::path file = data / engine::Prefs::FILE_NAME;
    // Shared by the second case's make and undo: the connection must stay open, holding its lock,
    // while the program runs.
    sqlite3* writer = nullptr;
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
        const char* reason;
    };
    // The link points into a folder that does not exist, so SQLite cannot create the file behind
    // it. The check afterwards uses symlink_status because it looks at the link itself, not its
    // target.
    const Case cases[] = {
        {"a dangling link", [&] { fs::create_symlink(data / "gone" / "prefs.sqlite3", file); },
         [&] { EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file))) << "left as it was"; }, "cannot open"},
        {"a store another program is writing",
         [&] {
             WriteStore(file);
             ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
             // Takes the write lock at once, without changing anything. In WAL mode others can
             // still read, but a second writer is told that the database is locked.
             ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
         },
         [&] {
             sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(writer);
             // Read after the rollback: the saved level and coins must have survived the refused
             // save.
             EXPECT_EQ(StoredRows(file), "CurrentLevelNumber=4;IntDataValue Money=90;");
         },
         "database is locked"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove_all(data);
        fs::create_directories(data);
        c.make();
        const ProgramRun run = ShortRun(data);
        // Runs before the checks and the next remove_all, so that the lock is released and the
        // store is inspected while it still exists.
        c.undo();
        EXPECT_EQ(run.status, 1) << run.All();
        EXPECT_NE(run.errors.find("tobble-rush: progress not saved: "), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(file.string()), std::string::npos) << run.errors;
        EXPECT_NE(run.errors.find(c.reason), std::string::npos) << run.errors;
        // A store that is merely locked or out of reach must stay in place; moving it aside is for
        // damaged content.
        EXPECT_TRUE(AsideFiles(data).empty());
    }
    fs::remove_all(data);
}

TEST(StoreRunTest, OnlyABrokenStoreIsMovedAsideAndTheNextWindowIsTold)
{
    const fs::path data = testing_support::FreshTestFolder("store-broken");
    // A page's worth of one letter lacks the header of an SQLite file, so this is a store that
    // opens as a file but not as a database.
    std::ofstream(data / engine::Prefs::FILE_NAME, std::ios::binary) << std::string(4096, 'G');
    const ProgramRun run = ShortRun(data);
    // Unlike the cases above this run succeeds, because its progress goes into a new store.
    EXPECT_EQ(run.status, 0) << run.All();
    const std::vector<fs::path> aside = AsideFiles(data);
    ASSERT_EQ(aside.size(), 1u);
    // The damaged bytes are kept unchanged under the new name.
    EXPECT_EQ(testing_support::ReadText(aside[0]), std::string(4096, 'G'));
    // The note holds the full path of the moved file and nothing else, not even a line end.
    EXPECT_EQ(testing_support::ReadText(data / engine::Prefs::NOTE_FILE), aside[0].string())
        << "kept for the next windowed run";
    // A count of 1 shows that the session was counted from nothing in the new store.
    EXPECT_NE(StoredRows(data / engine::Prefs::FILE_NAME).find("Analytics_SessionCounter=1;"), std::string::npos)
        << "the fresh store keeps the run's progress";
    fs::remove_all(data);
}

TEST(StoreRunTest, ASecondCopyOnOneDataFolderIsRefusedBeforeItTouchesAnything)
{
    const fs::path data = testing_support::FreshTestFolder("store-second-copy");
    WriteStore(data / engine::Prefs::FILE_NAME);
    // The first copy: whoever holds the folder's lock.
    const int first = open((data / "lock").c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    ASSERT_GE(first, 0);
    ASSERT_EQ(flock(first, LOCK_EX | LOCK_NB), 0);

    const ProgramRun second = ShortRun(data);
    EXPECT_EQ(second.status, 1);
    // The whole of standard error is compared, so any further message fails, as does a change of
    // wording.
    EXPECT_EQ(second.errors, "tobble-rush: another copy of Tobble Rush is running on the data folder " +
                                 data.string() + "; close it first (or give this one its own --data-dir)\n");
    EXPECT_FALSE(fs::exists(data / "log.txt")) << "nothing in the folder was opened";
    EXPECT_EQ(StoredRows(data / engine::Prefs::FILE_NAME), "CurrentLevelNumber=4;IntDataValue Money=90;");

    // Closing the descriptor drops the lock but leaves the lock file. The run after it shows that
    // the held lock, not the file's presence, turns a copy away.
    close(first);
    const ProgramRun alone = ShortRun(data);
    EXPECT_EQ(alone.status, 0) << alone.All();
    fs::remove_all(data);
}

} // namespace
