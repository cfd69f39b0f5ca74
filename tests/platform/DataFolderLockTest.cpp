/*
 * Checks that a data folder can be held by one owner at a time, across processes and within one,
 * and that the hold ends with its owner. Each test takes the lock on a temporary folder and
 * compares the outcome: acquired, held elsewhere or unavailable.
 */
#include "platform/DataFolderLock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "StorageTestSupport.h"

namespace platform {
namespace {

using Outcome = DataFolderLock::Outcome;
using testing::TempFolder;

// Another process holds the folder until it is killed; the kill frees it at once.
TEST(DataFolderLockTest, ASecondProcessIsRefusedUntilTheFirstDies) {
    TempFolder folder;
    // The pipe fixes the order: the parent tries the folder only after the child has reported its
    // own attempt.
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    pid_t pid = ::fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        auto held = DataFolderLock::Acquire(folder.Path());
        char byte = held.outcome == Outcome::Acquired ? 'y' : 'n';
        if (::write(ready[1], &byte, 1) != 1) ::_exit(1);
        // The child keeps its lock object alive by never leaving this block, so nothing but the
        // kill can end the hold.
        for (;;) ::pause();
    }
    char byte = 0;
    ASSERT_EQ(::read(ready[0], &byte, 1), 1);
    ::close(ready[0]);
    ::close(ready[1]);
    EXPECT_EQ(byte, 'y');

    auto refused = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(refused.outcome, Outcome::HeldElsewhere);
    EXPECT_EQ(refused.lock, nullptr);
    EXPECT_NE(refused.problem.find(folder.Path()), std::string::npos) << refused.problem;

    ::kill(pid, SIGKILL);
    ::waitpid(pid, nullptr, 0);
    // The child has been waited for by now, so its process is gone and the lock must be free
    // without any clean-up of its own.
    auto taken = DataFolderLock::Acquire(folder.Path());
    EXPECT_EQ(taken.outcome, Outcome::Acquired);
    EXPECT_NE(taken.lock, nullptr);
}

TEST(DataFolderLockTest, ReleasedWhenTheHolderGoes) {
    TempFolder folder;
    {
        auto first = DataFolderLock::Acquire(folder.Path());
        ASSERT_EQ(first.outcome, Outcome::Acquired);
        // A second attempt is refused even within the same process. The hold ends with the block,
        // when first is destroyed.
        EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).outcome, Outcome::HeldElsewhere);
    }
    EXPECT_EQ(DataFolderLock::Acquire(folder.Path()).outcome, Outcome::Acquired);
}

// A link planted as the lock file is not followed: its target is never created or locked.
TEST(DataFolderLockTest, ALinkInPlaceOfTheLockFileIsNotFollowed) {
    TempFolder folder;
    std::string target = folder.File("elsewhere");
    std::filesystem::create_symlink(target, folder.File(DataFolderLock::kFileName));
    auto result = DataFolderLock::Acquire(folder.Path());
    // Reported as unavailable, not as held: no other owner exists, the lock file just cannot be
    // used.
    EXPECT_EQ(result.outcome, Outcome::Unavailable);
    EXPECT_FALSE(std::filesystem::exists(target));
}

}  // namespace
}  // namespace platform
