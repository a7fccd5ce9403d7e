/*
 * Pins how one folder can have a single holder at a time, by letting several FolderLock objects,
 * and once a second process, compete for a fresh temporary folder. Acquire answers held, busy or
 * unavailable, and a hold ends through Release, destruction of the lock or death of its process.
 */
#include "store/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>

#include "support/fixture_files.h"

namespace stablora {
namespace {

using Outcome = FolderLock::Outcome;

TEST(FolderLockTest, SecondHolderIsRefusedUntilTheFirstLetsGo) {
  std::filesystem::path folder = test::MakeTempDir();
  FolderLock first;
  FolderLock second;
  ASSERT_EQ(first.Acquire(folder), Outcome::kHeld);
  // Another descriptor is refused, and refusing it leaves the first one holding the folder.
  EXPECT_EQ(second.Acquire(folder), Outcome::kBusy);
  EXPECT_FALSE(second.held());
  EXPECT_TRUE(first.held());
  // Another spelling of the same folder meets the same hold.
  EXPECT_EQ(FolderLock().Acquire(folder / "."), Outcome::kBusy);
  first.Release();
  EXPECT_EQ(second.Acquire(folder), Outcome::kHeld);
}

TEST(FolderLockTest, ReadOnlyFolderIsHeldAndNothingIsLeftInIt) {
  std::filesystem::path folder = test::MakeTempDir();
  ASSERT_EQ(chmod(folder.c_str(), 0555), 0);
  {
    FolderLock lock;
    EXPECT_EQ(lock.Acquire(folder), Outcome::kHeld);
    EXPECT_TRUE(std::filesystem::is_empty(folder));
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // Succeeds only because the lock in the block above let go when it was destroyed.
  EXPECT_EQ(FolderLock().Acquire(folder), Outcome::kHeld);
  chmod(folder.c_str(), 0755);
}

TEST(FolderLockTest, FolderThatCannotBeOpenedIsNotHeld) {
  std::filesystem::path folder = test::MakeTempDir();
  FolderLock lock;
  EXPECT_EQ(lock.Acquire(folder / "missing"), Outcome::kUnavailable);
  test::WriteCp932File(folder / "file.txt", "a");
  EXPECT_EQ(lock.Acquire(folder / "file.txt"), Outcome::kUnavailable);
  EXPECT_FALSE(lock.held());
}

TEST(FolderLockTest, HoldOfAKilledProcessGoesAway) {
  std::filesystem::path folder = test::MakeTempDir();
  // The child reports through this pipe, so the parent never tests the folder before the child has
  // tried to take it.
  int ready[2];
  ASSERT_EQ(pipe(ready), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    FolderLock lock;
    char held = lock.Acquire(folder) == Outcome::kHeld ? 'y' : 'n';
    (void)!write(ready[1], &held, 1);
    for (;;) {
      pause();
    }
  }
  // With the parent's write end closed, a child that dies early makes the read return 0 instead of
  // blocking forever.
  close(ready[1]);
  char held = 0;
  ASSERT_EQ(read(ready[0], &held, 1), 1);
  close(ready[0]);
  EXPECT_EQ(held, 'y');
  EXPECT_EQ(FolderLock().Acquire(folder), Outcome::kBusy);
  kill(child, SIGKILL);
  int status = 0;
  // Waiting for the child's end comes first, since kill returns before the process is gone.
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFSIGNALED(status));
  EXPECT_EQ(FolderLock().Acquire(folder), Outcome::kHeld);
}

}  // namespace
}  // namespace stablora
