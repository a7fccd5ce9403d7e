/*
 * Tests how the plan of stallion and mare pairs is read at start-up, saved, undone and redone, and
 * kept whole when a save fails or its process is killed. Most tests fill a fresh folder through
 * PlanFixture, put plan bytes there before the start that loads them, then compare the store's
 * Plans with the bytes on disk. The store is the state they share: a start replaces Plans with
 * what the file holds, and SavePlans writes Plans out, so a test edits Plans first and saves
 * after.
 */
#include "store/plans.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "store/change_history.h"
#include "store/file_change.h"
#ifndef _WIN32
#include "store/kill_test_support.h"
#endif
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/data_files.h"
#include "support/fixture_files.h"
#include "text/cp932.h"

namespace stablora {
namespace {

// Binary mode keeps each \r\n as given on Windows too. The stream is a temporary, so the file is
// flushed and closed when the statement ends, before a start reads it.
void WriteBytes(const std::filesystem::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

// Order counts: the same pairs in another order are not the same plan. The size check comes first
// so that b[i] stays in range.
bool SamePairs(const std::vector<PlannedPair>& a, const std::vector<PlannedPair>& b) {
  if (a.size() != b.size()) {
    return false;
  }
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (a[i].stallion != b[i].stallion || a[i].mare != b[i].mare || a[i].note != b[i].note ||
        a[i].added != b[i].added) {
      return false;
    }
  }
  return true;
}

/// A data folder of one stallion and one mare, loaded into a store whose messages are recorded.
struct PlanFixture {
  PlanFixture() {
    store.Directory = test::MakeTempDir();
    test::WriteDataFiles(store.Directory,
                         {.stallions = test::Record("ｵｳ", "*ｹｲ", {}, test::kStallionRest),
                          .mares = test::Record("ﾊﾅ", "*ｹｲ", {}, test::kMareRest),
                          .sources = "",
                          .nicks = ""});
  }
  // A failed ASSERT returns from the test body, so the folder is removed on that path too.
  ~PlanFixture() { std::filesystem::remove_all(store.Directory); }
  std::filesystem::path PlanPath() const { return store.Directory / kPlanFile; }
  // The recorder is attached before loading, so that errors of the load itself are caught.
  StartUpResult Start() {
    store.Messages = &messages;
    return StartUp(store, false);
  }

