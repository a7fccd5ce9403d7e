// The store's file calls and the folder hold on Windows, through the system's own calls: a hold
// that keeps a second holder out, in this process and in another, and ends with its process
// however that ends; a folder that others can still open while it is held; files made read-only
// by their attribute; names that differ only in case; a folder with a Japanese name.
#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "store/data_file.h"
#include "store/file_ops.h"
#include "store/folder_lock.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "store/store.h"
#include "support/fixture_files.h"
#include "text/utf8.h"

namespace stablora {
namespace {

using Outcome = FolderLock::Outcome;
using namespace std::chrono_literals;

constexpr const wchar_t* kHoldVariable = L"STABLORA_TEST_HOLD_FOLDER";

/// Waits up to ten seconds for `done`.
template <typename Done>
bool WaitFor(Done done) {
  for (int i = 0; i < 200; ++i) {
    if (done()) {
      return true;
    }
    std::this_thread::sleep_for(50ms);
  }
  return done();
}

/// Removes a test's folder at the end, after the store that holds it open has gone (wine does not
/// remove a folder that is open).
struct RemovedAtTheEnd {
  ~RemovedAtTheEnd() { std::filesystem::remove_all(path); }
  std::filesystem::path path = test::MakeTempDir();
};

/// Whether the tests run under wine, whose file calls differ from Windows' in a few places.
bool UnderWine() {
  HKEY key;
  if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Software\\Wine", 0, KEY_READ, &key) != ERROR_SUCCESS) {
    return false;
  }
  RegCloseKey(key);
  return true;
}

/// This test program again, as a child process that runs only the helper below, holding the
/// folder named in its environment.
struct HoldingChild {
  explicit HoldingChild(const std::filesystem::path& folder) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    std::wstring command = L"\"" + std::wstring(self) +
                           L"\" --gtest_filter=FolderHoldHelper.HoldsTheFolderOfItsEnvironment";
    SetEnvironmentVariableW(kHoldVariable, folder.c_str());
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    started = CreateProcessW(nullptr, command.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                             &startup, &process) != 0;
    SetEnvironmentVariableW(kHoldVariable, nullptr);
  }
  ~HoldingChild() {
    if (started) {
      TerminateProcess(process.hProcess, 1);
      WaitForSingleObject(process.hProcess, 10000);
      CloseHandle(process.hProcess);
      CloseHandle(process.hThread);
    }
  }
  bool Ended() const { return WaitForSingleObject(process.hProcess, 0) == WAIT_OBJECT_0; }

  bool started = false;
  PROCESS_INFORMATION process{};
};

// Run by HoldingChild only: holds the folder, says so by a file beside it, and lets go when a
// second file appears (or after a minute).
TEST(FolderHoldHelper, HoldsTheFolderOfItsEnvironment) {
  wchar_t folder[MAX_PATH] = {};
  if (GetEnvironmentVariableW(kHoldVariable, folder, MAX_PATH) == 0) {
    GTEST_SKIP() << "run by the tests of the folder hold in a child process";
  }
  const std::filesystem::path path(folder);
  FolderLock lock;
  ASSERT_EQ(lock.Acquire(path), Outcome::kHeld);
  std::ofstream(path.parent_path() / "held").put('1');
  for (int i = 0; i < 1200 && !std::filesystem::exists(path.parent_path() / "release"); ++i) {
    std::this_thread::sleep_for(50ms);
  }
}

