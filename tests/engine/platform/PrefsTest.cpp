/*
 * Drives the Prefs store through its normal life and through damaged, locked and unwritable files,
 * then checks memory, file, log and trace against each other. Prefs is global: values change in
 * memory first and reach the SQLite file at Save or Close. Each PrefsTest therefore starts with a
 * reset and a folder of its own. Files are read back through a separate connection, and child
 * processes show what survives an exit or a kill. The failure tests hold two cases apart: a file
 * that is broken is moved aside, one that merely cannot be used now stays untouched.
 */
#include "support/FaultyDisk.h"
#include "support/SceneTestContext.h"

#include "engine/platform/Prefs.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

using namespace engine;
using namespace std::string_literals;
namespace fs = std::filesystem;

namespace {

// Compared character for character with the statement SQLite keeps in sqlite_master, so even a
// changed space would matter. It also creates the table for the test that inserts its rows by
// hand.
constexpr const char* TABLE_SQL = "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK "
                                  "(kind IN ('int','float','string')), value NOT NULL)";

// Reads the file with its own connection, as another program would: key -> "kind:value".
std::map<std::string, std::string> ReadRows(const fs::path& file)
{
    std::map<std::string, std::string> rows;
    sqlite3* db = nullptr;
    // Read-only mode keeps the check from creating the file it is looking for. Any failure comes
    // back as an "<error>" entry, so a comparison with expected rows fails visibly instead of
    // seeing an empty store.
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        // SQLite usually hands out a connection even when opening fails, and it has to be closed
        // all the same.
        sqlite3_close(db);
        return {{"<error>", "cannot open"}};
    }
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "SELECT key, kind, CAST(value AS TEXT) FROM prefs", -1, &statement, nullptr) ==
        SQLITE_OK)
        while (sqlite3_step(statement) == SQLITE_ROW)
            rows[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] =
                std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 1))) + ":" +
                reinterpret_cast<const char*>(sqlite3_column_text(statement, 2));
    else
        rows["<error>"] = sqlite3_errmsg(db);
    // The statement has to go before its connection: sqlite3_close refuses to close while one is
    // still open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// Returns the first column of the first row as text, or "<error>" when the query cannot be
// prepared or gives no row.
std::string QueryText(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt* statement = nullptr;
    std::string result = "<error>";
    if (sqlite3_prepare_v2(db, sql, -1, &statement, nullptr) == SQLITE_OK && sqlite3_step(statement) == SQLITE_ROW)
        result = reinterpret_cast<const char*>(sqlite3_column_text(statement, 0));
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return result;
}

// Reads in binary so that comparisons are exact. A file that is not there reads as an empty
// string.
std::string ReadBytes(const fs::path& file)
{
    std::ifstream stream(file, std::ios::binary);
    std::ostringstream text;
    text << stream.rdbuf();
    return text.str();
}

void WriteBytes(const fs::path& file, const std::string& bytes)
{
    // The stream is a temporary that closes at the end of this statement, so the bytes are written
    // before the function returns.
    std::ofstream(file, std::ios::binary) << bytes;
}

// Runs `body` in a child process and returns its wait status. The child never returns into the test runner.
int InChild(const std::function<int()>& body)
{
    // Empties the stdio buffers before the fork; otherwise the child would inherit pending output
    // and could print it a second time.
    std::fflush(nullptr);
    const pid_t pid = fork();
    // _exit leaves without running destructors of statics or exit handlers, which belong to the
    // parent's test run.
    if (pid == 0)
        _exit(body());
    // The raw wait status is returned, so callers take it apart with WIFEXITED or WIFSIGNALED
    // before they look at a code or a signal.
    int status = 0;
    waitpid(pid, &status, 0);
    return status;
}

class PrefsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The store outlives a single test, so values or an open file from the previous test have
        // to go first.
        Prefs::ResetForTests();
        const ::testing::TestInfo* test = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test name keep runs that happen at the same time out of each
        // other's folders.
        dir = fs::temp_directory_path() / ("tobble-prefs-" + std::to_string(getpid()) + "-" + test->name());
        fs::remove_all(dir);
        // Only the path is set. Neither the folder nor the file exists until Open or the test
        // itself creates it.
        file = dir / "prefs.sqlite3";
    }
    void TearDown() override
    {
        // Prefs lets go of its file before the folder is deleted beneath it.
        Prefs::ResetForTests();
        fs::remove_all(dir);
    }
    // Finds the databases that were moved aside. Their -wal and -shm companions are left out, so
    // one broken store counts as one. The folder has to exist, because directory_iterator throws
    // if it does not.
    std::vector<fs::path> AsideFiles() const
    {
        std::vector<fs::path> found;
        for (const fs::directory_entry& entry : fs::directory_iterator(dir))
            if (const std::string name = entry.path().filename().string();
                name.starts_with("prefs.sqlite3.corrupt-") && !name.ends_with("-wal") && !name.ends_with("-shm"))
                found.push_back(entry.path());
        std::sort(found.begin(), found.end());
        return found;
    }

    testing_support::SceneTestContext context;
    fs::path dir;
    fs::path file;
};

TEST_F(PrefsTest, KindsAreKeptApart)
{
    Prefs::SetInt("i", 7);
    Prefs::SetFloat("f", 2.5f);
    Prefs::SetString("s", "seven");
    struct Case
    {
        const char* key;
        int asInt;
        float asFloat;
        const char* asString;
    };
    // The defaults differ from every stored value, so a default coming back proves that the key
    // was not found as that kind. Nothing is converted: "i" holds 7 but has no float and no
    // string.
    for (Case c : {Case{"i", 7, -1.0f, "none"}, Case{"f", -1, 2.5f, "none"}, Case{"s", -1, -1.0f, "seven"},
                   Case{"missing", -1, -1.0f, "none"}}) {
        EXPECT_EQ(Prefs::GetInt(c.key, -1), c.asInt) << c.key;
        EXPECT_EQ(Prefs::GetFloat(c.key, -1.0f), c.asFloat) << c.key;
        EXPECT_EQ(Prefs::GetString(c.key, "none"), c.asString) << c.key;
    }
    // A write of another kind replaces the key.
    Prefs::SetString("i", "now text");
    EXPECT_EQ(Prefs::GetInt("i", -1), -1);
    EXPECT_EQ(Prefs::GetString("i"), "now text");
}

TEST_F(PrefsTest, KeysCanBeTestedAndDeleted)
{
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    EXPECT_TRUE(Prefs::HasKey("a"));
    Prefs::DeleteKey("a");
    EXPECT_FALSE(Prefs::HasKey("a"));
    EXPECT_EQ(Prefs::GetInt("a", 5), 5);
    Prefs::DeleteAll();
    EXPECT_FALSE(Prefs::HasKey("b"));
}

TEST_F(PrefsTest, NaNIsRefusedAndTheOldValueKept)
{
    Prefs::SetFloat("speed", 1.5f);
    // The refusal leaves the earlier 1.5 in place instead of clearing the key, and is reported
    // with the key's name.
    Prefs::SetFloat("speed", std::nanf(""));
    EXPECT_EQ(Prefs::GetFloat("speed"), 1.5f);
    EXPECT_TRUE(context.LogContains("warning: Prefs: refused to store NaN under 'speed'"));
}

// Uses no fixture, because PrefsTest keeps one context alive for the whole test and this needs two
// in a row. No file is ever opened, so the first context's value could reach the second only
// through memory.
TEST(PrefsResetTest, AMemoryStoreIsEmptiedByANewRuntime)
{
    Prefs::ResetForTests();
    {
        testing_support::SceneTestContext context;
        Prefs::SetInt("leak", 1);
    }
    testing_support::SceneTestContext context;
    EXPECT_FALSE(Prefs::HasKey("leak"));
}

