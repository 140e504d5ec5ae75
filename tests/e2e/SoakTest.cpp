/*
 * Plays the game with its bot in a child process, first for 5 levels and then for 50, and compares
 * the two runs. PlayLevels starts the program, waits for it and gathers exit status, peak memory
 * and log findings into a BotRun. The short run sets the memory baseline, so the check is on
 * growth and not on an absolute size.
 */
#include "support/ProgramRun.h"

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
    // Stays -1 when the child could not be started or was ended by a signal, so a check for 0
    // covers both.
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
    // Reports the usage of this one child, so the peak of the short run does not mix with that of
    // the long one.
    wait4(child, &status, 0, &usage);
    run.status = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.peakKilobytes = usage.ru_maxrss;
    std::ifstream lines(log);
    for (std::string line; std::getline(lines, line);) {
        // Wins and losses both count as results, so 50 levels give 50 whatever their outcome.
        if (line.find("Analytics - LevelWin") != std::string::npos ||
            line.find("Analytics - LevelFail") != std::string::npos)
            ++run.results;
        if (line.find("[error]") != std::string::npos || line.find("[critical]") != std::string::npos)
            run.errors.push_back(line);
    }
    return run;
}

TEST(SoakTest, TheBotPlaysFiftyLevelsWithoutAnErrorAndWithFlatMemory)
{
    const fs::path folder = testing_support::FreshTestFolder("soak");
    const BotRun warmUp = PlayLevels(5, folder / "short");
    const BotRun soak = PlayLevels(50, folder / "long");
    ASSERT_EQ(warmUp.status, 0);
    ASSERT_EQ(soak.status, 0);
    EXPECT_EQ(soak.results, 50);
    // The message is evaluated only when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(soak.errors.empty()) << soak.errors.size() << " error lines, the first: " << soak.errors.front();
    // Both levels are loaded, played and unloaded in the first five; ten times as many may not need more room.
    EXPECT_LT(soak.peakKilobytes - warmUp.peakKilobytes, 4096)
        << "peak resident memory grew from " << warmUp.peakKilobytes << " kB after 5 levels to " << soak.peakKilobytes
        << " kB after 50";
    fs::remove_all(folder);
}

} // namespace
