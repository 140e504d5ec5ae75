/*
 * Plays the game twice as a child process, a short run and one of double length, and compares
 * their peak memory, so that growth per level shows while the cost of loading everything once is
 * in both figures. PlayLevels starts the child, waits for it and reads its log into a BotRun. The
 * test sizes both runs from the shipped level list and gives each its own folder, so their logs
 * and data stay apart.
 */
#include "support/ProgramRun.h"
#include "support/TestPaths.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

struct BotRun
{
    int status = -1;
    long peakKilobytes = 0;
    int results = 0;
    std::vector<std::string> errors;
};

// The bot plays `levels` levels headless; its peak resident memory comes from the kernel's account of the child.
BotRun PlayLevels(int levels, const fs::path& folder)
{
    const fs::path log = folder / "log.txt";
    const std::vector<std::string> arguments = {"--headless", "--autoplay", "--assets", TOBBLE_TEST_ASSETS,
                                                "--levels", std::to_string(levels), "--seed", "1",
                                                "--data-dir", (folder / "data").string(), "--log", log.string()};
    BotRun run;
    const pid_t child = testing_support::StartProgram({}, arguments, "/dev/null", {});
    if (child < 0)
        return run;
    int status = 0;
    rusage usage{};
    wait4(child, &status, 0, &usage);
    // A child ended by a signal gets -1, the same as one that never started, so the test's check
    // for 0 catches both.
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        if (line.find("Analytics - LevelWin") != std::string::npos ||
            line.find("Analytics - LevelFail") != std::string::npos)
            ++run.results;
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos)
            run.errors.push_back(line);
    }
    return run;
}

// How many templates the shipped level list holds.
int ShippedLevelCount()
{
    std::ifstream file(fs::path(TOBBLE_TEST_ASSETS) / "config" / "LevelTemplatesContainer.json");
    const nlohmann::json list = nlohmann::json::parse(file, nullptr, false);
    // A list that does not parse, or has no "levels", counts as 0, which the test refuses before
    // it starts a run.
    return list.is_discarded() ? 0 : static_cast<int>(list.value("levels", nlohmann::json::array()).size());
}

TEST(SoakTest, TheBotPlaysTheListTwiceWithoutAnErrorAndWithFlatMemory)
{
    const fs::path folder = testing_support::FreshTestFolder("soak");
    const int listLength = ShippedLevelCount();
    ASSERT_GT(listLength, 0);
    // The first run loads, plays and unloads every level of the list once; the second plays the list twice more.
    const int warmUpLevels = listLength + 5;
    // A list of 20 levels would give runs of 25 and 50 levels.
    const int soakLevels = 2 * warmUpLevels;
    const BotRun warmUp = PlayLevels(warmUpLevels, folder / "short");
    const BotRun soak = PlayLevels(soakLevels, folder / "long");
    ASSERT_EQ(warmUp.status, 0);
    ASSERT_EQ(soak.status, 0);
    EXPECT_EQ(soak.results, soakLevels);
    // The message, and front() with it, is evaluated only when the check fails, so the vector then
    // has a first element.
    EXPECT_TRUE(soak.errors.empty()) << soak.errors.size() << " error lines, the first: " << soak.errors.front();
    // Linux reports ru_maxrss in kilobytes, so the limit is 4 MiB. The difference is signed: a
    // lower second peak passes.
    EXPECT_LT(soak.peakKilobytes - warmUp.peakKilobytes, 4096)
        << "peak resident memory grew from " << warmUp.peakKilobytes << " kB after " << warmUpLevels
        << " levels to " << soak.peakKilobytes << " kB after " << soakLevels;
    fs::remove_all(folder);
}

} // namespace
