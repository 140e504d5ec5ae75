/*
 * Runs one bot-played level in a child process, collects the names of the sound entries from its
 * trace, and checks their order and number against the course of a won level.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The bot plays the first level headless: nothing is heard, and every effect is in the trace.
TEST(SoundTraceTest, AHeadlessWinTracesTheRunLoopTheCoinsAndTheWin)
{
    const std::filesystem::path folder = testing_support::FreshTestFolder("sound-trace");
    const std::filesystem::path traceFile = folder / "trace.jsonl";
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--headless", "--autoplay", "--levels", "1", "--max-frames", "3000", "--data-dir", (folder / "data").string(),
         "--assets", TOBBLE_TEST_ASSETS, "--trace", traceFile.string()});
    // The trace is read only after a run that ended normally.
    ASSERT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(run.output.find("Sound '"), std::string::npos) << "every shipped sound loads";

    std::vector<std::string> sounds;
    for (const nlohmann::json& line : testing_support::ReadTrace(traceFile))
        if (line["kind"] == "sound")
            sounds.push_back(line["name"]);
    // Guards sounds[0] and sounds.back() below, which need at least one entry.
    ASSERT_FALSE(sounds.empty());
    EXPECT_EQ(sounds[0], "music_run") << "the level's music starts with the level";
    const auto firstRun = std::find(sounds.begin(), sounds.end(), "run");
    // A missing "run" fails here, since both iterators are then at best equal to end(). A missing
    // "coin" would pass, which is why its count is checked separately below.
    EXPECT_LT(firstRun, std::find(sounds.begin(), sounds.end(), "coin")) << "the loop starts with the run";
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "run"), 1);
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "music_run"), 1) << "a second level start plays on";
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "click"), 1) << "the interface clicks";
    EXPECT_GE(std::count(sounds.begin(), sounds.end(), "coin"), 1);
    // No sound may follow the win, so an effect added after it would break this line.
    EXPECT_EQ(sounds.back(), "win");
    EXPECT_EQ(std::count(sounds.begin(), sounds.end(), "lose"), 0);
    std::filesystem::remove_all(folder);
}

} // namespace
