/*
 * Checks that money picked up in one launch is saved and is the first amount the next launch
 * displays. The fixture keeps one data folder for both launches, and the balance is read from the
 * trace of the first, then compared with the counter's label in the trace of the second. The
 * launches cannot be swapped or given separate folders, since the saved store is what links them.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;

constexpr const char* COUNTER = "SceneUI/GameWindow/MoneyCounter/Elements/Money View Element/Count";

// Two launches of the program on one data folder: the first collects coins on the first track, the second
// only starts.
class MoneyBalanceTest : public ::testing::Test
{
protected:
    // The process id keeps test processes that run at the same time apart; clearing the folder
    // first drops what an earlier process with the same id may have left.
    MoneyBalanceTest() : folder(std::filesystem::temp_directory_path() / ("money-" + std::to_string(::getpid())))
    {
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    ~MoneyBalanceTest() override { std::filesystem::remove_all(folder); }

    std::vector<Json> Run(const std::string& input, int maxFrames)
    {
        const std::filesystem::path inputFile = folder / "input.txt";
        const std::filesystem::path traceFile = folder / "trace.jsonl";
        // The temporary stream closes at the end of this statement, so the input is fully on disk
        // before the program starts. It also replaces the input of the previous launch.
        std::ofstream(inputFile) << input;
        const testing_support::ProgramRun run = testing_support::RunProgram(
            {"--headless", "--data-dir", (folder / "data").string(), "--assets", TOBBLE_TEST_ASSETS, "--input",
             inputFile.string(), "--trace", traceFile.string(), "--max-frames", std::to_string(maxFrames)});
        EXPECT_EQ(run.status, 0) << run.errors;
        return testing_support::ReadTrace(traceFile);
    }

    // Later entries overwrite earlier ones, so saves of 3 and then 7 give 7. The result is -1 if
    // the trace holds no save of the money key.
    static int LastSavedMoney(const std::vector<Json>& trace)
    {
        int value = -1;
        for (const Json& line : trace)
            if (line["kind"] == "prefs")
                for (const Json& entry : line["keys"])
                    if (entry["key"] == "IntDataValue Money")
                        value = entry["value"];
        return value;
    }

    std::filesystem::path folder;
};

TEST_F(MoneyBalanceTest, CollectedMoneySurvivesARelaunchAndTheCounterShowsItFromTheFirstFrame)
{
    // Accept the first-start policies notice, tap to play and let the player run the first track.
    const std::vector<Json> first = Run("5 down 540 580\n7 up 540 580\n30 down 540 1100\n32 up 540 1100\n", 400);
    const int balance = LastSavedMoney(first);
    // Stops at -1 (nothing saved) as well as at 0, because with a balance of 0 the later check
    // could not tell a wrong first label from the right one.
    ASSERT_GT(balance, 0) << "coins lie on the straight path of the first track";

    const std::vector<Json> second = Run("", 5);
    int gameSceneFrame = -1;
    for (const Json& line : second)
        if (gameSceneFrame < 0 && line["kind"] == "scene" && line["event"] == "loaded" && line["name"] == "Game")
            gameSceneFrame = line["frame"];
    ASSERT_GE(gameSceneFrame, 0);
    std::vector<std::pair<int, std::string>> shown;
    for (const Json& line : second)
        if (line["kind"] == "label" && line["path"] == COUNTER)
            shown.emplace_back(line["frame"], line["text"]);
    ASSERT_FALSE(shown.empty());
    // Only the first text counts: a 0 followed by the right balance would fail here.
    EXPECT_EQ(shown.front().second, std::to_string(balance)) << "no 0 flashes before the balance";
    EXPECT_LE(shown.front().first, gameSceneFrame + 1) << "shown on the game scene's first frame";
}

} // namespace
