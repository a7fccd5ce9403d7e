#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/change_history.h"
#include "store/data_file.h"
#include "store/kill_test_support.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/source_register.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "support/fixture_files.h"
#include "text/kwxcom00.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;
using test::ReadBytes;
using test::RecordingMessages;

const char* OverlayName(int kind) {
  switch (kind) {
    case kStallionKind:
      return kStallionOverlayFile;
    case kMareKind:
      return kMareOverlayFile;
    default:
      return kSourceOverlayFile;
  }
}

/// The temporary files of saves of that overlay that are still in the folder.
std::vector<std::filesystem::path> TempFilesOf(const std::filesystem::path& dir, int kind) {
  std::vector<std::filesystem::path> temps;
  const std::string prefix = "." + std::string(OverlayName(kind)) + ".";
  for (const auto& entry : std::filesystem::directory_iterator(dir)) {
    std::string name = entry.path().filename().string();
    // The dot before "tmp" may serve both tests at once: ".Stablora_m_Upd.txt.tmp" starts with
    // ".Stablora_m_Upd.txt." and ends with ".tmp", so a name without a middle part is found as
    // well as one with it.
    if (name.starts_with(prefix) && name.ends_with(".tmp")) {
      temps.push_back(entry.path());
    }
  }
  return temps;
}

bool HasTempFile(const std::filesystem::path& dir, int kind) {
  return !TempFilesOf(dir, kind).empty();
}

void RemoveTempFiles(const std::filesystem::path& dir, int kind) {
  // The list is complete before the first removal, so no directory iterator is open while the
  // folder changes.
  for (const auto& temp : TempFilesOf(dir, kind)) {
    std::filesystem::remove(temp);
  }
}

/// A store with master and user rows in all three tables, sorted by name like a person would
/// have it, and a switch between two states whose overlays differ ("old" and "new").
struct ReliabilityFixture {
  // The kill and size-limit tests pass 300 added rows to make the overlays longer; the default of
  // 40 keeps the fault sweep, which saves many times, short.
  explicit ReliabilityFixture(int addedRows = 40) {
    store.Directory = test::MakeTempDir();
    // The store points into this very object, so a copied or moved fixture would still report to
    // the recorder of the first one.
    store.Messages = &messages;
    // Master rows go in before added ones: AppendHorse numbers rows by position, so rows 1 to 20
    // then have the same index in the table and in the master copy.
    for (int i = 0; i < 20; ++i) {
      std::string n = std::to_string(i);
      AppendHorse(store, kStallionKind, HorseCells({"種馬" + n, "系統" + n, "父" + n}), true);
      AppendHorse(store, kMareKind, HorseCells({"肌馬" + n, "系統" + n, "父" + n}), true);
      AppendSource(store, "祖先" + n, "スピード", "", true);
    }
    for (int i = 0; i < addedRows; ++i) {
      std::string n = std::to_string(i);
      // Odd rows get "*" and even rows "+": i = 0 gives "+他家0" and i = 1 gives "*自家1". The number
      // keeps the names distinct.
      HorseRow row = HorseCells({(i % 2 ? "*自家" : "+他家") + n, "系統" + n, "種馬" + n});
      row[col::Price] = std::to_string(100 + i);
      for (int c = col::GradeSpeed; c <= col::GradeHeredity; ++c) {
        row[c] = "A";
      }
      AppendHorse(store, kStallionKind, row, false);
      AppendHorse(store, kMareKind, row, false);
      AppendSource(store, "*源" + n, "根性", "持続", false);
    }
    store.StallionSortKey = 101;
    store.MareSortKey = 101;
    OrderHorseTable(store, kStallionKind, 102);
    OrderHorseTable(store, kMareKind, 102);
    // From here on a row's position says nothing about its row number, so later code has to search
    // for a row by its number cell.
    SortRows(store.SourceCount, col::SourceName, col::SourceRowNumber, store.InbreedSourceTable);
  }
  ~ReliabilityFixture() { std::filesystem::remove_all(store.Directory); }

  /// Switches the first master row of every table between the two states.
  void SetState(bool changed) { SetStateOf(store, changed); }