  // The store holds a pointer to the messages beside it, so a copy of the fixture would still
  // report to the first one's recorder.
  Store store;
  test::RecordingMessages messages;
};

TEST(PlansTest, PlanFileKeepsQuotesCommasAndBytesThatAreNotShiftJis) {
  PlanFixture f;
  // The mare's name holds the bytes 0x80 and 0xFD, which are no Shift-JIS; the names a comma
  // and double quotes, which came quoted from a master file.
  const std::string bytes = EncodeCp932("\"ｵｳ,\"\"ﾀｲｶﾞ\"\"\",") + "\xCA\xC5\x80\xFD" +
                            EncodeCp932(",\"早め, 芝向き\",2027/01/04\r\nｵｳ,ﾊﾅ,,2026/12/31\r\n");
  WriteBytes(f.PlanPath(), bytes);
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  ASSERT_FALSE(f.store.PlanFileUnreadable);
  ASSERT_EQ(f.store.Plans.size(), 2u);
  // The outer quotes are dropped and each doubled quote becomes one, while the comma between them
  // stays part of the name.
  EXPECT_EQ(f.store.Plans[0].stallion, "ｵｳ,\"ﾀｲｶﾞ\"");
  EXPECT_EQ(f.store.Plans[0].note, "早め, 芝向き");
  EXPECT_EQ(f.store.Plans[0].added, "2027/01/04");
  EXPECT_EQ(f.store.Plans[1].note, "");

  // Writing the loaded pairs gives the same bytes back: 0x80 and 0xFD survive the way into the
  // store and out again, and only fields that need quotes get them, such as the note with a comma
  // but not the plain names.
  EXPECT_EQ(PlanFileBytes(f.store.Plans), bytes);
  f.store.Plans.push_back({"+ｵｳ", "ﾊﾅ", "\"二冠\"", "2027/01/05"});
  ASSERT_TRUE(SavePlans(f.store));
  // Copied because the next start replaces Plans with what it reads.
  std::vector<PlannedPair> saved = f.store.Plans;
  ASSERT_EQ(StartUp(f.store, false).status, StartUpResult::kOk);
  EXPECT_TRUE(SamePairs(f.store.Plans, saved));
  // The new pair is added behind the old records, whose bytes do not change.
  EXPECT_EQ(test::ReadBytes(f.PlanPath()).substr(0, bytes.size()), bytes);
  EXPECT_TRUE(f.messages.errors.empty());
}

TEST(PlansTest, NoPlanFileIsAnEmptyPlanAndAnEmptyPlanWritesAnEmptyFile) {
  PlanFixture f;
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  EXPECT_TRUE(f.store.Plans.empty());
  EXPECT_FALSE(f.store.PlanFileUnreadable);
  // Loading alone must not create the file.
  EXPECT_FALSE(std::filesystem::exists(f.PlanPath()));
  EXPECT_TRUE(SavePlans(f.store));
  EXPECT_EQ(test::ReadBytes(f.PlanPath()), "");
}

TEST(PlansTest, DamagedPlanFileIsToldOfKeptAsItIsAndStopsNothingElse) {
  struct Case {
    const char* what;
    std::string bytes;
  };
  // The second line of the first case is a good record. One bad record still makes the whole file
  // unreadable, so Plans stays empty instead of holding half a plan.
  const Case cases[] = {
      {"a record cut short", "ｵｳ,ﾊﾅ,ﾒﾓ\r\nｵｳ,ﾊﾅ,,2027/01/04\r\n"},
      {"a field too many", "ｵｳ,ﾊﾅ,ﾒﾓ,2027/01/04,x\r\n"},
      {"no mare", "ｵｳ,,ﾒﾓ,2027/01/04\r\n"},
      {"a date of another form", "ｵｳ,ﾊﾅ,,4 Jan 2027\r\n"},
  };
  for (const Case& c : cases) {
    PlanFixture f;
    const std::string bytes = EncodeCp932(c.bytes);
    WriteBytes(f.PlanPath(), bytes);
    ASSERT_EQ(f.Start().status, StartUpResult::kOk) << c.what;
    // The master files still load, one record each, so a damaged plan does not stop the start.
    EXPECT_EQ(f.store.StallionCount, 1) << c.what;
    EXPECT_EQ(f.store.MareCount, 1) << c.what;
    EXPECT_TRUE(f.store.PlanFileUnreadable) << c.what;
    EXPECT_TRUE(f.store.Plans.empty()) << c.what;
    ASSERT_EQ(f.messages.errors.size(), 1u) << c.what;
    EXPECT_EQ(f.messages.errors[0].first, "読込エラー");
    EXPECT_EQ(f.messages.errors[0].second, "配合予定を読み込めません: Stablora_plan.txt");
    // A save now would replace the damaged file with a plan that lacks its pairs. It is refused
    // while PlanFileUnreadable is set, and the bytes stay for a person to repair.
    f.store.Plans.push_back({"ｵｳ", "ﾊﾅ", "", "2027/01/04"});
    EXPECT_FALSE(SavePlans(f.store)) << c.what;
    EXPECT_EQ(test::ReadBytes(f.PlanPath()), bytes) << c.what;
  }
}

TEST(PlansTest, PlanFileThatIsAFolderIsUnreadableAndLeftAlone) {
  PlanFixture f;
  // Something is at the path but cannot be read as a file, which differs from no plan file at all:
  // that would be an empty plan that may be saved.
  std::filesystem::create_directory(f.PlanPath());
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  EXPECT_TRUE(f.store.PlanFileUnreadable);
  EXPECT_FALSE(SavePlans(f.store));
  EXPECT_TRUE(std::filesystem::is_directory(f.PlanPath()));
}

TEST(PlansTest, PlanChangeIsTakenBackAndRedoneLikeAnOverlayChange) {
  PlanFixture f;
  ChangeHistory history;
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  f.store.Changes = &history;
  // Each call makes one step of the history, since whatever is saved between Open and Close is
  // taken back together.
  auto change = [&](const std::string& note) {
    history.Open();
    f.store.Plans.push_back({"ｵｳ", "ﾊﾅ", note, "2027/01/04"});
    EXPECT_TRUE(SavePlans(f.store));
    history.Close();
  };
  // Undo and redo change the file; this callback then loads it again so that Plans follows.
  auto reload = [&] { return StartUp(f.store, false).status == StartUpResult::kOk; };
  change("一");
  const std::string first = test::ReadBytes(f.PlanPath());
  change("二");
  ASSERT_EQ(f.store.Plans.size(), 2u);

  ASSERT_TRUE(history.Undo(f.store, reload));
  EXPECT_EQ(test::ReadBytes(f.PlanPath()), first);
  ASSERT_EQ(f.store.Plans.size(), 1u);
  // There was no plan file before the first change, so taking that change back removes the file
  // instead of leaving an empty one.
  ASSERT_TRUE(history.Undo(f.store, reload));
  EXPECT_FALSE(std::filesystem::exists(f.PlanPath()));
  EXPECT_TRUE(f.store.Plans.empty());
  ASSERT_TRUE(history.Redo(f.store, reload));
  EXPECT_EQ(test::ReadBytes(f.PlanPath()), first);
  EXPECT_EQ(f.store.Plans.size(), 1u);

  // A plan file that another program changed since is not taken back over its change.
  const std::string elsewhere = EncodeCp932("ｵｳ,ﾊﾅ,よそで書いたメモ,2027/01/06\r\n");
  WriteBytes(f.PlanPath(), elsewhere);
  f.messages.errors.clear();
  EXPECT_FALSE(history.Undo(f.store, reload));
  EXPECT_EQ(test::ReadBytes(f.PlanPath()), elsewhere);
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.messages.errors[0].second,
            "上書き用ファイルがほかで変更されたため元に戻せません: Stablora_plan.txt");
}

TEST(PlansTest, FailedPlanSaveKeepsTheOldFileAndIsToldOf) {
  PlanFixture f;
  WriteBytes(f.PlanPath(), EncodeCp932("ｵｳ,ﾊﾅ,,2027/01/04\r\n"));
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  const std::string before = test::ReadBytes(f.PlanPath());
  FaultingFileSystem files;
  // The first rename fails, at the point where the new bytes would take the place of the old file.
  files.fault = {.failAt = 1, .kind = kRenameCall};
  f.store.Files = &files;
  // The emptied plan differs from the file, so a save that got through would show in the bytes.
  f.store.Plans.clear();
  EXPECT_FALSE(SavePlans(f.store));
  EXPECT_EQ(test::ReadBytes(f.PlanPath()), before);
  ASSERT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.messages.errors[0].second, "保存できませんでした: Stablora_plan.txt");
  // The faulting file system is destroyed before the fixture, so the store must not keep pointing
  // at it.
  f.store.Files = &SystemFileSystem();
}