// [GIVEN] a data folder held by another process [THEN] this one is refused, while it can still
// read the folder's files and list them (as Explorer and the read-only forms do); [WHEN] the
// other lets go, or is ended without a word, [THEN] the folder can be held here.
TEST(WindowsFolderLockTest, HoldOfAnotherProcessKeepsThisOneOutUntilItEnds) {
  for (bool killed : {false, true}) {
    SCOPED_TRACE(killed ? "ended by TerminateProcess" : "let go");
    const std::filesystem::path base = test::MakeTempDir();
    const std::filesystem::path folder = base / "data";
    std::filesystem::create_directory(folder);
    test::WriteCp932File(folder / kStallionMasterFile, "ｱｵｲｶｾﾞ,ﾍﾛﾄﾞ系\r\n");
    HoldingChild child(folder);
    ASSERT_TRUE(child.started);
    ASSERT_TRUE(WaitFor([&] { return std::filesystem::exists(base / "held"); }));

    FolderLock lock;
    EXPECT_EQ(lock.Acquire(folder), Outcome::kBusy);
    EXPECT_FALSE(lock.held());
    std::string bytes;
    std::string reason;
    EXPECT_TRUE(ReadPlainFile(folder / kStallionMasterFile, 1024, bytes, reason)) << reason;
    EXPECT_TRUE(std::filesystem::exists(folder / kStallionMasterFile));

    if (killed) {
      TerminateProcess(child.process.hProcess, 9);
    } else {
      std::ofstream(base / "release").put('1');
    }
    ASSERT_TRUE(WaitFor([&] { return child.Ended(); }));
    EXPECT_EQ(lock.Acquire(folder), Outcome::kHeld);
    lock.Release();
    std::filesystem::remove_all(base);
  }
}

// A second hold in the same process is refused too, by any name of the folder: another case,
// a trailing separator, the short form "." from inside it.
TEST(WindowsFolderLockTest, SecondHolderByAnyNameOfTheFolderIsRefused) {
  RemovedAtTheEnd removed;
  const std::filesystem::path& base = removed.path;
  const std::filesystem::path folder = base / "Data";
  std::filesystem::create_directory(folder);
  FolderLock first;
  ASSERT_EQ(first.Acquire(folder), Outcome::kHeld);
  for (const std::filesystem::path& other :
       {folder, base / "DATA", base / "data\\", folder / "."}) {
    SCOPED_TRACE(Utf8FromPath(other));
    FolderLock second;
    EXPECT_EQ(second.Acquire(other), Outcome::kBusy);
  }
  // Nothing is left in the folder by the hold.
  EXPECT_TRUE(std::filesystem::is_empty(folder));
  first.Release();
  EXPECT_EQ(FolderLock().Acquire(folder), Outcome::kHeld);
}

// A folder held open may be renamed by the person (in Explorer); its files are named by where it
// stands now, as on Linux, never by a path that now names nothing or another folder.
TEST(WindowsFolderLockTest, FilesOfAMovedFolderAreFoundWhereItStandsNow) {
  if (UnderWine()) {
    GTEST_SKIP() << "wine names an open folder by the path it was opened at";
  }
  RemovedAtTheEnd base;
  const std::filesystem::path folder = base.path / PathFromUtf8("配合");
  const std::filesystem::path moved = base.path / PathFromUtf8("配合2027");
  std::filesystem::create_directory(folder);
  FileSystem& files = SystemFileSystem();
  HeldFolder held(files, folder);
  ASSERT_TRUE(held.open());
  std::filesystem::rename(folder, moved);
  std::filesystem::create_directory(folder);  // another folder at the old path
  FileSystem::Handle file = files.CreateNew(held.handle(), "new.txt", 0666);
  ASSERT_NE(file, FileSystem::kNoHandle);
  EXPECT_TRUE(WriteAllOf(files, file, "bytes"));
  EXPECT_EQ(files.Close(file), 0);
  EXPECT_EQ(test::ReadBytes(moved / "new.txt"), "bytes");
  EXPECT_TRUE(std::filesystem::is_empty(folder));
}

struct SaveFixture {
  SaveFixture() {
    std::filesystem::create_directories(dir);
    store.Directory = dir;
    store.Messages = &messages;
    test::AppendHorse(store, kStallionKind, test::HorseCells({"+ﾀｹﾉｵｰ", "*ﾉｰｻﾞﾝ"}), false);
  }
  std::filesystem::path Overlay() const { return dir / kStallionOverlayFile; }

  RemovedAtTheEnd base;
  std::filesystem::path dir = base.path / PathFromUtf8("配合データ");
  Store store;
  test::RecordingMessages messages;
};

bool ReadOnly(const std::filesystem::path& path) {
  DWORD attributes = GetFileAttributesW(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY);
}