  // Static, so that it can also work on a store copy or on the store a SavingStep is handed. The
  // old state puts back the empty cells the master row began with and the new state fills them;
  // both set the status to "U", so only the cell values tell them apart.
  static void SetStateOf(Store& store, bool changed) {
    for (int kind : {kStallionKind, kMareKind}) {
      HorseTableRef ref = HorseTableOf(store, kind);
      for (int r = 1; r <= ref.count; ++r) {
        // The tables are sorted by name, so row 1 of the master file can stand anywhere. Added
        // rows are numbered from 21 and can't match.
        if (ref.table[r][col::RowNumber] == "0001") {
          ref.table[r][col::Price] = changed ? "999" : "";
          ref.table[r][col::RowStatus] = "U";
        }
      }
    }
    for (int r = 1; r <= store.SourceCount; ++r) {
      if (store.InbreedSourceTable[r][col::SourceRowNumber] == "0001") {
        store.InbreedSourceTable[r][col::Effect2] = changed ? "パワー" : "";
        store.InbreedSourceTable[r][col::SourceRowStatus] = "U";
      }
    }
  }

  /// The bytes a clean save of the given state writes, made in a folder of its own.
  std::string OverlayBytes(int kind, bool changed) const {
    Store copy = store;
    copy.Directory = test::MakeTempDir();
    // Without a recorder here, a problem in this side save can't add to the errors a test counts.
    copy.Messages = nullptr;
    SetStateOf(copy, changed);
    // EXPECT instead of ASSERT because the function returns a value, and a fatal assertion is only
    // allowed in a void function.
    EXPECT_TRUE(SaveOverlay(copy, kind, 0));
    std::string bytes = ReadBytes(copy.Directory / OverlayName(kind));
    std::filesystem::remove_all(copy.Directory);
    return bytes;
  }

  void WriteOverlayBytes(int kind, const std::string& bytes) const {
    std::FILE* out = std::fopen(Overlay(kind).c_str(), "wb");
    // A failed assertion leaves only this helper; the calling test goes on.
    ASSERT_NE(out, nullptr);
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }

  std::filesystem::path Overlay(int kind) const { return store.Directory / OverlayName(kind); }

  Store store;
  RecordingMessages messages;
};

/// Whether an overlay's bytes read back as whole records of the table's width.
void ExpectLoads(const std::string& bytes, int kind) {
  int fields = kind == kStallionKind ? kStallionFields
               : kind == kMareKind   ? kMareFields
                                     : kSourceFields;
  std::size_t lines = 0;
  // Line ends are counted straight from the bytes, as a measure independent of the reader: two
  // full lines and a cut-off third give 2, while the loop below reads on until the text is used
  // up.
  for (std::size_t at = bytes.find("\r\n"); at != std::string::npos;
       at = bytes.find("\r\n", at + 2)) {
    ++lines;
  }
  DataFileReader reader(bytes);
  std::size_t records = 0;
  while (!reader.AtEnd()) {
    std::vector<std::string> record = reader.ReadRecord(fields);
    EXPECT_FALSE(record.empty() || record[0].empty());
    ++records;
  }
  EXPECT_EQ(records, lines);
}

/// The cells of rows 1..count of every table, to show that a failed save leaves them alone.
std::vector<std::string> Snapshot(const Store& store) {
  std::vector<std::string> cells;
  for (int r = 1; r <= store.StallionCount; ++r) {
    // Columns count from 1, so cell 0 is skipped. The rest of the row goes in, status and row
    // number included, and since rows are added in table order a mere reordering shows up too.
    cells.insert(cells.end(), store.StallionTable[r].begin() + 1, store.StallionTable[r].end());
  }
  for (int r = 1; r <= store.MareCount; ++r) {
    cells.insert(cells.end(), store.MareTable[r].begin() + 1, store.MareTable[r].end());
  }
  for (int r = 1; r <= store.SourceCount; ++r) {
    cells.insert(cells.end(), store.InbreedSourceTable[r].begin() + 1,
                 store.InbreedSourceTable[r].end());
  }
  cells.push_back(std::to_string(store.StallionSortKey) + "/" + std::to_string(store.MareSortKey));
  return cells;
}

