#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// The careful player's drag scripts, one per shipped level, named after the level file.
const fs::path PATHS = fs::path(TOBBLE_TEST_ASSETS).parent_path() / "tests" / "e2e" / "paths";
constexpr const char* TAP_TO_PLAY = "30 down 540 1100\n32 up 540 1100\n";

struct ShippedLevel
{
    int index;
    std::string name; // the level file's stem, which is also its root object's name
};

// The shipped track levels; boss and story finales have run tests of their own, with taps.
std::vector<ShippedLevel> ShippedLevels()
{
    std::ifstream file(fs::path(TOBBLE_TEST_ASSETS) / "config" / "LevelTemplatesContainer.json");
    const Json container = Json::parse(file);
    std::vector<ShippedLevel> levels;
    int index = 0;
    for (const Json& entry : container["levels"]) {
        const std::string asset = entry["asset"];
        const std::string text = testing_support::ReadText(fs::path(TOBBLE_TEST_ASSETS) / asset);
        const bool finale = text.find("\"BossFinisher\"") != std::string::npos ||
                            text.find("\"PlotScript") != std::string::npos;
        if (!finale)
            levels.push_back({index, fs::path(asset).stem()});
        ++index;
    }
    return levels;
}

int ShippedListVersion()
{
    std::ifstream file(fs::path(TOBBLE_TEST_ASSETS) / "config" / "LevelTemplatesContainer.json");
    return Json::parse(file).value("listVersion", 1);
}

struct RunOutcome
{
    bool won = false;
    bool lost = false;
    bool built = false;   // the intended level was the one played
    int resultFrame = -1; // the frame the first result window shows
    std::vector<Json> trace;
};

std::string ReadPath(const std::string& levelName)
{
    std::ifstream file(PATHS / (levelName + ".txt"));
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// One launch of the program on a data folder whose store already points at the level and has the first-start
// notice accepted, so the input file holds only the tap to play and the drags.
class LevelRunTest : public ::testing::Test
{
protected:
    LevelRunTest() : folder(fs::temp_directory_path() / ("level-paths-" + std::to_string(::getpid())))
    {
        fs::remove_all(folder);
    }
    ~LevelRunTest() override { fs::remove_all(folder); }

    void SeedStore(int levelIndex)
    {
        fs::remove_all(folder);
        fs::create_directories(folder / "data");
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((folder / "data" / "prefs.sqlite3").c_str(), &db), SQLITE_OK);
        const std::string sql =
            "CREATE TABLE prefs(key TEXT PRIMARY KEY, kind TEXT NOT NULL CHECK (kind IN ('int','float','string')), "
            "value NOT NULL);"
            "INSERT INTO prefs VALUES ('CurrentLevelNumber', 'int', " +
            std::to_string(levelIndex) + "), ('Level', 'int', " + std::to_string(levelIndex + 1) +
            "), ('LevelListVersion', 'int', " + std::to_string(ShippedListVersion()) +
            "), ('PrivacyPolicyAccepted', 'int', 1), ('TermOfServiceAccepted', 'int', 1);";
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        sqlite3_close(db);
    }

    RunOutcome Play(const ShippedLevel& level, const std::string& input, int frames)
    {
        SeedStore(level.index);
        const fs::path inputFile = folder / "input.txt";
        const fs::path traceFile = folder / "trace.jsonl";
        std::ofstream(inputFile) << input;
        const testing_support::ProgramRun run = testing_support::RunProgram(
            {"--headless", "--data-dir", (folder / "data").string(), "--assets", TOBBLE_TEST_ASSETS, "--input",
             inputFile.string(), "--trace", traceFile.string(), "--max-frames", std::to_string(frames)});
        EXPECT_EQ(run.status, 0) << run.errors;

        RunOutcome outcome;
        const std::string camera = "LevelHolder/" + level.name + "/CameraRig/PlayerCamera";
        std::ifstream lines(traceFile);
        for (std::string line; std::getline(lines, line);) {
            const Json entry = Json::parse(line);
            if (entry["kind"] == "camera" && entry["path"] == camera)
                outcome.built = true;
            // Windows are built shown and hidden in the first frames; results come only after the tap to play.
            if (entry["kind"] == "active" && entry["active"] == true && entry["frame"] > 32) {
                const bool won = entry["path"] == "SceneUI/VictoryWindow";
                const bool lost = entry["path"] == "SceneUI/LosingWindow";
                if ((won || lost) && outcome.resultFrame < 0)
                    outcome.resultFrame = entry["frame"];
                outcome.won = outcome.won || won;
                outcome.lost = outcome.lost || lost;
            }
            outcome.trace.push_back(entry);
        }
        return outcome;
    }

    fs::path folder;
};

