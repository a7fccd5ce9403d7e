#include "store/folder_lock.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/save_test_support.h"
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
  EXPECT_EQ(lock.Acquire(folder / "missing"), Outcome::kRefused);
  test::WriteCp932File(folder / "file.txt", "a");
  EXPECT_EQ(lock.Acquire(folder / "file.txt"), Outcome::kRefused);
  EXPECT_FALSE(lock.held());
}

/// The system's calls, except that the folder's own lock is refused as a file system without
/// locks refuses it.
class NoLocksFileSystem : public FaultingFileSystem {
 public:
  int LockFolder(Handle) override {
    refused_ = true;
    return -1;
  }
  FileError LastError() override {
    if (refused_) {
      refused_ = false;
      return FileError::kNoLocks;
    }
    return FaultingFileSystem::LastError();
  }

 private:
  bool refused_ = false;
};

std::string LockFileText(const std::filesystem::path& folder) {
  std::ifstream in(folder / kLockFileName, std::ios::binary);
  return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// Where the folder cannot be locked, a lock file holds it: a second holder is kept out, the file
// goes when the hold is let go, and nothing is left.
TEST(FolderLockTest, LockFileHoldsAFolderWhoseFileSystemKeepsNoLocks) {
  std::filesystem::path folder = test::MakeTempDir();
  NoLocksFileSystem files;
  {
    FolderLock first(files);
    ASSERT_EQ(first.Acquire(folder), Outcome::kHeld);
    EXPECT_TRUE(first.byLockFile());
    EXPECT_EQ(LockFileText(folder), SystemFileSystem().ProcessIdentity());
    FolderLock second(files);
    EXPECT_EQ(second.Acquire(folder), Outcome::kBusy);
    EXPECT_FALSE(second.held());
    EXPECT_TRUE(std::filesystem::exists(folder / kLockFileName)) << "the first hold stays";
  }
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  // A folder that can be written but not opened for reading is held by the lock file too (in a
  // child that has given up the rights that would let it read the folder anyway).
  ASSERT_EQ(chmod(folder.c_str(), 0300), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (geteuid() == 0 &&
        (chown(folder.c_str(), 65534, 65534) != 0 || setgid(65534) != 0 || setuid(65534) != 0)) {
      _exit(3);
    }
    FolderLock lock;
    bool held = lock.Acquire(folder) == Outcome::kHeld && lock.byLockFile() &&
                access((folder / kLockFileName).c_str(), F_OK) == 0;
    lock.Release();
    bool left = access((folder / kLockFileName).c_str(), F_OK) == 0;
    _exit(held && !left ? 0 : 1);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
  ASSERT_EQ(chmod(folder.c_str(), 0755), 0);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
}

// A lock file of a process that has gone is taken over; one of a live process of another host,
// or one that cannot be read, refuses the folder (nothing can tell whether its holder still
// writes); a folder where no lock file can be made refuses it too.
TEST(FolderLockTest, LockFileLeftBehindIsTakenOverOnlyWhenItsProcessIsKnownToHaveGone) {
  struct Case {
    const char* what;
    std::string content;  // empty: the file of a process that ended
    Outcome outcome;
  };
  pid_t gone = fork();
  ASSERT_GE(gone, 0);
  if (gone == 0) {
    _exit(0);
  }
  ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
  std::string self = SystemFileSystem().ProcessIdentity();
  std::string host = self.substr(0, self.find('\n'));
  for (const Case& c : {
           Case{"a process that ended", host + "\n" + std::to_string(gone) + "\n1\n",
                Outcome::kHeld},
           Case{"a pid given to another process since", host + "\n1\n999999999999\n",
                Outcome::kHeld},
           Case{"this very process's other hold", self, Outcome::kBusy},
           Case{"another host", "elsewhere.example\n1\n1\n", Outcome::kRefused},
           Case{"unreadable content", "", Outcome::kRefused},
       }) {
    SCOPED_TRACE(c.what);
    std::filesystem::path folder = test::MakeTempDir();
    { std::ofstream(folder / kLockFileName, std::ios::binary) << c.content; }
    NoLocksFileSystem files;
    FolderLock lock(files);
    EXPECT_EQ(lock.Acquire(folder), c.outcome);
    EXPECT_EQ(LockFileText(folder), c.outcome == Outcome::kHeld ? self : c.content);
    lock.Release();
    std::filesystem::remove_all(folder);
  }
  std::filesystem::path folder = test::MakeTempDir();
  // Neither the lock nor a lock file: refused.
  NoLocksFileSystem none;
  none.fault = FileFault{1, true, FileError::kOther, kOpenCall};
  FolderLock lock(none);
  EXPECT_EQ(lock.Acquire(folder), Outcome::kRefused);
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  std::filesystem::remove_all(folder);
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