TEST_F(PrefsTest, SaveTracesTheKeysWrittenSinceTheLastSave)
{
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("Level", 3);
    // Only the last value before a save is reported, so Level appears once, with 4.
    Prefs::SetInt("Level", 4);
    Prefs::SetFloat("Volume", 0.1f);
    Prefs::SetString("Name", "Тоббл");
    Prefs::SetInt("Scratch", 1);
    Prefs::DeleteKey("Scratch"); // never saved: nothing to report
    ASSERT_TRUE(Prefs::Save());
    Prefs::DeleteKey("Volume");
    Prefs::SetInt("Money", 250);
    ASSERT_TRUE(Prefs::Save());
    // A save with nothing to write still succeeds and is traced, with an empty list of keys.
    ASSERT_TRUE(Prefs::Save());

    const std::vector<nlohmann::json> lines = context.TraceOf("prefs");
    ASSERT_EQ(lines.size(), 3u);
    // The entries are in key order, not in the order of writing. Volume has to equal the double
    // 0.1, so the float is traced in its short decimal form and not as 0.10000000149.
    EXPECT_EQ(lines[0]["keys"], nlohmann::json::parse(R"([
        {"key": "Level", "kind": "int", "value": 4},
        {"key": "Name", "kind": "string", "value": "Тоббл"},
        {"key": "Volume", "kind": "float", "value": 0.1}])"));
    EXPECT_EQ(lines[1]["keys"], nlohmann::json::parse(R"([
        {"key": "Money", "kind": "int", "value": 250},
        {"key": "Volume", "kind": "deleted", "value": null}])"));
    EXPECT_EQ(lines[2]["keys"], nlohmann::json::array());
}

TEST_F(PrefsTest, DeleteAllReportsEverySavedKeyAsDeleted)
{
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("a", 1);
    Prefs::SetInt("b", 2);
    Prefs::Save();
    // Written and deleted between two saves, this key never reached the file and is absent from
    // the report.
    Prefs::SetInt("unsaved", 3);
    Prefs::DeleteAll();
    // A write after DeleteAll wins over the deletion, so b is reported with its new value while a
    // is reported as deleted.
    Prefs::SetInt("b", 5);
    Prefs::Save();
    EXPECT_EQ(context.TraceOf("prefs").back()["keys"], nlohmann::json::parse(R"([
        {"key": "a", "kind": "deleted", "value": null},
        {"key": "b", "kind": "int", "value": 5}])"));
    EXPECT_EQ(ReadRows(file), (std::map<std::string, std::string>{{"b", "int:5"}}));
}

TEST_F(PrefsTest, OpenMakesTheTableInWriteAheadMode)
{
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_TRUE(Prefs::IsPersistent());
    EXPECT_EQ(QueryText(file, "SELECT sql FROM sqlite_master WHERE name = 'prefs'"), TABLE_SQL);
    // Write-ahead mode is recorded in the database file, which is why this separate connection can
    // see it.
    EXPECT_EQ(QueryText(file, "PRAGMA journal_mode"), "wal");
}

TEST_F(PrefsTest, WritesReachTheFileOnlyAtSave)
{
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("Level", 2);
    Prefs::SetString("quote", "it's \"fine\"");
    // Empty rather than an "<error>" entry: the table already exists, but the two values are still
    // only in memory.
    EXPECT_TRUE(ReadRows(file).empty());
    ASSERT_TRUE(Prefs::Save());
    EXPECT_EQ(ReadRows(file),
              (std::map<std::string, std::string>{{"Level", "int:2"}, {"quote", "string:it's \"fine\""}}));
    Prefs::DeleteKey("Level");
    // A deletion waits for a save just as a write does. Close then performs that save, and the row
    // is gone on the next read.
    EXPECT_EQ(ReadRows(file).count("Level"), 1u);
    Prefs::Close();
    EXPECT_EQ(ReadRows(file), (std::map<std::string, std::string>{{"quote", "string:it's \"fine\""}}));
    EXPECT_EQ(Prefs::GetString("quote"), "it's \"fine\"") << "values stay readable after Close";
}

TEST_F(PrefsTest, ValuesSurviveIntoAnotherProcess)
{
    // Keys and values that would break string-built SQL travel as bound parameters.
    const std::string trickyKey = "x'); DROP TABLE prefs; --";
    // The s suffix makes a std::string of the full length; a plain literal would end at the
    // embedded zero and the test would lose its point.
    const std::string trickyText = "line\nbreak, quote ' and nul \0 inside"s;
    // Writing in a child process guarantees that the values read below come from the file and not
    // from memory the two runs share. Exit code 2 marks a failed Open.
    const int status = InChild([&] {
        if (!Prefs::Open(dir))
            return 2;
        // The smallest int is spelled this way because 2147483648 does not fit an int, so its
        // negation would not be an int constant.
        Prefs::SetInt("Level", -2147483647 - 1);
        Prefs::SetFloat("Volume", 0.3f);
        // Infinity is an ordinary value for the store, unlike NaN, which is refused.
        Prefs::SetFloat("Far", -INFINITY);
        Prefs::SetString(trickyKey, trickyText);
        Prefs::SetString("", "empty key");
        Prefs::Close();
        return 0;
    });
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;

    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("Level"), -2147483647 - 1);
    EXPECT_EQ(Prefs::GetFloat("Volume"), 0.3f);
    EXPECT_EQ(Prefs::GetFloat("Far"), -INFINITY);
    EXPECT_EQ(Prefs::GetString(trickyKey), trickyText);
    EXPECT_EQ(Prefs::GetString(""), "empty key");
    EXPECT_FALSE(Prefs::HasKey("Volume ")) << "keys are exact";
}