#ifndef _WIN32  // a child process by fork, killed by SIGKILL
TEST(PlansTest, KilledPlanSaveLeavesTheOldOrTheNewFileNeverAMix) {
  PlanFixture f;
  ASSERT_EQ(f.Start().status, StartUpResult::kOk);
  // The child is a process of its own, and messages recorded there would never reach the parent.
  // Only the files are judged.
  f.store.Messages = nullptr;
  std::vector<PlannedPair> few = {{"ｵｳ", "ﾊﾅ", "短い", "2027/01/04"}};
  std::vector<PlannedPair> many;
  // The two plans differ greatly in size, so a kill has a long write to fall into and a mix of
  // both would be easy to tell.
  for (int i = 0; i < 2000; ++i) {
    many.push_back(
        {"ｵｳ", "ﾊﾅ" + std::to_string(i), "長めのメモ, " + std::to_string(i), "2027/01/04"});
  }
  const std::string fewBytes = PlanFileBytes(few);
  const std::string manyBytes = PlanFileBytes(many);
  // A whole file is in place before the first kill, even if that child dies before it saves
  // anything.
  f.store.Plans = few;
  ASSERT_TRUE(SavePlans(f.store));

  unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<long> delay(0, 3000);
  constexpr int kKills = 40;
  for (int kill = 0; kill < kKills; ++kill) {
    int status = 0;
    // The child works on its own copy of the store, so the parent's Plans changes only through the
    // start below.
    test::KillWhileRepeating(
        [&](bool toMany) {
          f.store.Plans = toMany ? many : few;
          SavePlans(f.store);
        },
        delay(random), status);
    std::string bytes = test::ReadBytes(f.PlanPath());
    EXPECT_TRUE(bytes == fewBytes || bytes == manyBytes) << "after kill " << kill;
    // The next start reads the file whole and clears what the killed save left beside it.
    RemoveLeftoverTemporaryFiles(f.store.Directory);
    ASSERT_EQ(StartUp(f.store, false).status, StartUpResult::kOk);
    EXPECT_FALSE(f.store.PlanFileUnreadable);
    EXPECT_TRUE(f.store.Plans.size() == 1 || f.store.Plans.size() == many.size());
    // A temporary file ends in .tmp and would fail here.
    for (const auto& entry : std::filesystem::directory_iterator(f.store.Directory)) {
      EXPECT_EQ(entry.path().extension(), ".txt") << entry.path();
    }
  }
}
#endif  // _WIN32