// In a folder with a Japanese name, a save replaces the overlay with the new bytes, leaves no
// temporary file, and a second save replaces the first (the file it renames over is its own).
TEST(WindowsFileOpsTest, SaveInAJapaneseFolderReplacesTheOverlay) {
  SaveFixture f;
  test::WriteCp932File(f.Overlay(), "+ﾌﾙｲ,L\r\n");
  for (const char* price : {"100", "200"}) {
    f.store.StallionTable[1][col::Price] = price;
    ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
    EXPECT_TRUE(test::ReadCp932File(f.Overlay()).starts_with("+ﾀｹﾉｵｰ,"));
  }
  for (const auto& entry : std::filesystem::directory_iterator(f.dir)) {
    EXPECT_EQ(entry.path().filename(), std::filesystem::path(kStallionOverlayFile));
  }
  EXPECT_TRUE(f.messages.errors.empty());
}

// An overlay the person made read-only (its attribute) is not replaced behind their back: the
// save fails and says so, the file keeps its bytes and its attribute, and no temporary file is
// left. Master files that are read-only are read as any other.
TEST(WindowsFileOpsTest, ReadOnlyOverlayIsLeftAsItIsAndTheSaveFails) {
  SaveFixture f;
  test::WriteCp932File(f.Overlay(), "+ﾌﾙｲ,L\r\n");
  const std::string before = test::ReadBytes(f.Overlay());
  ASSERT_TRUE(SetFileAttributesW(f.Overlay().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_FALSE(f.messages.errors.empty());
  EXPECT_EQ(test::ReadBytes(f.Overlay()), before);
  EXPECT_TRUE(ReadOnly(f.Overlay()));
  int files = 0;
  for (const auto& entry : std::filesystem::directory_iterator(f.dir)) {
    (void)entry;
    ++files;
  }
  EXPECT_EQ(files, 1);
  SetFileAttributesW(f.Overlay().c_str(), FILE_ATTRIBUTE_NORMAL);

  std::string bytes;
  std::string reason;
  ASSERT_TRUE(SetFileAttributesW(f.Overlay().c_str(), FILE_ATTRIBUTE_READONLY));
  EXPECT_TRUE(ReadPlainFile(f.Overlay(), 1024, bytes, reason)) << reason;
  EXPECT_EQ(bytes, before);
  SetFileAttributesW(f.Overlay().c_str(), FILE_ATTRIBUTE_NORMAL);
}

// Names that differ only in case name the same file, with the same identity; the folder's
// listing gives the names as they were written.
TEST(WindowsFileOpsTest, NamesDifferingInCaseAreTheSameFile) {
  SaveFixture f;
  test::WriteCp932File(f.dir / kStallionMasterFile, "ｱｵｲｶｾﾞ,ﾍﾛﾄﾞ系\r\n");
  EXPECT_TRUE(FolderFileIsThere(f.store, "STABLORA_M.TXT"));
  EXPECT_FALSE(FolderFileIsThere(f.store, "Stablora_x.txt"));
  FileSystem& files = SystemFileSystem();
  HeldFolder held(files, f.dir);
  ASSERT_TRUE(held.open());
  FileInfo exact;
  FileInfo upper;
  ASSERT_EQ(files.Info(held.handle(), kStallionMasterFile, true, exact), 0);
  ASSERT_EQ(files.Info(held.handle(), "stablora_M.TXT", true, upper), 0);
  EXPECT_EQ(exact.kind, FileInfo::Kind::kPlain);
  EXPECT_EQ(exact.device, upper.device);
  EXPECT_EQ(exact.inode, upper.inode);
  std::vector<std::string> names;
  ASSERT_EQ(files.ListFolder(held.handle(), names), 0);
  EXPECT_EQ(names, std::vector<std::string>{kStallionMasterFile});
  // A name taken in another case is taken: an exclusive create fails on it.
  EXPECT_EQ(files.CreateNew(held.handle(), "STABLORA_M.TXT", 0666), FileSystem::kNoHandle);
  EXPECT_EQ(files.LastError(), FileError::kExists);
}

}  // namespace
}  // namespace stablora
