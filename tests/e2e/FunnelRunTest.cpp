#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using Json = nlohmann::json;

size_t Occurrences(const std::string& text, const std::string& what)
{
    size_t count = 0;
    for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size()))
        ++count;
    return count;
}

// The first saved batch (a flush of the store) that writes `key` with `value`; -1 when none does.
int FirstSaveWriting(const std::vector<Json>& trace, const std::string& key, const Json& value)
{
    int save = 0;
    for (const Json& line : trace) {
        if (line["kind"] != "prefs")
            continue;
        for (const Json& entry : line["keys"])
            if (entry["key"] == key && entry["value"] == value)
                return save;
        ++save;
    }
    return -1;
}

// A fresh install played by the bot for two levels reports its first tap and its first collected item once each,
// and the flags that keep them from being reported again are on disk by the time the first win is saved.
TEST(FunnelRunTest, AFreshTwoLevelRunReportsTheFirstTapAndTheFirstCollectOnceAndSavesBothFlagsWithTheFirstWin)
{
    const fs::path folder = testing_support::FreshTestFolder("funnel-run");
    const fs::path trace = folder / "trace.jsonl";
    const testing_support::ProgramRun run = testing_support::RunProgram(
        {"--headless", "--autoplay", "--levels", "2", "--max-frames", "20000", "--data-dir", (folder / "data").string(),
         "--assets", TOBBLE_TEST_ASSETS, "--trace", trace.string(), "--seed", "5"});
    ASSERT_EQ(run.status, 0) << run.errors;

    const std::string log = run.All();
    EXPECT_EQ(Occurrences(log, "Analytics - Funnel: First Tap To Move"), 1u);
    EXPECT_EQ(Occurrences(log, "Analytics - Funnel: First Item Collected"), 1u);
    EXPECT_GE(Occurrences(log, "Analytics - Funnel: Enemy Die"), 1u) << "the first level's enemy is beaten";

    std::vector<std::string> funnel;
    for (const Json& call : testing_support::ReadTrace(folder / "data" / "analytics.jsonl"))
        if (call["call"] == "design" && call["event"].get<std::string>().starts_with("funnel:First"))
            funnel.push_back(call["event"]);
    EXPECT_EQ(funnel, (std::vector<std::string>{"funnel:First Tap To Move", "funnel:First Item Collected"}));

    const std::vector<Json> lines = testing_support::ReadTrace(trace);
    const int firstWin = FirstSaveWriting(lines, "CurrentLevelNumber", 1);
    ASSERT_GE(firstWin, 0) << "the first level was not won";
    for (const char* flag : {"isFirstLaunch", "isFirstCollect"}) {
        const int saved = FirstSaveWriting(lines, flag, 1);
        EXPECT_GE(saved, 0) << flag << " never saved";
        EXPECT_LE(saved, firstWin) << flag << " saved after the first win";
    }
    fs::remove_all(folder);
}

} // namespace