TEST(SaveReliabilityTest, EveryFailingFileCallLeavesOldOrNewOverlayAndIsReported) {
  int faultPoints = 0;
  for (int kind : {kStallionKind, kMareKind, kSourceKind}) {
    ReliabilityFixture f;
    const std::string oldBytes = f.OverlayBytes(kind, false);
    const std::string newBytes = f.OverlayBytes(kind, true);
    ASSERT_NE(oldBytes, newBytes);
    f.SetState(true);

    // How many file calls a clean save over an old overlay makes (it takes the old file's rights).
    f.WriteOverlayBytes(kind, oldBytes);
    int calls = 0;
    {
      test::FileFaultGuard counting(f.store, FileFault{});
      ASSERT_TRUE(SaveOverlay(f.store, kind, 0));
      calls = counting.CallCount();
    }
    ASSERT_GE(calls, 7);
    const std::vector<std::string> before = Snapshot(f.store);

    for (bool sticky : {false, true}) {
      for (int n = 1; n <= calls; ++n) {
        SCOPED_TRACE("kind " + std::to_string(kind) + (sticky ? " from" : " only") + " call " +
                     std::to_string(n));
        RemoveTempFiles(f.store.Directory, kind);
        f.WriteOverlayBytes(kind, oldBytes);
        f.messages.errors.clear();
        bool saved;
        {
          test::FileFaultGuard guard(f.store,
                                     FileFault{n, sticky, FileError::kOther, kAnyFileCall});
          saved = SaveOverlay(f.store, kind, 0);
        }
        ++faultPoints;
        if (n == calls) {
          // The last call syncs the folder after the rename: the file is replaced, so the save
          // has happened (some file systems refuse to sync a folder).
          EXPECT_TRUE(saved);
          EXPECT_TRUE(f.messages.errors.empty());
          EXPECT_EQ(ReadBytes(f.Overlay(kind)), newBytes);
          continue;
        }
        EXPECT_FALSE(saved);
        ASSERT_EQ(f.messages.errors.size(), 1u);
        EXPECT_EQ(f.messages.errors[0].first, "保存エラー");
        EXPECT_EQ(f.messages.errors[0].second,
                  std::string("保存できませんでした: ") + OverlayName(kind));
        std::string bytes = ReadBytes(f.Overlay(kind));
        EXPECT_TRUE(bytes == oldBytes || bytes == newBytes);
        ExpectLoads(bytes, kind);
        EXPECT_EQ(Snapshot(f.store), before);
        // The temporary file is gone unless its removal was among the failing calls.
        if (!sticky) {
          EXPECT_FALSE(HasTempFile(f.store.Directory, kind));
        }
        RemoveTempFiles(f.store.Directory, kind);
        // The next save goes through and leaves no temporary file behind.
        f.messages.errors.clear();
        EXPECT_TRUE(SaveOverlay(f.store, kind, 0));
        EXPECT_EQ(ReadBytes(f.Overlay(kind)), newBytes);
        EXPECT_FALSE(HasTempFile(f.store.Directory, kind));
        EXPECT_TRUE(f.messages.errors.empty());
      }
    }
  }
  RecordProperty("fault_points", faultPoints);
  std::printf("[ fault sweep ] %d fault points\n", faultPoints);
}

/// One change a person makes, in one of two states, with the saves it makes.
using SavingStep = std::function<void(Store&, bool changed)>;

/// The overlay bytes of the given kinds after `step` in the given state, made in a folder of its
/// own.
std::vector<std::string> StepBytes(const Store& store, const std::vector<int>& kinds,
                                   const SavingStep& step, bool changed) {
  // The step changes tables as well as files, so it works on a copy and the caller's store stays
  // as it was.
  Store copy = store;
  copy.Directory = test::MakeTempDir();
  copy.Messages = nullptr;
  step(copy, changed);
  std::vector<std::string> bytes;
  for (int kind : kinds) {
    bytes.push_back(ReadBytes(copy.Directory / OverlayName(kind)));
  }
  std::filesystem::remove_all(copy.Directory);
  return bytes;
}

/// Kills a child that repeats `step`, switching between the two states, at random moments, and
/// checks after each kill that every overlay of `kinds` holds one state's bytes whole. Returns
/// the number of kills that left a temporary file.
int KillRepeatedly(ReliabilityFixture& f, const std::vector<int>& kinds, const SavingStep& step,
                   int kills) {
  const std::vector<std::string> oldBytes = StepBytes(f.store, kinds, step, false);
  const std::vector<std::string> newBytes = StepBytes(f.store, kinds, step, true);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    EXPECT_NE(oldBytes[k], newBytes[k]) << "overlay " << kinds[k];
  }
  step(f.store, false);

  // One step's duration sets the range of the random moments.
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    step(f.store, false);
  }
  auto stepMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count() /
                    5;
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay(0, 3 * stepMicros + 100);

  int tempLeft = 0;
  for (int kill = 0; kill < kills; ++kill) {
    int status = 0;
    test::KillWhileRepeating(
        [&](bool changed) {
          f.store.Messages = nullptr;
          step(f.store, changed);
        },
        delay(random), status);
    EXPECT_TRUE(WIFSIGNALED(status));

    for (std::size_t k = 0; k < kinds.size(); ++k) {
      std::string bytes = ReadBytes(f.Overlay(kinds[k]));
      EXPECT_TRUE(bytes == oldBytes[k] || bytes == newBytes[k])
          << "overlay " << kinds[k] << " after kill " << kill;
      ExpectLoads(bytes, kinds[k]);
    }
    bool left = false;
    for (int kind : kinds) {
      left = left || HasTempFile(f.store.Directory, kind);
      RemoveTempFiles(f.store.Directory, kind);
    }
    tempLeft += left ? 1 : 0;
  }
  // The parent's tables still make the old state, whatever the children did to the files.
  step(f.store, false);
  for (std::size_t k = 0; k < kinds.size(); ++k) {
    EXPECT_EQ(ReadBytes(f.Overlay(kinds[k])), oldBytes[k]);
  }
  return tempLeft;
}

