#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <chrono>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <map>
#include <random>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int KILLS = 100;
// The keys a lost write would cost the player most.
// Values that only ever grow: the level reached, the money, and the count of levels started (saved at each start).
const char* const PROGRESS_KEYS[] = {"Level", "IntDataValue Money", "Analytics_LevelIncrementalNumber"};

pid_t StartBot(const fs::path& folder, const fs::path& trace)
{
    return testing_support::StartProgram({},
                                         {"--headless", "--autoplay", "--assets", TOBBLE_TEST_ASSETS, "--data-dir",
                                          folder.string(), "--trace", trace.string(), "--seed", "9"},
                                         "/dev/null", "/dev/null");
}

// The last value each progress key was saved with, as the trace of one run tells (a line is written after its
// commit, so every traced value was in the file before the kill).
void NoteSaves(const fs::path& trace, std::map<std::string, int>& saved)
{
    if (!fs::exists(trace))
        return;
    // The kill may cut the last line short; the lines before it were written whole.
    std::vector<nlohmann::json> lines;
    std::ifstream stream(trace);
    for (std::string line; std::getline(stream, line);)
        if (nlohmann::json entry = nlohmann::json::parse(line, nullptr, false); !entry.is_discarded())
            lines.push_back(entry);
    for (const nlohmann::json& line : lines) {
        if (line["kind"] != "prefs")
            continue;
        for (const nlohmann::json& entry : line["keys"])
            for (const char* key : PROGRESS_KEYS)
                if (entry["key"] == key && entry["value"].is_number_integer())
                    saved[key] = entry["value"].get<int>();
    }
}

// Waits until the run's trace shows its first save (at most 60 s, so a slow machine still gets there).
bool WaitForFirstSave(const fs::path& trace)
{
    for (int waited = 0; waited < 60000; waited += 5) {
        std::ifstream stream(trace);
        for (std::string line; std::getline(stream, line);)
            if (line.find("\"kind\":\"prefs\"") != std::string::npos)
                return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return false;
}

// Opens the store as a fresh process would, checks it whole, and reads the progress keys.
bool ReadStore(const fs::path& file, std::map<std::string, int>& stored, std::string& problem)
{
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
        problem = "cannot open: " + std::string(sqlite3_errmsg(db));
        sqlite3_close(db);
        return false;
    }
    bool whole = false;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &statement, nullptr) == SQLITE_OK &&
        sqlite3_step(statement) == SQLITE_ROW)
        whole = std::string(reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))) == "ok";
    sqlite3_finalize(statement);
    if (!whole)
        problem = "the integrity check fails";
    if (whole && sqlite3_prepare_v2(db, "SELECT key, value FROM prefs WHERE kind = 'int'", -1, &statement, nullptr) ==
                     SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW)
            stored[reinterpret_cast<const char*>(sqlite3_column_text(statement, 0))] = sqlite3_column_int(statement, 1);
        sqlite3_finalize(statement);
    } else if (whole && std::string(sqlite3_errmsg(db)) != "no such table: prefs") {
        problem = "the prefs table cannot be read: " + std::string(sqlite3_errmsg(db));
        whole = false;
    }
    // A kill between the file's creation and its table's leaves a valid empty store: it holds nothing, which the
    // caller checks against what was saved, and the next start makes the table.
    sqlite3_close(db);
    return whole;
}

// Where each kill of a series falls.
struct KillMoments
{
    const char* folderName;
    int kills;
    // Counted from the run's first traced save instead of its start.
    bool fromFirstSave;
    int minMs;
    int maxMs;
};

// Kills bot runs on one data folder at the given moments; after each, the store must be whole and hold every
// progress value a run had saved. Then a last run goes on from it as a player's would.
void KillRunsAndCheckTheStore(const KillMoments& series)
{
    const fs::path folder = testing_support::FreshTestFolder(series.folderName);
    const fs::path data = folder / "data";
    std::mt19937 moments(20240611u);
    std::uniform_int_distribution<int> delayMs(series.minMs, series.maxMs);
    std::map<std::string, int> saved;
    const char* const counted = series.fromFirstSave ? " past the first save" : " after the start";
    for (int attempt = 0; attempt < series.kills; ++attempt) {
        const fs::path trace = folder / "trace.jsonl";
        fs::remove(trace);
        const pid_t bot = StartBot(data, trace);
        ASSERT_GT(bot, 0);
        const int delay = delayMs(moments);
        if (series.fromFirstSave) {
            ASSERT_TRUE(WaitForFirstSave(trace)) << "kill " << attempt << ": the run never saved";
        }
        // The moment of the kill is the input here, not something measured.
        std::this_thread::sleep_for(std::chrono::milliseconds(delay));
        ::kill(bot, SIGKILL);
        int status = 0;
        waitpid(bot, &status, 0);
        NoteSaves(trace, saved);
        if (!fs::exists(data / "prefs.sqlite3"))
            continue; // killed before the store was first made
        std::map<std::string, int> stored;
        std::string problem;
        ASSERT_TRUE(ReadStore(data / "prefs.sqlite3", stored, problem))
            << "kill " << attempt << " " << delay << " ms" << counted << ": " << problem;
        for (const auto& [key, value] : saved)
            ASSERT_GE(stored[key], value) << "kill " << attempt << " " << delay << " ms" << counted
                                          << " lost the save of " << key;
    }
    if (series.fromFirstSave) {
        EXPECT_GE(saved["Analytics_LevelIncrementalNumber"], 1) << "the killed runs saved progress to protect";
    }
    for (const fs::directory_entry& entry : fs::directory_iterator(data))
        EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
            << "the store was moved aside as broken: " << entry.path();
    const auto result =
        testing_support::RunProgram({"--assets", TOBBLE_TEST_ASSETS, "--headless", "--max-frames", "5", "--data-dir",
                                     data.string(), "--trace", (folder / "last.jsonl").string()});
    EXPECT_EQ(result.status, 0) << result.All();
    EXPECT_EQ(result.All().find("Prefs:"), std::string::npos) << result.All();
    // A line a kill cut short was cut away by the next launch: what is left reads line by line.
    for (const fs::path& sent : {data / "analytics.jsonl", data / "analytics.jsonl.1"})
        EXPECT_NO_THROW(testing_support::ReadTrace(sent)) << sent;
    fs::remove_all(folder);
}

// The optimised program (this test runs with the long runs) makes its store within a tenth of a second, saves first
// about 0.3 s after its start and then a coin at a time, some twenty times in the next 0.3 s: these kills fall before
// the store exists, while it is made, around the first save and among the later ones.
TEST(CrashSafetyTest, KillingTheBotAtAnyMomentNeverLosesSavedProgress)
{
    KillRunsAndCheckTheStore({"crash", KILLS, false, 20, 600});
}

// The same counted from each run's first save, so that a slow machine kills saved runs too.
TEST(CrashSafetyTest, KillingTheBotSoonAfterASaveNeverLosesIt)
{
    KillRunsAndCheckTheStore({"crash-after-save", KILLS / 4, true, 0, 600});
}

} // namespace
