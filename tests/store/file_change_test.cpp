// Changes of several files put in place through the journal, and what the store does around a
// save: a folder that cannot be synced, a folder renamed under a session, a journal left behind.
#include "store/file_change.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "store/change_history.h"
#include "store/data_set_fixture.h"
#include "store/folder_lock.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/fixture_files.h"
#include "text/cp932.h"

namespace stablora {
namespace {

using test::ReadBytes;
using test::Record;
using test::Stallion;

void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

/// A data folder with one master stallion and an overlay of one user stallion.
struct FolderFixture {
  FolderFixture() {
    dir = test::WriteMasters(Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系"), "", "", "");
    test::WriteCp932File(dir / kStallionOverlayFile, Stallion("+ﾀｹﾙ", "ﾀﾞｲﾁ系"));
    store.Directory = dir;
    store.Messages = &messages;
    EXPECT_EQ(StartUp(store, false).status, StartUpResult::kOk);
  }
  ~FolderFixture() {
    std::filesystem::remove_all(dir);
    std::filesystem::remove_all(moved);
  }

  std::filesystem::path dir;
  std::filesystem::path moved;
  Store store;
  test::RecordingMessages messages;
};

// Some file systems refuse to sync a folder: the rename before it has replaced the file, so the
// save has happened. It is not reported as failed, and it is noted for 元に戻す like any other.
TEST(FileChangeTest, SaveWhoseFolderCannotBeSyncedHasHappenedAndCanBeTakenBack) {
  FolderFixture f;
  ChangeHistory history;
  f.store.Changes = &history;
  const std::string before = ReadBytes(f.dir / kStallionOverlayFile);
  history.Open();
  f.store.StallionTable[2][col::Price] = "777";
  {
    // The second sync of a save is the folder's, after the rename.
    test::FileFaultGuard guard(f.store, FileFault{2, false, FileError::kOther, kFsyncCall});
    EXPECT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  }
  history.Close();
  EXPECT_TRUE(f.messages.errors.empty());
  EXPECT_NE(ReadBytes(f.dir / kStallionOverlayFile), before);
  ASSERT_TRUE(history.CanUndo());
  EXPECT_TRUE(history.Undo(f.store, [] { return true; }));
  EXPECT_EQ(ReadBytes(f.dir / kStallionOverlayFile), before);
  EXPECT_TRUE(f.messages.errors.empty());
}

// The data folder renamed while a session runs and another data set put at its path: the
// session's saves and its reloads stay with the folder it opened, and its lock covers it there.
TEST(FileChangeTest, RenamedFolderKeepsTheSessionOnTheFolderItOpened) {
#ifdef _WIN32
  GTEST_SKIP() << "a held folder on Windows: the tests of the Windows file calls move it";
#endif
  FolderFixture f;
  FolderLock lock;
  ASSERT_EQ(lock.Acquire(f.dir), FolderLock::Outcome::kHeld);
  f.moved = f.dir.string() + "-moved";
  std::filesystem::rename(f.dir, f.moved);
  // Another data set at the old path.
  std::filesystem::create_directory(f.dir);
  WriteBytes(f.dir / kStallionMasterFile, "");
  WriteBytes(f.dir / kStallionOverlayFile, "another data set\r\n");

  f.store.StallionTable[2][col::Price] = "777";
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_EQ(ReadBytes(f.dir / kStallionOverlayFile), "another data set\r\n");
  EXPECT_NE(test::ReadCp932File(f.moved / kStallionOverlayFile).find("777"), std::string::npos);

  // A reload (as after an undo) reads the folder it opened too.
  Store loaded;
  loaded.Directory = f.store.Directory;
  loaded.Folder = f.store.Folder;
  ASSERT_EQ(StartUp(loaded, false).status, StartUpResult::kOk);
  EXPECT_EQ(loaded.StallionCount, 2);
  EXPECT_EQ(loaded.StallionTable[2][col::Price], "777");

  EXPECT_EQ(FolderLock().Acquire(f.moved), FolderLock::Outcome::kBusy);
  EXPECT_EQ(FolderLock().Acquire(f.dir), FolderLock::Outcome::kHeld);
}

/// Makes a change of the stallion and source overlays that is decided (its journal in place) but
/// not put in place: every rename after the journal's fails.
void LeaveDecidedChange(FolderFixture& f) {
  test::FileFaultGuard guard(f.store, FileFault{2, true, FileError::kOther, kRenameCall});
  OpenFileChange(f.store);
  f.store.StallionTable[2][col::Price] = "777";
  SaveOverlay(f.store, kStallionKind, 0);
  WriteOverlayFile(f.store, kSourceOverlayFile, EncodeCp932("+ﾀｹﾙ,根性,\r\n"));
  EXPECT_EQ(CloseFileChange(f.store), FileChangeOutcome::kFinishedLater);
  ASSERT_TRUE(std::filesystem::exists(f.dir / kJournalFile));
}

// A decided change that is not in place yet: a read-only form reads the files as the journal will
// leave them and writes nothing; the removal of leftover temporary files keeps the journal's; the
// next start of a session finishes the change before it reads.
TEST(FileChangeTest, DecidedChangeIsReadAsTheJournalWillLeaveItAndFinishedAtTheNextStart) {
  FolderFixture f;
  const std::string stallionsBefore = ReadBytes(f.dir / kStallionOverlayFile);
  LeaveDecidedChange(f);
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(ReadBytes(f.dir / kStallionOverlayFile), stallionsBefore);
  EXPECT_FALSE(std::filesystem::exists(f.dir / kSourceOverlayFile));
  WriteBytes(f.dir / ".Stablora_m_Upd.txt.0123456789abcdef.tmp", "a killed save's");

  const auto files = test::FolderFiles(f.dir);
  Store reading;
  reading.Directory = f.dir;
  ASSERT_EQ(StartUp(reading, false, LoadPurpose::kReadingOnly).status, StartUpResult::kOk);
  EXPECT_EQ(reading.StallionTable[2][col::Price], "777");
  EXPECT_EQ(reading.SourceCount, 1);
  EXPECT_EQ(test::FolderFiles(f.dir), files) << "a read-only form wrote";

  RemoveLeftoverTemporaryFiles(f.dir);
  auto kept = files;
  kept.erase(".Stablora_m_Upd.txt.0123456789abcdef.tmp");
  EXPECT_EQ(test::FolderFiles(f.dir), kept);

  Store next;
  next.Directory = f.dir;
  ASSERT_EQ(StartUp(next, false).status, StartUpResult::kOk);
  EXPECT_EQ(next.StallionTable[2][col::Price], "777");
  EXPECT_EQ(next.SourceCount, 1);
  EXPECT_EQ(test::ReadCp932File(f.dir / kSourceOverlayFile), "+ﾀｹﾙ,根性,\r\n");
  EXPECT_EQ(test::DataFilesOf(test::FolderFiles(f.dir)).size(), test::FolderFiles(f.dir).size());
}

// While a decided change waits, a later save of the same session finishes it first: an older
// change finished at the next start must never overwrite a newer one. Taking the later save back
// gives the file what the waiting change put there.
TEST(FileChangeTest, LaterSaveFinishesAWaitingChangeFirst) {
  FolderFixture f;
  ChangeHistory history;
  f.store.Changes = &history;
  LeaveDecidedChange(f);
  history.Open();
  f.store.StallionTable[2][col::Price] = "888";
  ASSERT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  history.Close();
  EXPECT_FALSE(std::filesystem::exists(f.dir / kJournalFile));
  ASSERT_TRUE(history.Undo(f.store, [] { return true; }));
  EXPECT_NE(test::ReadCp932File(f.dir / kStallionOverlayFile).find(",777,"), std::string::npos);
  ASSERT_TRUE(history.Redo(f.store, [] { return true; }));
  Store next;
  next.Directory = f.dir;
  ASSERT_EQ(StartUp(next, false).status, StartUpResult::kOk);
  EXPECT_EQ(next.StallionTable[2][col::Price], "888");
  EXPECT_EQ(test::ReadCp932File(f.dir / kSourceOverlayFile), "+ﾀｹﾙ,根性,\r\n");
}

// A journal that is not whole never decided its change: it is dropped with the temporary files it
// names, and every file stays as it was.
TEST(FileChangeTest, JournalThatIsNotWholeIsDroppedWithItsTemporaryFiles) {
  for (const char* journal :
       {"stablora journal 1\nput .Stablora_m_Upd.txt.00000000000000aa.tmp Stablora_m_Upd.txt\n",
        "stablora journal 1\nput .Stablora_m_Upd.txt.00000000000000aa.tmp Stablora_m_Upd.txt\nen",
        "stablora jour", ""}) {
    SCOPED_TRACE(journal);
    FolderFixture f;
    const auto files = test::FolderFiles(f.dir);
    WriteBytes(f.dir / ".Stablora_m_Upd.txt.00000000000000aa.tmp", "half a change");
    WriteBytes(f.dir / kJournalFile, journal);
    EXPECT_TRUE(SettleJournal(f.store));
    EXPECT_EQ(test::FolderFiles(f.dir).count(kJournalFile), 0u);
    RemoveLeftoverTemporaryFiles(f.dir);
    EXPECT_EQ(test::FolderFiles(f.dir), files);
  }
}

}  // namespace
}  // namespace stablora
