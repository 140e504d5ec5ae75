#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Json = nlohmann::json;
namespace fs = std::filesystem;

// What a whole bot run left in its trace.
struct RunRecord
{
    int wins = 0;
    int losses = 0;
    int victoryWindows = 0;
    int losingWindows = 0;
    int coinSounds = 0;
    int storedLevel = -1;
    int storedMoney = -1;
};

RunRecord ReadRun(const std::vector<Json>& trace)
{
    RunRecord record;
    for (const Json& line : trace) {
        const std::string kind = line.value("kind", "");
        if (kind == "log") {
            const std::string message = line.value("message", "");
            record.wins += message.starts_with("Analytics - LevelWin") ? 1 : 0;
            record.losses += message.starts_with("Analytics - LevelFailed") ? 1 : 0;
        } else if (kind == "active" && line.value("active", false) && line.value("frame", 0) > 2) {
            // (The windows are built shown with the game scene and hidden in the frame after.)
            record.victoryWindows += line["path"] == "SceneUI/VictoryWindow" ? 1 : 0;
            record.losingWindows += line["path"] == "SceneUI/LosingWindow" ? 1 : 0;
        } else if (kind == "sound" && line.value("name", "") == "coin") {
            ++record.coinSounds;
        } else if (kind == "prefs") {
            for (const Json& entry : line["keys"]) {
                if (entry["key"] == "Level")
                    record.storedLevel = entry["value"];
                if (entry["key"] == "IntDataValue Money")
                    record.storedMoney = entry["value"];
            }
        }
    }
    return record;
}

// The bot plays twenty levels in a row from a fresh data folder: past the end of the list the game loops, every
// result shows its window, the stored level counts the wins and the money holds what the coins brought.
TEST(TwentyLevelsTest, TheBotPlaysTwentyLevelsInARowFromAFreshStart)
{
    const fs::path folder = testing_support::FreshTestFolder("twenty-levels");
    const fs::path trace = folder / "trace.jsonl";
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--headless", "--autoplay", "--levels", "20", "--seed", "1", "--assets", TOBBLE_TEST_ASSETS, "--data-dir",
         (folder / "data").string(), "--trace", trace.string(), "--log", (folder / "log.txt").string()});
    ASSERT_EQ(run.status, 0) << run.errors;
    const RunRecord record = ReadRun(testing_support::ReadTrace(trace));

    EXPECT_EQ(record.wins, 20) << "the bot wins every shipped level";
    EXPECT_EQ(record.losses, 0);
    EXPECT_EQ(record.victoryWindows, record.wins);
    EXPECT_EQ(record.losingWindows, record.losses);
    // The displayed level number starts at 1 and goes up with each win.
    EXPECT_EQ(record.storedLevel, 1 + record.wins);
    // Every coin on the shipped tracks is worth 1 to 3.
    ASSERT_GT(record.coinSounds, 0);
    EXPECT_GE(record.storedMoney, record.coinSounds);
    EXPECT_LE(record.storedMoney, 3 * record.coinSounds);
    fs::remove_all(folder);
}

} // namespace