TEST_F(PrefsTest, AKilledProcessLosesOnlyTheUnsavedWrites)
{
    const int status = InChild([&] {
        if (!Prefs::Open(dir))
            return 2;
        Prefs::SetInt("Level", 3);
        Prefs::SetString("Name", "kept");
        Prefs::Save();
        Prefs::SetInt("Level", 4);
        Prefs::SetInt("Unsaved", 1);
        Prefs::DeleteKey("Name");
        // SIGKILL cannot be caught, so neither Close nor a destructor gets a chance to save. The
        // two writes and the deletion made since Save are still only in memory and are lost, while
        // Level 3 and Name remain.
        std::raise(SIGKILL);
        return 3;
    });
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;

    // Asks SQLite itself whether the file is still sound after the kill, before Prefs opens it.
    EXPECT_EQ(QueryText(file, "PRAGMA quick_check"), "ok");
    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("Level"), 3);
    EXPECT_EQ(Prefs::GetString("Name"), "kept");
    EXPECT_FALSE(Prefs::HasKey("Unsaved"));
    EXPECT_TRUE(AsideFiles().empty());
}

TEST_F(PrefsTest, AnUnusableFileIsMovedAsideAndAFreshStoreStarts)
{
    struct Case
    {
        const char* what;
        std::function<void(const fs::path&)> make;
        // Whether the case also plants a -wal file beside the database, which then has to move
        // along with it.
        bool hasLog;
    };
    const Case cases[] = {
        {"garbage bytes",
         [](const fs::path& path) {
             WriteBytes(path, std::string(4096, 'G'));
             WriteBytes(path.string() + "-wal", "not a log either");
         },
         true},
        {"a database with another prefs table",
         [](const fs::path& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(name TEXT, data BLOB); INSERT INTO prefs VALUES ('Level', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
        {"a prefs table our writes do not fit (no key to replace by)",
         [](const fs::path& path) {
             sqlite3* db = nullptr;
             sqlite3_open(path.c_str(), &db);
             sqlite3_exec(db, "CREATE TABLE prefs(key TEXT, kind TEXT, value); INSERT INTO prefs VALUES ('Level', 'int', 1)",
                          nullptr, nullptr, nullptr);
             sqlite3_close(db);
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::ResetForTests();
        fs::remove_all(dir);
        fs::create_directories(dir);
        c.make(file);
        // Taken before Open, so the comparison below shows that the rejected file was moved
        // without being altered.
        const std::string original = ReadBytes(file);
        const size_t logBefore = context.LogLines().size();

        ASSERT_TRUE(Prefs::Open(dir));
        const std::vector<fs::path> aside = AsideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_TRUE(ReadBytes(aside[0]) == original) << "the file was changed before it was moved aside";
        if (c.hasLog) {
            // The old log goes with its file, as found: it must never meet the fresh store.
            EXPECT_EQ(ReadBytes(aside[0].string() + "-wal"), "not a log either");
            EXPECT_NE(ReadBytes(file.string() + "-wal"), "not a log either");
        }
        // Exactly one new line: the player's log gets one message for the whole event, naming both
        // the old and the new place.
        ASSERT_EQ(context.LogLines().size(), logBefore + 1);
        const std::string& line = context.LogLines().back();
        EXPECT_TRUE(line.starts_with("error: Prefs: " + file.string() + " could not be read")) << line;
        EXPECT_TRUE(line.ends_with("moved it to " + aside[0].string() + " and started a fresh store")) << line;
        EXPECT_FALSE(Prefs::HasKey("Level"));
        EXPECT_EQ(Prefs::TakeMovedAsideNote(dir), aside[0]) << "the next windowed run names the file";
        EXPECT_EQ(Prefs::TakeMovedAsideNote(dir), std::nullopt) << "and says so once";

        Prefs::SetInt("Level", 9);
        ASSERT_TRUE(Prefs::Save());
        // Opening a second time shows that the fresh store is a valid one: the value is read back
        // and no second file is moved aside.
        Prefs::ResetForTests();
        ASSERT_TRUE(Prefs::Open(dir));
        EXPECT_EQ(Prefs::GetInt("Level"), 9);
        EXPECT_EQ(AsideFiles().size(), 1u);
    }
}

TEST_F(PrefsTest, RowsThatDoNotFitTheirKindAreSkipped)
{
    fs::create_directories(dir);
    sqlite3* db = nullptr;
    sqlite3_open(file.c_str(), &db);
    sqlite3_exec(db, TABLE_SQL, nullptr, nullptr, nullptr);
    // 'five' is not a number and 9999999999 exceeds the int limit of 2147483647, so both rows are
    // dropped. The whole number 2 under 'float' is accepted and read as 2.0, since SQLite may hold
    // such a value as an integer.
    sqlite3_exec(db,
                 "INSERT INTO prefs VALUES ('good', 'int', 5), ('text as int', 'int', 'five'), "
                 "('huge', 'int', 9999999999), ('whole float', 'float', 2)",
                 nullptr, nullptr, nullptr);
    sqlite3_close(db);

    ASSERT_TRUE(Prefs::Open(dir));
    EXPECT_EQ(Prefs::GetInt("good"), 5);
    EXPECT_FALSE(Prefs::HasKey("text as int"));
    EXPECT_FALSE(Prefs::HasKey("huge"));
    EXPECT_EQ(Prefs::GetFloat("whole float"), 2.0f);
    EXPECT_TRUE(context.LogContains("warning: Prefs: skipped the stored key 'huge'"));
    // Single bad rows do not condemn the file: it stays in place and its good rows are used.
    EXPECT_TRUE(AsideFiles().empty());
}

// File modes bind everyone but root: a test that rests on them runs as an ordinary user, the owner of `dir`.
class AsPlayer
{
public:
    // Does nothing unless the tests run as root. The folder has to exist already, with its files
    // in it, as they are handed over here and files made later are not.
    explicit AsPlayer(const fs::path& dir) : _wasRoot(geteuid() == 0)
    {
        if (!_wasRoot)
            return;
        // lchown changes a link itself and not what it points to. Ownership has to change before
        // seteuid, because an ordinary user may not give files away.
        for (const fs::directory_entry& entry : fs::recursive_directory_iterator(dir))
            (void)lchown(entry.path().c_str(), PLAYER, PLAYER);
        (void)lchown(dir.c_str(), PLAYER, PLAYER);
        // Only the effective user changes, so the process can take its root rights back in the
        // destructor.
        EXPECT_EQ(seteuid(PLAYER), 0);
    }
    ~AsPlayer()
    {
        if (_wasRoot) {
            EXPECT_EQ(seteuid(0), 0);
        }
    }
    // A copy would switch the user back while the first guard still counts on it.
    AsPlayer(const AsPlayer&) = delete;
    AsPlayer& operator=(const AsPlayer&) = delete;

private:
    static constexpr uid_t PLAYER = 65534;
    bool _wasRoot;
};

// A healthy store holding a player's progress, closed as the game leaves it.
void SaveProgress(const fs::path& dir)
{
    // A failed ASSERT leaves only this helper; the calling test goes on and fails at its own
    // checks.
    ASSERT_TRUE(Prefs::Open(dir));
    Prefs::SetInt("Level", 7);
    Prefs::SetString("IntDataValue Money", "250");
    ASSERT_TRUE(Prefs::Close());
    // Clears the values from memory, so that a later read of Level has to come from the file.
    Prefs::ResetForTests();
}

TEST_F(PrefsTest, AFileThatCannotBeUsedNowIsLeftAsItIsAndTheProgressIsNotLost)
{
    // Another program holding the whole file, as an exclusive-mode connection does.
    sqlite3* holder = nullptr;
    // Filled only in the rounds that simulate a faulty disk; the other rounds use the real one.
    std::optional<testing_support::FaultyDisk> disk;
    struct Case
    {
        const char* what;
        std::function<void()> make;
        std::function<void()> undo;
        // The Level this run sees: what could be read.
        int levelRead;
        // The store keeps its file and saves once the trouble is gone, in the same run.
        bool savesLater;
    };
    // Each case breaks something after the progress was saved and can undo it again. With writes
    // failing, Level 7 is still read and a later save succeeds. With reads failing, GetInt falls
    // back to 0, and saving stays impossible in this run even once the trouble is gone.
    const Case cases[] = {
        {"a full disk", [&] { disk.emplace().FailWrites(SQLITE_FULL); }, [&] { disk->FailWrites(SQLITE_OK); }, 7,
         true},
        {"an I/O error", [&] { disk.emplace().FailReads(SQLITE_IOERR_READ); }, [&] { disk->FailReads(SQLITE_OK); }, 0,
         false},
        {"a full disk that cannot hold the log's index",
         [&] { disk.emplace().FailSharedMemory(SQLITE_IOERR_SHMSIZE); },
         [&] { disk->FailSharedMemory(SQLITE_OK); }, 7, false},
        {"a read-only folder", [&] { fs::permissions(dir, fs::perms(0555)); },
         [&] { fs::permissions(dir, fs::perms(0755)); }, 7, false},
        {"a read-only file", [&] { fs::permissions(file, fs::perms(0444)); },
         [&] { fs::permissions(file, fs::perms(0644)); }, 7, false},
        {"a file it may not read", [&] { fs::permissions(file, fs::perms(0)); },
         [&] { fs::permissions(file, fs::perms(0644)); }, 0, false},
        {"a file another program holds",
         [&] {
             ASSERT_EQ(sqlite3_open(file.c_str(), &holder), SQLITE_OK);
             ASSERT_EQ(sqlite3_exec(holder, "PRAGMA locking_mode=EXCLUSIVE; BEGIN EXCLUSIVE", nullptr, nullptr, nullptr),
                       SQLITE_OK);
         },
         [&] {
             sqlite3_exec(holder, "ROLLBACK", nullptr, nullptr, nullptr);
             sqlite3_close(holder);
             holder = nullptr;
         },
         0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Prefs::ResetForTests();
        fs::remove_all(dir);
        SaveProgress(dir);
        const std::string original = ReadBytes(file);
        {
            // Created after the progress is saved, so that the database is handed over too, and
            // before the fault, so that the owner's rights are the ones taken away.
            AsPlayer player(dir);
            c.make();
            // The result is not checked here; the value read and the refused save below say what
            // each case requires.
            Prefs::Open(dir);
            EXPECT_EQ(Prefs::GetInt("Level"), c.levelRead);
            Prefs::SetInt("Level", 8);
            // Fails in every case while the fault lasts, and the change is kept as unsaved with
            // the file named in the message.
            EXPECT_FALSE(Prefs::Save());
            EXPECT_TRUE(Prefs::HasUnsavedChanges());
            EXPECT_NE(Prefs::Trouble().find(file.string()), std::string::npos) << Prefs::Trouble();
            c.undo();
            EXPECT_EQ(Prefs::Save(), c.savesLater);
            EXPECT_EQ(Prefs::Close(), c.savesLater);
            EXPECT_EQ(Prefs::HasUnsavedChanges(), !c.savesLater);
            EXPECT_EQ(Prefs::Trouble().empty(), c.savesLater) << Prefs::Trouble();
            // The store is reset while the simulated disk still exists, and only then is the disk
            // removed.
            Prefs::ResetForTests();
            disk.reset();
        }
        EXPECT_TRUE(AsideFiles().empty());
        // The note belongs to files that were moved aside, so none may appear here.
        EXPECT_FALSE(fs::exists(dir / Prefs::NOTE_FILE));
        if (!c.savesLater) {
            EXPECT_TRUE(ReadBytes(file) == original) << "the file was changed";
        }
        ASSERT_TRUE(Prefs::Open(dir));
        // The new value if the same run could still save, otherwise the old progress. In neither
        // case has Level been lost.
        EXPECT_EQ(Prefs::GetInt("Level"), c.savesLater ? 8 : 7);
        EXPECT_EQ(Prefs::GetString("IntDataValue Money"), "250");
    }
}

TEST_F(PrefsTest, ADanglingLinkIsLeftInPlace)
{
    fs::create_directories(dir);
    // The folder "gone" is never made, so SQLite cannot create a database through the link.
    const fs::path target = dir / "gone" / "prefs.sqlite3";
    fs::create_symlink(target, file);

    EXPECT_FALSE(Prefs::Open(dir));
    Prefs::SetInt("Level", 2);
    EXPECT_FALSE(Prefs::Close());
    // symlink_status looks at the link itself; fs::exists would follow it and report a dangling
    // link as missing.
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(file)));
    EXPECT_EQ(fs::read_symlink(file), target);
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_NE(Prefs::Trouble().find(file.string()), std::string::npos) << Prefs::Trouble();
}

TEST_F(PrefsTest, ABrokenFileThatCannotBeMovedIsNotClaimedMoved)
{
    fs::create_directories(dir);
    WriteBytes(file, std::string(4096, 'G'));
    {
        AsPlayer player(dir);
        // Renaming a file needs write permission on its folder, not on the file, so this stops the
        // move while the broken content stays readable.
        fs::permissions(dir, fs::perms(0555));
        EXPECT_FALSE(Prefs::Open(dir));
        // Write permission has to return, or TearDown could not delete the folder's contents.
        fs::permissions(dir, fs::perms(0755));
    }
    EXPECT_TRUE(AsideFiles().empty());
    EXPECT_EQ(ReadBytes(file), std::string(4096, 'G'));
    EXPECT_FALSE(context.LogContains("moved it to"));
    EXPECT_TRUE(context.LogContains("and could not be moved aside")) << context.LogLines().back();
    EXPECT_NE(Prefs::Trouble().find("could not be moved aside"), std::string::npos) << Prefs::Trouble();
}

TEST_F(PrefsTest, ASaveNeverWaitsForAFileAnotherProgramIsWriting)
{
    SaveProgress(dir);
    ASSERT_TRUE(Prefs::Open(dir));
    sqlite3* writer = nullptr;
    ASSERT_EQ(sqlite3_open(file.c_str(), &writer), SQLITE_OK);
    // Takes SQLite's write lock at once, without writing anything. In write-ahead mode others can
    // still read, so just the saves are blocked.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr), SQLITE_OK);
    const size_t logBefore = context.LogLines().size();
    const size_t tracedBefore = context.TraceOf("prefs").size();

    Prefs::SetInt("Level", 8);
    EXPECT_FALSE(Prefs::Save());
    Prefs::SetString("IntDataValue Money", "300");
    EXPECT_FALSE(Prefs::Save()) << "the changes wait for a later save, whole";
    EXPECT_EQ(context.LogLines().size(), logBefore + 1) << "one line for the failing saves";
    EXPECT_TRUE(Prefs::HasUnsavedChanges());
    EXPECT_FALSE(Prefs::Trouble().empty());
    // Makes one call fewer than the interval: with an interval of 3, calls 1 and 2. The call after
    // the lock is released is then the one that is due to try again.
    for (int call = 1; call < Prefs::RETRY_INTERVAL; ++call)
        Prefs::RetryFailedSave();
    sqlite3_exec(writer, "ROLLBACK", nullptr, nullptr, nullptr);
    sqlite3_close(writer);
    // Releasing the lock alone writes nothing; the old value stays in the file until the next
    // call.
    EXPECT_EQ(ReadRows(file)["Level"], "int:7");

    Prefs::RetryFailedSave();
    // Both changes arrive together, although they were made before and after the first failed
    // save.
    EXPECT_EQ(ReadRows(file), (std::map<std::string, std::string>{{"IntDataValue Money", "string:300"},
                                                                  {"Level", "int:8"}}));
    EXPECT_FALSE(Prefs::HasUnsavedChanges());
    EXPECT_TRUE(Prefs::Trouble().empty());
    EXPECT_TRUE(context.LogContains("info: Prefs: saved to " + file.string() + " again"));
    const std::vector<nlohmann::json> traced = context.TraceOf("prefs");
    ASSERT_EQ(traced.size(), tracedBefore + 1) << "one trace entry, for the save that reached the file";
    EXPECT_EQ(traced.back()["keys"].size(), 2u);
}

} // namespace