TEST(SaveReliabilityTest, KilledSaveLeavesOldOrNewOverlayNeverAMix) {
  ReliabilityFixture f(300);
  const int kKills = 100;
  int tempLeft = KillRepeatedly(
      f, {kStallionKind},
      [](Store& store, bool changed) {
        ReliabilityFixture::SetStateOf(store, changed);
        SaveOverlay(store, kStallionKind, 0);
      },
      kKills);
  // The count of leftovers is only reported. It shows how many kills hit a save midway, but no
  // number makes the test fail, as it depends on timing.
  RecordProperty("kills", kKills);
  RecordProperty("temporary_files_left", tempLeft);
  std::printf("[ kill test ] %d kills of a save, %d left a temporary file\n", kKills, tempLeft);
}

TEST(SaveReliabilityTest, KilledRegistrationWithEffectsLeavesEveryOverlayWhole) {
  // A registration with effects saves the stallion, mare and source overlays one after another.
  ReliabilityFixture f(300);
  const int kKills = 100;
  int tempLeft = KillRepeatedly(
      f, {kStallionKind, kMareKind, kSourceKind},
      [](Store& store, bool changed) {
        // Gives the stallion and mare overlays a difference between the states, which
        // KillRepeatedly demands of each overlay.
        ReliabilityFixture::SetStateOf(store, changed);
        // The fixture already holds "*源1" with 根性 and 持続, so the old state registers the same
        // values again and the new one swaps the first effect.
        RegisterSourceEffects(store, "*源1", changed ? "パワー" : "根性", "持続");
      },
      kKills);
  RecordProperty("kills", kKills);
  RecordProperty("temporary_files_left", tempLeft);
  std::printf("[ kill test ] %d kills of a registration, %d left a temporary file\n", kKills,
              tempLeft);
}

TEST(SaveReliabilityTest, KilledUndoLeavesEachFileBeforeOrAfterTheChangeWhole) {
  ReliabilityFixture f(300);
  const int kinds[] = {kStallionKind, kSourceKind};
  std::string oldBytes[2];
  std::string newBytes[2];
  for (int k = 0; k < 2; ++k) {
    oldBytes[k] = f.OverlayBytes(kinds[k], false);
    newBytes[k] = f.OverlayBytes(kinds[k], true);
    ASSERT_NE(oldBytes[k], newBytes[k]);
  }
  auto start = std::chrono::steady_clock::now();
  for (int i = 0; i < 5; ++i) {
    SaveOverlay(f.store, kStallionKind, 0);
  }
  auto saveMicros = std::chrono::duration_cast<std::chrono::microseconds>(
                        std::chrono::steady_clock::now() - start)
                        .count() /
                    5;
  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  // An undo or a redo writes both files: four saves cover a few of them.
  std::uniform_int_distribution<long> delay(0, 4 * saveMicros + 100);

  const int kKills = 50;
  for (int kill = 0; kill < kKills; ++kill) {
    // The last kill may have left either state. The child's change has to start from the old
    // files, so that undo leads back to oldBytes and redo to newBytes.
    for (int k = 0; k < 2; ++k) {
      f.WriteOverlayBytes(kinds[k], oldBytes[k]);
    }
    int ready[2];
    ASSERT_EQ(pipe(ready), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(ready[0]);
      f.store.Messages = nullptr;
      ChangeHistory history;
      f.store.Changes = &history;
      // Open and Close enclose both saves, so that they form one change and a single Undo or Redo
      // takes both files along.
      history.Open();
      f.SetState(true);
      SaveOverlay(f.store, kStallionKind, 0);
      SaveOverlay(f.store, kSourceKind, 0);
      history.Close();
      // Sent once the change is complete, so the kill falls among the undos and redos.
      char byte = 1;
      (void)!write(ready[1], &byte, 1);
      for (;;) {
        history.Undo(f.store, [] { return true; });
        history.Redo(f.store, [] { return true; });
      }
    }
    close(ready[1]);
    char byte;
    ASSERT_EQ(read(ready[0], &byte, 1), 1);
    close(ready[0]);
    std::this_thread::sleep_for(std::chrono::microseconds(delay(random)));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status));
    // A kill between the two files may leave one before and the other after the change; only a
    // file that is neither fails.
    for (int k = 0; k < 2; ++k) {
      std::string bytes = ReadBytes(f.Overlay(kinds[k]));
      ASSERT_TRUE(bytes == oldBytes[k] || bytes == newBytes[k])
          << "file " << k << " after kill " << kill;
      ExpectLoads(bytes, kinds[k]);
    }
  }
  RecordProperty("undo_kills", kKills);
}

