/*
 * Checks that a data folder has one holder at a time, first within one process and then across
 * two. The locks of the first part are released at the end of their block, so the forked child can
 * take the same folder. The child is then killed without a chance to clean up, and the folder must
 * be free again.
 */
#include "app/DataFolderLock.h"

#include "support/ProgramRun.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace {

TEST(DataFolderLockTest, OneHolderAFolderUntilItLetsGoOrDies)
{
    const fs::path folder = testing_support::FreshTestFolder("data-lock");
    const fs::path other = testing_support::FreshTestFolder("data-lock-other");
    std::string error;
    {
        app::DataFolderLock first;
        ASSERT_TRUE(first.Take(folder, error)) << error;
        EXPECT_TRUE(first.Warning().empty()) << first.Warning();

        // Refusal within one process matters too: a classic fcntl record lock, owned by the whole
        // process, would let this second one through.
        app::DataFolderLock second;
        EXPECT_FALSE(second.Take(folder, error));
        EXPECT_EQ(error, "another copy of Tobble Rush is running on the data folder " + folder.string() +
                             "; close it first (or give this one its own --data-dir)");
        app::DataFolderLock elsewhere;
        EXPECT_TRUE(elsewhere.Take(other, error)) << "another folder is another game";
    }
    // A holder killed outright leaves nothing behind that keeps the folder.
    std::fflush(nullptr);
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    const pid_t holder = fork();
    if (holder == 0) {
        app::DataFolderLock lock;
        std::string childError;
        const char held = lock.Take(folder, childError) ? 'y' : 'n';
        (void)write(ready[1], &held, 1);
        // Keeps the lock held until the signal comes.
        pause();
        _exit(0);
    }
    char held = 0;
    // Blocks until the child has tried the lock, so the attempt below cannot come too early.
    ASSERT_EQ(read(ready[0], &held, 1), 1);
    EXPECT_EQ(held, 'y');
    app::DataFolderLock whileHeld;
    EXPECT_FALSE(whileHeld.Take(folder, error)) << "held by another process";
    kill(holder, SIGKILL);
    // The signal alone does not mean the child is gone; waiting for its end does, and by then the
    // kernel has closed its files.
    waitpid(holder, nullptr, 0);
    app::DataFolderLock afterwards;
    EXPECT_TRUE(afterwards.Take(folder, error)) << error;
    close(ready[0]);
    close(ready[1]);
    fs::remove_all(folder);
    fs::remove_all(other);
}

} // namespace