class LevelPathsTest : public LevelRunTest, public ::testing::WithParamInterface<ShippedLevel>
{
};

TEST_P(LevelPathsTest, TheCarefulPathWinsInTwentyToFiftySeconds)
{
    const std::string path = ReadPath(GetParam().name);
    ASSERT_FALSE(path.empty()) << "no careful path in " << (PATHS / (GetParam().name + ".txt"));
    const RunOutcome careful = Play(GetParam(), path, 75 * 60);
    EXPECT_TRUE(careful.built);
    ASSERT_TRUE(careful.won && !careful.lost);
    EXPECT_GE(careful.resultFrame, 20 * 60);
    EXPECT_LE(careful.resultFrame, 50 * 60);
}

// The first two levels forgive a player who does not steer yet; from the third on, running straight loses.
TEST_P(LevelPathsTest, RunningStraightLosesFromTheThirdLevelOn)
{
    const RunOutcome straight = Play(GetParam(), TAP_TO_PLAY, 60 * 60);
    EXPECT_TRUE(straight.built);
    const bool forgiving = GetParam().index < 2;
    EXPECT_EQ(straight.won, forgiving);
    EXPECT_EQ(straight.lost, !forgiving);
}

INSTANTIATE_TEST_SUITE_P(Shipped, LevelPathsTest, ::testing::ValuesIn(ShippedLevels()),
                         [](const ::testing::TestParamInfo<ShippedLevel>& info) { return info.param.name; });

// The first level's straight path picks up a coin worth 3: the balance is raised and saved by 3 in the frame its
// popup shows "+3" at the player.
TEST_F(LevelRunTest, ACoinOfThreeShowsPlusThreeAtThePlayerAndSavesTheBalanceAtOnce)
{
    const RunOutcome run = Play(ShippedLevels().front(), TAP_TO_PLAY, 60 * 20);
    const std::string playerPath = "LevelHolder/" + ShippedLevels().front().name + "/Player/";
    int popupFrame = -1;
    std::vector<std::pair<int, int>> savedMoney; // (frame, balance)
    for (const Json& line : run.trace) {
        if (line["kind"] == "label" && popupFrame < 0) {
            const std::string path = line["path"];
            const std::string text = line["text"];
            if (path.starts_with(playerPath) && path.find("MoneyPopup") != std::string::npos && text.starts_with("+3"))
                popupFrame = line["frame"];
        }
        if (line["kind"] == "prefs")
            for (const Json& entry : line["keys"])
                if (entry["key"] == "IntDataValue Money")
                    savedMoney.emplace_back(line["frame"].get<int>(), entry["value"].get<int>());
    }
    ASSERT_GE(popupFrame, 0) << "no \"+3\" money popup at the player";
    int before = 0;
    int atPopup = -1;
    for (const auto& [frame, balance] : savedMoney) {
        if (frame < popupFrame)
            before = balance;
        else if (frame == popupFrame && atPopup < 0)
            atPopup = balance;
    }
    EXPECT_EQ(atPopup, before + 3);
}

} // namespace