TEST(SaveReliabilityTest, LeftoverTemporaryFileIsIgnoredAtStartUp) {
  std::filesystem::path dir = test::MakeTempDir();
  test::WriteCp932File(dir / kStallionMasterFile,
                       test::RecordLines({{"サンデー", "ヘイロー系", "ヘイロー"}}));
  test::WriteCp932File(dir / kMareMasterFile, test::RecordLines({{"ダイナ", "ノーザン系"}}));
  test::WriteCp932File(dir / kSourceMasterFile, test::RecordLines({{"ヘイロー", "スピード", ""}}));
  test::WriteCp932File(dir / kNickMasterFile, test::RecordLines({{"ヘイロー系", "ノーザン系"}}));
  test::WriteCp932File(dir / kStallionOverlayFile, test::RecordLines({{"+本物"}}));
  // Today's and yesterday's names of a temporary file: neither is read at start-up.
  test::WriteCp932File(dir / ".Stablora_m_Upd.txt.tmp", test::RecordLines({{"+途中"}}));
  test::WriteCp932File(dir / ".Stablora_m_Upd.txt.0123456789abcdef.tmp",
                       test::RecordLines({{"+途中2"}}));

  Store store;
  store.Directory = dir;
  RecordingMessages messages;
  store.Messages = &messages;
  ASSERT_EQ(StartUp(store, false).status, StartUpResult::kOk);
  // One master row and one overlay row make 2; reading either temporary file as well would add its
  // row.
  ASSERT_EQ(store.StallionCount, 2);
  EXPECT_EQ(store.StallionTable[2][col::HorseName], "+本物");

  EXPECT_TRUE(SaveOverlay(store, kStallionKind, 0));
  EXPECT_EQ(TempFilesOf(dir, kStallionKind).size(), 2u);  // the save leaves others' files alone
  std::filesystem::remove_all(dir);
}

TEST(SaveReliabilityTest, DiskFullKeepsTheOldOverlayAndIsReported) {
  ReliabilityFixture f(300);
  const int kind = kStallionKind;
  const std::string oldBytes = f.OverlayBytes(kind, false);
  // Saved without SetState(false), so the row isn't marked "U" here as it was for oldBytes. The
  // last comparison counts on both giving the same bytes, since the cells equal the master's
  // either way.
  ASSERT_TRUE(SaveOverlay(f.store, kind, 0));
  f.SetState(true);
  // Shows that an overlay of this store is far longer than the 1000 bytes allowed below, so the
  // save has to hit the limit.
  ASSERT_GT(oldBytes.size(), 4096u);

  // The limit holds for a whole process and its hard part can't be raised again without
  // privileges, so it is set in a child.
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The signal's default ends the process at the first write past 1000 bytes: the save itself
    // must turn that into a failed write (EFBIG).
    signal(SIGXFSZ, SIG_DFL);
    struct rlimit limit {
      1000, 1000
    };
    setrlimit(RLIMIT_FSIZE, &limit);
    bool saved = SaveOverlay(f.store, kind, 0);
    bool reported =
        f.messages.errors.size() == 1 &&
        f.messages.errors[0].second == std::string("保存できませんでした: ") + kStallionOverlayFile;
    // The child's recorder is out of the parent's reach, so the result travels in the exit code:
    // bit 1 for a claimed success, bit 2 for a missing report, 0 when all is well. _exit skips the
    // destructors, which would delete the shared folder.
    _exit((saved ? 1 : 0) | (reported ? 0 : 2));
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // Fails if the signal ended the child, that is, if the save let SIGXFSZ through.
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status) & 1, 0) << "the save claimed success";
  EXPECT_EQ(WEXITSTATUS(status) & 2, 0) << "the failure was not reported";
  EXPECT_EQ(ReadBytes(f.Overlay(kind)), oldBytes);
  EXPECT_FALSE(HasTempFile(f.store.Directory, kind));
}

}  // namespace
}  // namespace stablora