TEST(PlansTest, APlanLeftInAJournalIsReadAsTheJournalWillLeaveIt) {
  // A change decided but not all in place: its journal puts a new plan from a temporary file, or
  // removes the plan. A read-only start reads the plan as the journal will leave it and writes
  // nothing; an editing start finishes the change first.
  const std::string newPlan = EncodeCp932("ｵｳ,ﾊﾅ,新しい,2027/01/05\r\n");
  struct Case {
    const char* what;
    std::string journal;
    std::size_t plans;
  };
  const Case cases[] = {
      {"put",
       "stablora journal 1\nput .Stablora_plan.txt.0123456789abcdef.tmp Stablora_plan.txt\nend\n",
       1},
      {"remove", "stablora journal 1\nremove Stablora_plan.txt\nend\n", 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each purpose gets a fresh folder, because an editing start uses up the journal.
    for (LoadPurpose purpose : {LoadPurpose::kReadingOnly, LoadPurpose::kEditing}) {
      PlanFixture f;
      WriteBytes(f.PlanPath(), EncodeCp932("ｵｳ,ﾊﾅ,古い,2027/01/04\r\n"));
      WriteBytes(f.store.Directory / ".Stablora_plan.txt.0123456789abcdef.tmp", newPlan);
      WriteBytes(f.store.Directory / kJournalFile, c.journal);
      f.store.Messages = &f.messages;
      ASSERT_EQ(StartUp(f.store, false, purpose).status, StartUpResult::kOk);
      EXPECT_FALSE(f.store.PlanFileUnreadable);
      ASSERT_EQ(f.store.Plans.size(), c.plans);
      if (c.plans == 1) {
        EXPECT_EQ(f.store.Plans[0].note, "新しい");
      }
      const bool settled = purpose == LoadPurpose::kEditing;
      EXPECT_EQ(std::filesystem::exists(f.store.Directory / kJournalFile), !settled);
      if (settled && c.plans == 1) {
        EXPECT_EQ(test::ReadBytes(f.PlanPath()), newPlan);
      }
      // After a read-only start the old plan file is still there in both cases. After an editing
      // start it is there for "put" and gone for "remove".
      EXPECT_EQ(std::filesystem::exists(f.PlanPath()), !settled || c.plans == 1);
    }
  }
}

TEST(PlansTest, PairsAreFoundWithoutTheirMarks) {
  Store store;
  store.Plans = {{"*ｵｳ", "ﾊﾅ", "", "2027/01/04"}, {"ｵｳ", "+ﾕｷ", "", "2027/01/04"}};
  // A leading * or + is ignored both in the stored pair and in the names asked for. The result is
  // the index in Plans, or -1 when no pair matches, as when stallion and mare are swapped.
  EXPECT_EQ(FindPlan(store, "ｵｳ", "ﾊﾅ"), 0);
  EXPECT_EQ(FindPlan(store, "+ｵｳ", "*ﾕｷ"), 1);
  EXPECT_EQ(FindPlan(store, "ﾊﾅ", "ｵｳ"), -1);
}

TEST(PlansTest, NotesAreOneLineOfAtMostSixtyShiftJisBytes) {
  struct Case {
    std::string note;
    bool storable;
  };
  // Length is counted in Shift-JIS bytes, not characters: the thirty full-width characters take 2
  // bytes each, 60 in all, and one more "a" makes 61. Commas and quotes are allowed since the file
  // can quote them; tabs, line breaks and characters without a Shift-JIS form are not.
  const Case cases[] = {
      {"", true},
      {"早め, \"芝\"向き", true},
      {std::string(60, 'a'), true},
      {std::string(61, 'a'), false},
      {"全角三十文字全角三十文字全角三十文字全角三十文字全角三十文字", true},
      {"全角三十文字全角三十文字全角三十文字全角三十文字全角三十文字a", false},
      {"タブ\tあり", false},
      {"改行\nあり", false},
      {"改行\rあり", false},
      {"絵文字😀", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStorableNote(c.note), c.storable) << c.note;
  }
}

TEST(PlansTest, TheDateAddedIsTheLocalDayOrSourceDateEpochsDay) {
  EXPECT_EQ(FormatPlanDate(0, true), "1970/01/01");
  // 1799020800 is 20822 whole days of 86400 seconds, so this is midnight UTC at the start of that
  // day; true asks for UTC, false for local time.
  EXPECT_EQ(FormatPlanDate(1799020800, true), "2027/01/04");
  test::SetEnvironment("SOURCE_DATE_EPOCH", "1799020800");
  EXPECT_EQ(TodayForPlan(), "2027/01/04");
  // A null value unsets the variable, so the clock and the local day count again.
  test::SetEnvironment("SOURCE_DATE_EPOCH", nullptr);
  EXPECT_EQ(TodayForPlan(), FormatPlanDate(std::time(nullptr), false));
}

}  // namespace
}  // namespace stablora
