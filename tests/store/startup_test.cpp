/*
 * Checks how start-up turns the master files and the user's overlays into the tables of a Store.
 * Most tests write a small data folder, run StartUp on it and look at rows, statuses, numbers, the
 * line list or the error text. The results asserted follow the order of the work: masters are
 * loaded and copied, overlays are merged over them, then sources are sorted by name and lines are
 * sorted with repeats dropped. Table rows count from 1, and row 0 serves as the working row for
 * overlay records. The TableLoadingTest cases call the loading steps directly on text in memory,
 * which shows the state before the sorting.
 */
#include "store/startup.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <string>
#include <string_view>
#include <vector>

#include "store/data_file.h"
#include "store/data_set_fixture.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/overlay_save.h"
#include "store/table_loading.h"
#include "support/fixture_files.h"
#include "text/cp932.h"

namespace stablora {
namespace {

using test::Mare;
using test::Record;
using test::Stallion;
using test::WriteCp932File;
using test::WriteMasters;
using Strings = std::vector<std::string>;

/// A stallion record with grades A, B, C, S, A, D (スピ, スタ, パワ, 瞬発, 芝適, ダ適), distance
/// 中.
std::string GradedStallion(const std::string& name, const std::string& line) {
  // The 30 cells are those of a stallion master record; column 18 is read back as the price and
  // column 19 as the speed grade. Columns left out of the list stay empty.
  return Record(30, {{1, name},
                     {2, line},
                     {3, "ﾁﾁ"},
                     {18, "350"},
                     {19, "A"},
                     {20, "B"},
                     {23, "C"},
                     {24, "S"},
                     {25, "A"},
                     {26, "D"},
                     {29, "早熟"},
                     {30, "中"}});
}

// The values come in the order Sp, St, Turf, Dirt, which the expected lists below rely on.
Strings Values(const HorseRow& row) {
  return {row[col::SpValue], row[col::StValue], row[col::TurfValue], row[col::DirtValue]};
}

// Slot 0 of the line list is not an entry, so a count of 3 gives the slots 1 to 3.
Strings Lines(const Store& store) {
  return Strings(store.LineList.begin() + 1, store.LineList.begin() + 1 + store.LineCount);
}

// For folders that should load: a bad status is recorded with the file name, but the store is
// still returned and the calling test goes on. Tests that expect a failure call StartUp
// themselves.
Store Start(const std::filesystem::path& dir, bool importOldData = false) {
  Store store;
  store.Directory = dir;
  StartUpResult result = StartUp(store, importOldData);
  EXPECT_EQ(result.status, StartUpResult::kOk) << result.file;
  return store;
}

// With no overlay in the folder the tables hold the masters alone: statuses are empty, numbers
// follow file order and the master copy equals the table.
TEST(StartUpTest, MasterRowsGetNumbersValuesAndLines) {
  auto dir = WriteMasters(
      GradedStallion("ﾀﾞｲﾁﾉｵｳ", "ﾀﾞｲﾁ系") + Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系") + Stallion("ｱｵｿﾞﾗ", "ﾀﾞｲﾁ系"),
      Mare("ﾐﾄﾞﾘ", "ｱｵ系"), Record(3, {{1, "ﾊﾔﾃ"}, {2, "スピード"}}), "ﾀﾞｲﾁ系,ｱｵ系\r\n");
  Store store = Start(dir);
  ASSERT_EQ(store.StallionCount, 3);
  EXPECT_EQ(store.MasterStallionCount, 3);
  const HorseRow& first = store.StallionTable[1];
  EXPECT_EQ(first[col::HorseName], "ﾀﾞｲﾁﾉｵｳ");
  EXPECT_EQ(first[col::Pedigree1], "ﾁﾁ");
  EXPECT_EQ(first[col::Growth], "早熟");
  // These four values are worked out from the grades in the record; the file itself does not hold
  // them.
  EXPECT_EQ(Values(first), (Strings{"50", "40", "52", "32"}));
  for (int r = 1; r <= 3; ++r) {
    EXPECT_EQ(store.StallionTable[r][col::RowNumber], FormatRowNumber(r));
    EXPECT_EQ(store.StallionTable[r][col::RowStatus], "");
    // Only the data fields are compared, because the row number and status are set in the table
    // beside them.
    for (int c = 1; c <= kStallionFields; ++c) {
      EXPECT_EQ(store.StallionMasterCopy[r][c], store.StallionTable[r][c]);
    }
  }
  // A horse without grades still gets values, and they differ by table: Sp is -7 for this stallion
  // and -5 for the mare.
  EXPECT_EQ(Values(store.StallionTable[2]), (Strings{"-7", "-2", "-5", "-5"}));
  EXPECT_EQ(Values(store.MareTable[1]), (Strings{"-5", "-5", "-5", "-5"}));
  EXPECT_EQ(store.MasterMareCount, 1);
  EXPECT_EQ(store.MasterSourceCount, 1);
  EXPECT_EQ(store.SourceMasterCopy[1][col::Effect1], "スピード");
  EXPECT_EQ(store.InbreedSourceTable[1][col::SourceRowNumber], "0001");
  ASSERT_EQ(store.NickCount, 1);
  EXPECT_EQ(store.NickTable[1][col::NickSireLine], "ﾀﾞｲﾁ系");
  EXPECT_EQ(store.NickTable[1][col::NickDamLine], "ｱｵ系");
  // Four horses give three lines because ﾀﾞｲﾁ系 occurs twice, and mares add to the same list as
  // stallions.
  EXPECT_EQ(Lines(store), (Strings{"ｱｵ系", "ﾀﾞｲﾁ系", "ﾊﾔﾃ系"}));
  EXPECT_EQ(store.CurrentStallionRow, 0);
  EXPECT_EQ(store.BusyFlag, 0);
}

// A master of zero bytes is valid and gives no rows, whereas a master that does not exist stops
// start-up.
TEST(StartUpTest, EmptyMasterFilesGiveEmptyTables) {
  Store store = Start(WriteMasters("", "", "", ""));
  EXPECT_EQ(store.StallionCount, 0);
  EXPECT_EQ(store.MareCount, 0);
  EXPECT_EQ(store.SourceCount, 0);
  EXPECT_EQ(store.NickCount, 0);
  EXPECT_EQ(store.LineCount, 0);
}

// A marked name is appended, an unmarked one replaces the master row of the same name, and an
// unmarked one without such a row is left out of the table. The line list keeps lines that were
// replaced: ﾊﾔﾃ系 and ｱｶ系 are still in it after their rows took other lines, while ｳﾐ系 of the
// dropped record is not.
TEST(StartUpTest, HorseOverlayAppendsMarkedAndReplacesByExactName) {
  auto dir = WriteMasters(Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系") + Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系"),
                          Mare("ﾐﾄﾞﾘ", "ｱｵ系") + Mare("ｱｶﾈ", "ｱｵ系"), "", "");
  // Traced against two master rows: +ｷﾝｸﾞ becomes row 3, ﾊﾔﾃ replaces row 2, *ｱｵ becomes row 4 and
  // ｳﾐ matches nothing, so the count ends at 4.
  WriteCp932File(dir / kStallionOverlayFile, Stallion("+ｷﾝｸﾞ", "ｷﾝｸﾞ系") +
                                                 GradedStallion("ﾊﾔﾃ", "新系") +
                                                 Stallion("*ｱｵ", "ｱｵ系") + Stallion("ｳﾐ", "ｳﾐ系"));
  WriteCp932File(dir / kMareOverlayFile, Mare("ｱｶﾈ", "ｱｶ系") + Mare("ｱｶﾈ", "ﾐﾄﾞﾘ系"));
  Store store = Start(dir);

  ASSERT_EQ(store.StallionCount, 4);
  EXPECT_EQ(store.MasterStallionCount, 2);
  const HorseGrid& s = store.StallionTable;
  EXPECT_EQ(s[1][col::RowStatus], "");
  EXPECT_EQ(s[2][col::HorseName], "ﾊﾔﾃ");
  EXPECT_EQ(s[2][col::LineName], "新系");
  EXPECT_EQ(s[2][col::RowStatus], "U");
  // A replaced row keeps its master number; only appended rows take new ones.
  EXPECT_EQ(s[2][col::RowNumber], "0002");
  EXPECT_EQ(Values(s[2]), (Strings{"50", "40", "52", "32"}));
  // The copy was made before the merge, so it still shows the line from the master file.
  EXPECT_EQ(store.StallionMasterCopy[2][col::LineName], "ﾊﾔﾃ系");
  EXPECT_EQ(s[3][col::HorseName], "+ｷﾝｸﾞ");
  EXPECT_EQ(s[3][col::RowStatus], "A");
  EXPECT_EQ(s[3][col::RowNumber], "0003");
  EXPECT_EQ(Values(s[3]), (Strings{"-7", "-2", "-5", "-5"}));
  EXPECT_EQ(s[4][col::HorseName], "*ｱｵ");
  EXPECT_EQ(s[4][col::RowNumber], "0004");
  EXPECT_EQ(store.CurrentStallionRow, 0);  // the last record ("ｳﾐ") was dropped

  // Two records for one master mare: the second wins.
  ASSERT_EQ(store.MareCount, 2);
  EXPECT_EQ(store.MareTable[2][col::LineName], "ﾐﾄﾞﾘ系");
  EXPECT_EQ(store.MareTable[2][col::RowStatus], "U");
  EXPECT_EQ(store.CurrentMareRow, 2);

  // Code-unit order: the kanji line (U+65B0) before half-width katakana (U+FF61 on).
  EXPECT_EQ(Lines(store), (Strings{"新系", "ｱｵ系", "ｱｶ系", "ｷﾝｸﾞ系", "ﾀﾞｲﾁ系", "ﾊﾔﾃ系", "ﾐﾄﾞﾘ系"}));
}

TEST(StartUpTest, OverlayNameMustMatchExactly) {
  auto dir = WriteMasters(Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系") + Stallion("Abc", "A系"), "", "", "");
  // Five near misses: a trailing space, full-width kana, lower case, full-width letters and an
  // empty name. None may match, and being unmarked none is appended, so both the count and the
  // line list stay those of the master.
  WriteCp932File(dir / kStallionOverlayFile, Stallion("ﾊﾔﾃ ", "x") + Stallion("ハヤテ", "x") +
                                                 Stallion("abc", "x") + Stallion("Ａｂｃ", "x") +
                                                 Stallion("", "x"));
  Store store = Start(dir);
  EXPECT_EQ(store.StallionCount, 2);
  EXPECT_EQ(store.StallionTable[1][col::RowStatus], "");
  EXPECT_EQ(store.StallionTable[2][col::RowStatus], "");
  EXPECT_EQ(Lines(store), (Strings{"A系", "ﾊﾔﾃ系"}));
}

// When a master holds a name twice, the overlay changes the first row and leaves the second alone.
TEST(StartUpTest, OverlayReplacesTheFirstRowOfItsName) {
  auto dir = WriteMasters(Stallion("ﾊﾔﾃ", "1系") + Stallion("ﾊﾔﾃ", "2系"), "",
                          "ｱｵ,スピード,\r\nｱｵ,根性,\r\n", "");
  WriteCp932File(dir / kStallionOverlayFile, Stallion("ﾊﾔﾃ", "新系"));
  WriteCp932File(dir / kSourceOverlayFile, "ｱｵ,パワー,\r\n");
  Store store = Start(dir);
  EXPECT_EQ(store.StallionTable[1][col::LineName], "新系");
  EXPECT_EQ(store.StallionTable[2][col::LineName], "2系");
  // The source record matched, so no third row was added. The two rows have equal names, and
  // sorting leaves them in file order here.
  ASSERT_EQ(store.SourceCount, 2);
  EXPECT_EQ(store.InbreedSourceTable[1][col::SourceRowNumber], "0001");
  EXPECT_EQ(store.InbreedSourceTable[1][col::Effect1], "パワー");
  EXPECT_EQ(store.InbreedSourceTable[1][col::SourceRowStatus], "U");
  EXPECT_EQ(store.InbreedSourceTable[2][col::Effect1], "根性");
}

// With a shorter master set (an interrupted copy, a release that renamed a horse), the person's
// changes of the horses it lacks are kept: written back unchanged by the next save of their
// overlay, after the others, and in force again once the master rows come back.
TEST(StartUpTest, OverlayRecordsOfHorsesTheMasterLacksAreKeptUntilTheyComeBack) {
  // The first start sees a master without ﾊﾔﾃ; this fuller text replaces it later in the test.
  const std::string fullMasters = Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系") + Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系");
  auto dir = WriteMasters(Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系"), Mare("ﾐﾄﾞﾘ", "ｱｵ系"), "", "");
  // The quoted cell holds a comma, so the record survives a save unchanged only if its quotes are
  // written back too.
  const std::string lost = Record(30, {{1, "ﾊﾔﾃ"}, {2, "ﾊﾔﾃ系"}, {18, "700"}, {19, "\"S,\""}});
  const std::string lostMare = Mare("ｱｶﾈ", "ｱｵ系");
  WriteCp932File(dir / kStallionOverlayFile, lost + Stallion("+ﾀｹﾙ", "ﾀﾞｲﾁ系"));
  WriteCp932File(dir / kMareOverlayFile, lostMare);
  Store store = Start(dir);
  // One master row and the added +ﾀｹﾙ; the record for ﾊﾔﾃ is held apart from the table.
  EXPECT_EQ(store.StallionCount, 2);
  EXPECT_EQ(FindStallion(store, "ﾊﾔﾃ", 0), 0);
  EXPECT_EQ(UnmatchedRecordsTexts(store),
            (Strings{"元のデータにない馬の変更を 1 件そのまま残しています: Stablora_m_Upd.txt",
                     "元のデータにない馬の変更を 1 件そのまま残しています: Stablora_f_Upd.txt"}));

  // A save of the stallions (a price changed) writes the kept record back after the others.
  store.StallionTable[2][col::Price] = "900";
  ASSERT_TRUE(SaveOverlay(store, kStallionKind, 0));
  const std::string saved = test::ReadCp932File(dir / kStallionOverlayFile);
  // The kept record stood first in the file and now stands last, which shows that the file was
  // written anew.
  EXPECT_TRUE(saved.starts_with("+ﾀｹﾙ,")) << saved;
  EXPECT_TRUE(saved.ends_with(lost)) << saved;
  // Starting from the saved file must find the kept record once more and leave the file as it is,
  // so repeated starts and saves do not lose it.
  Store again = Start(dir);
  EXPECT_EQ(again.UnmatchedOverlayRecords[0].size(), 1u);
  EXPECT_TRUE(test::ReadCp932File(dir / kStallionOverlayFile).ends_with(lost));

  // The master rows come back: the changes are in force again.
  WriteCp932File(dir / kStallionMasterFile, fullMasters);
  // The returning master row has the line ｻｸﾗ系 while the kept record says ｱｵ系, so the check on the
  // mare below can tell which of them won.
  WriteCp932File(dir / kMareMasterFile, Mare("ﾐﾄﾞﾘ", "ｱｵ系") + Mare("ｱｶﾈ", "ｻｸﾗ系"));
  Store restored = Start(dir);
  const int row = FindStallion(restored, "ﾊﾔﾃ", 0);
  // FindStallion gives 0 for a name it does not find, and row 0 is not a horse, so the checks that
  // follow need a real row.
  ASSERT_NE(row, 0);
  EXPECT_EQ(restored.StallionTable[row][col::Price], "700");
  EXPECT_EQ(restored.StallionTable[row][col::GradeSpeed], "S,");
  EXPECT_EQ(restored.StallionTable[row][col::RowStatus], "U");
  EXPECT_EQ(restored.MareTable[FindMare(restored, "ｱｶﾈ", 0)][col::LineName], "ｱｵ系");
  EXPECT_TRUE(UnmatchedRecordsTexts(restored).empty());
  std::filesystem::remove_all(dir);
}

// Unlike horses, a source that matches no row is appended even without a mark.
TEST(StartUpTest, SourceOverlayAppendsUnmatchedAndTableIsSortedByName) {
  auto dir = WriteMasters("", "", "ﾊﾔﾃ,スピード,\r\nｱｵ,,\r\nﾀﾞｲﾁ,根性,持続\r\n", "");
  // The masters take numbers 1 to 3. Here ｱｵ changes row 2, ｷﾝｸﾞ is appended as 4 and *ｳﾐ as 5,
  // and the second ｷﾝｸﾞ finds row 4 and turns its status from A to U.
  WriteCp932File(dir / kSourceOverlayFile,
                 "ｱｵ,パワー,\r\nｷﾝｸﾞ,瞬発力,\r\n*ｳﾐ,気性難,\r\nｷﾝｸﾞ,不明,\r\n");
  Store store = Start(dir);
  ASSERT_EQ(store.SourceCount, 5);
  EXPECT_EQ(store.MasterSourceCount, 3);
  struct Expected {
    const char* name;
    const char* effect1;
    const char* status;
    const char* number;
  };
  // Sorted by SourceName: "*" < half-width katakana, each row keeping its cells.
  const Expected expected[] = {{"*ｳﾐ", "気性難", "A", "0005"},
                               {"ｱｵ", "パワー", "U", "0002"},
                               {"ｷﾝｸﾞ", "不明", "U", "0004"},
                               {"ﾀﾞｲﾁ", "根性", "", "0003"},
                               {"ﾊﾔﾃ", "スピード", "", "0001"}};
  for (int r = 1; r <= 5; ++r) {
    const SourceRow& row = store.InbreedSourceTable[r];
    const Expected& e = expected[r - 1];
    EXPECT_EQ(row[col::SourceName], e.name) << r;
    EXPECT_EQ(row[col::Effect1], e.effect1) << r;
    EXPECT_EQ(row[col::SourceRowStatus], e.status) << r;
    // Numbers tell the order of loading, not the place after sorting: *ｳﾐ was loaded last and
    // stands first with 0005.
    EXPECT_EQ(row[col::SourceRowNumber], e.number) << r;
  }
  EXPECT_EQ(store.InbreedSourceTable[4][col::Effect2], "持続");
  // The last overlay record went into row 4 during the merge, and the sort leaves this number
  // unchanged although ｷﾝｸﾞ itself moves to row 3.
  EXPECT_EQ(store.CurrentSourceRow, 4);
  // The master copy stays in file order and without the overlay's change, so index 2 is still ｱｵ
  // with no effect.
  EXPECT_EQ(store.SourceMasterCopy[2][col::Effect1], "");
}

TEST(StartUpTest, LineListIsSortedDistinctOnFirst255Bytes) {
  std::string longLine(255, 'L');
  // Seven horses give four lines: ﾊﾔﾃ系 counts once, the empty line is left out, and the two long
  // lines differ only in byte 256, past the part that is compared.
  auto dir = WriteMasters(Stallion("a", "ﾊﾔﾃ系") + Stallion("b", "") +
                              Stallion("c", longLine + "2") + Stallion("d", "*ﾀﾞｲﾁ"),
                          Mare("e", "ﾊﾔﾃ系") + Mare("f", longLine + "1") + Mare("g", "Z"), "", "");
  Store store = Start(dir);
  Strings lines = Lines(store);
  ASSERT_EQ(lines.size(), 4u);
  EXPECT_EQ(lines[0], "*ﾀﾞｲﾁ");
  EXPECT_EQ(lines[1].substr(0, 255), longLine);  // one of the two long lines survives
  EXPECT_EQ(lines[2], "Z");
  EXPECT_EQ(lines[3], "ﾊﾔﾃ系");
}

TEST(StartUpTest, RunningAgainStartsFromEmptyTables) {
  auto dir = WriteMasters(Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系"), Mare("ﾐﾄﾞﾘ", "ｱｵ系"), "ﾊﾔﾃ,,\r\n", "a,b\r\n");
  Store store = Start(dir);
  // These leftovers of a used store must be gone after the second start; tables that were not
  // emptied first would show two stallions instead of one.
  store.StallionSortKey = 201;
  store.MareFilter = 103;
  store.BusyFlag = -1;
  store.CurrentMareRow = 1;
  ASSERT_EQ(StartUp(store, false).status, StartUpResult::kOk);
  EXPECT_EQ(store.StallionCount, 1);
  EXPECT_EQ(store.MareCount, 1);
  EXPECT_EQ(store.SourceCount, 1);
  EXPECT_EQ(store.NickCount, 1);
  EXPECT_EQ(store.LineCount, 2);
  EXPECT_EQ(store.StallionSortKey, 0);
  EXPECT_EQ(store.MareFilter, 0);
  EXPECT_EQ(store.BusyFlag, 0);
  EXPECT_EQ(store.CurrentMareRow, 0);
}

// The three other masters are present and empty, so the file named in the result can only be the
// one removed.
TEST(StartUpTest, MissingMasterFileStopsWithItsName) {
  for (const char* file :
       {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile}) {
    auto dir = WriteMasters("", "", "", "");
    std::filesystem::remove(dir / file);
    Store store;
    store.Directory = dir;
    StartUpResult result = StartUp(store, false);
    EXPECT_EQ(result.status, StartUpResult::kUnreadableMaster) << file;
    EXPECT_EQ(result.file, file);
    EXPECT_EQ(StartUpErrorText(result), std::string("データファイルを読み込めません: ") + file);
    std::filesystem::create_directory(dir / file);  // a folder of that name cannot be read
    EXPECT_EQ(StartUp(store, false).status, StartUpResult::kUnreadableMaster) << file;
  }
}

#ifndef _WIN32
// (Windows keeps no read rights that its file calls here could be refused by.)
TEST(StartUpTest, OverlayThatCannotBeReadStops) {
  // Two overlays that exist but cannot be read: one without read rights (the superuser reads it
  // all the same) and a link to a file whose reading fails for every user (the process's own
  // memory, read from its unmapped first page).
  struct Case {
    const char* what;
    bool forSuperuser;
  };
  for (const Case& c : {Case{"no read rights", false}, Case{"read fails", true}}) {
    SCOPED_TRACE(c.what);
    // The superuser reads a file whatever its rights, so this case would not fail for it and is
    // skipped.
    if (!c.forSuperuser && geteuid() == 0) {
      continue;
    }
    auto dir = WriteMasters("", "", "", "");
    if (c.forSuperuser) {
      std::filesystem::create_symlink("/proc/self/mem", dir / kMareOverlayFile);
    } else {
      WriteCp932File(dir / kMareOverlayFile, Mare("+ﾐﾄﾞﾘ", "ｱｵ系"));
      // The file still exists. A missing overlay is no error, so this checks that one which cannot
      // be opened is not taken for a missing one.
      chmod((dir / kMareOverlayFile).c_str(), 0);
    }
    Store store;
    store.Directory = dir;
    StartUpResult result = StartUp(store, false);
    EXPECT_EQ(result.status, StartUpResult::kUnreadableOverlay);
    EXPECT_EQ(StartUpErrorText(result), "データファイルを読み込めません: Stablora_f_Upd.txt");
  }
}

#endif

// A master or an overlay that is not a plain file, or is larger than 64 MB, is refused before
// anything is read from it: an endless device would eat memory, a pipe would hang start-up.
TEST(StartUpTest, DataFileThatIsNotAPlainFileStops) {
  struct Case {
    const char* what;
    const char* file;
    StartUpResult::Status status;
  };
  const Case cases[] = {
      {"folder", kStallionMasterFile, StartUpResult::kUnreadableMaster},
      {"link to /dev/zero", kMareMasterFile, StartUpResult::kUnreadableMaster},
      {"pipe", kNickMasterFile, StartUpResult::kUnreadableMaster},
      {"larger than 64 MB", kSourceMasterFile, StartUpResult::kUnreadableMaster},
      {"folder", kStallionOverlayFile, StartUpResult::kUnreadableOverlay},
      {"pipe", kMareOverlayFile, StartUpResult::kUnreadableOverlay},
      {"link to /dev/zero", kSourceOverlayFile, StartUpResult::kUnreadableOverlay},
  };
  for (const Case& c : cases) {
#ifdef _WIN32
    // Windows has no named pipes or devices among the files of a folder.
    if (std::string_view(c.what) != "folder" && std::string_view(c.what) != "larger than 64 MB") {
      continue;
    }
#endif
    SCOPED_TRACE(std::string(c.what) + " " + c.file);
    auto dir = WriteMasters("", "", "", "");
    std::filesystem::path path = dir / c.file;
    // For a master this removes the file WriteMasters made; for an overlay there is nothing to
    // remove, which is no error.
    std::filesystem::remove(path);
    std::string what = c.what;
    if (what == "folder") {
      std::filesystem::create_directory(path);
#ifndef _WIN32
    } else if (what == "pipe") {
      // Nothing ever writes to this pipe, so simply opening it for reading would wait without end.
      ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
    } else if (what == "link to /dev/zero") {
      std::filesystem::create_symlink("/dev/zero", path);
#endif
    } else {
      WriteCp932File(path, "ﾎｳｾｷ,根性,\r\n");
      // The file starts with a good record and is then stretched to one byte past the limit, so
      // its size is the only reason to refuse it.
      std::filesystem::resize_file(path, kDataFileLimit + 1);
    }
    Store store;
    store.Directory = dir;
    StartUpResult result = StartUp(store, false);
    EXPECT_EQ(result.status, c.status);
    EXPECT_EQ(StartUpErrorText(result), std::string("データファイルを読み込めません: ") + c.file);
    std::filesystem::remove_all(dir);
  }
}

// The limit itself is still allowed; the test before this one shows that a single byte more is
// refused.
TEST(StartUpTest, DataFileOfExactly64MegabytesIsRead) {
  auto dir = WriteMasters("", "", "", "");
  std::filesystem::resize_file(dir / kNickMasterFile, kDataFileLimit);  // all NUL bytes
  Store store;
  store.Directory = dir;
  EXPECT_EQ(StartUp(store, false).status, StartUpResult::kOk);
  std::filesystem::remove_all(dir);
}

/// `count` nick or source records.
std::string ManyRecords(int count, int fields) {
  std::string text;
  for (int i = 0; i < count; ++i) {
    // The name is followed by fields - 1 commas, so 2 records of 3 fields give n0,, and n1,, with
    // the other cells empty.
    text += "n" + std::to_string(i) + std::string(fields - 1, ',') + "\r\n";
  }
  return text;
}

// The sources reach the limit exactly: 9998 from the master and one appended from the overlay make
// 9999.
TEST(StartUpTest, TablesGrowUpTo9999Rows) {
  auto dir = WriteMasters(ManyRecords(1100, 30), ManyRecords(1100, 27), ManyRecords(9998, 3),
                          ManyRecords(9999, 2));
  WriteCp932File(dir / kSourceOverlayFile, "ｱｵ,,\r\n");
  Store store = Start(dir);
  EXPECT_EQ(store.StallionCount, 1100);
  EXPECT_EQ(store.StallionTable[1100][col::RowNumber], "1100");
  EXPECT_EQ(store.SourceCount, 9999);
  EXPECT_EQ(store.NickCount, 9999);
  EXPECT_EQ(store.LineCount, 0);  // every line empty
}

TEST(StartUpTest, PassingTheRowLimitStopsWithTheFileName) {
  struct Case {
    std::string masterStallions;
    std::string masterSources;
    std::string nicks;
    std::string sourceOverlay;
    const char* file;
  };
  // The file named is the one whose record no longer fits. In the two source cases the master
  // fills the table with 9999 rows and the overlay's single new name, marked or not, is one too
  // many.
  const Case cases[] = {
      {ManyRecords(10000, 30), "", "", "", kStallionMasterFile},
      {"", ManyRecords(9999, 3), "", "+ｱｵ,,\r\n", kSourceOverlayFile},
      {"", ManyRecords(9999, 3), "", "ｱｵ,,\r\n", kSourceOverlayFile},
      {"", "", ManyRecords(10000, 2), "", kNickMasterFile},
  };
  for (const Case& c : cases) {
    auto dir = WriteMasters(c.masterStallions, "", c.masterSources, c.nicks);
    if (!c.sourceOverlay.empty()) {
      WriteCp932File(dir / kSourceOverlayFile, c.sourceOverlay);
    }
    Store store;
    store.Directory = dir;
    StartUpResult result = StartUp(store, false);
    EXPECT_EQ(result.status, StartUpResult::kTooManyRows) << c.file;
    EXPECT_EQ(result.file, c.file);
    EXPECT_EQ(StartUpErrorText(result),
              std::string("データが多すぎます（上限 9999 件）: ") + c.file);
  }
}

TEST(StartUpTest, HorseOverlayPassingTheRowLimitStops) {
  std::string overlay;
  for (int i = 0; i < 2; ++i) {
    // The mark matters: without it these names would match no master row and be dropped instead of
    // counted. The first brings the table to 9999 rows and the second passes the limit.
    overlay += Stallion("*u" + std::to_string(i), "");
  }
  auto dir = WriteMasters(ManyRecords(9998, 30), "", "", "");
  WriteCp932File(dir / kStallionOverlayFile, overlay);
  Store store;
  store.Directory = dir;
  StartUpResult result = StartUp(store, false);
  EXPECT_EQ(result.status, StartUpResult::kTooManyRows);
  EXPECT_EQ(result.file, kStallionOverlayFile);
}

/// Records the questions of the take-over of old data and answers No.
class QuestionRecorder : public StoreMessages {
 public:
  // Texts are kept without their titles.
  void ShowError(const std::string&, const std::string& text) override { errors.push_back(text); }
  bool AskYesNo(const std::string&, const std::string& text) override {
    questions.push_back(text);
    return false;
  }
  Strings questions;
  Strings errors;
};

TEST(StartUpTest, OldDataIsOfferedOnlyWhenAsked) {
  auto dir = WriteMasters(Stallion("ﾊﾔﾃ", "ﾊﾔﾃ系"), "", "", "");
  WriteCp932File(dir / "VarqeAdd_m_Upd.txt", Record(42, {{1, "*ｱｵ"}}));
  for (bool importOldData : {false, true}) {
    QuestionRecorder messages;
    Store store;
    store.Directory = dir;
    store.Messages = &messages;
    ASSERT_EQ(StartUp(store, importOldData).status, StartUpResult::kOk);
    EXPECT_EQ(messages.questions.size(), importOldData ? 1u : 0u);
    // The answer is No, so *ｱｵ from the old file stays out of the table in both rounds.
    EXPECT_EQ(store.StallionCount, 1);
  }
  EXPECT_FALSE(std::filesystem::exists(dir / kStallionOverlayFile));
}

// The loading steps on their own, to see the line list before start-up sorts it.
TEST(TableLoadingTest, EveryLoadedAndMergedRowAppendsItsLine) {
  Store store;
  DataFileReader master(
      EncodeCp932(Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系") + Stallion("ﾊﾔﾃ", "ﾀﾞｲﾁ系") + Stallion("ｱｵ", "")));
  ASSERT_TRUE(LoadHorseMaster(store, kStallionKind, master));
  // Before start-up sorts the list it has one entry per loaded row, repeats and empty lines
  // included.
  EXPECT_EQ(Lines(store), (Strings{"ﾀﾞｲﾁ系", "ﾀﾞｲﾁ系", ""}));
  // The copy is taken between loading and merging, so that it holds the master rows without the
  // overlay's changes.
  KeepHorseMasterCopy(store, kStallionKind);
  DataFileReader overlay(
      EncodeCp932(Stallion("ﾊﾔﾃ", "ﾀﾞｲﾁ系") + Stallion("ﾅｲ", "x系") + Stallion("+ｷﾝｸﾞ", "ｷﾝｸﾞ系")));
  ASSERT_TRUE(MergeHorseOverlay(store, kStallionKind, overlay));
  // The merge added ﾀﾞｲﾁ系 for the replaced row and ｷﾝｸﾞ系 for the appended one; x系 is absent
  // because its record was dropped.
  EXPECT_EQ(Lines(store), (Strings{"ﾀﾞｲﾁ系", "ﾀﾞｲﾁ系", "", "ﾀﾞｲﾁ系", "ｷﾝｸﾞ系"}));
  // The record that was dropped went through row 0 like the others, with RowNumber "0000".
  EXPECT_EQ(store.CurrentStallionRow, 4);
  EXPECT_EQ(store.StallionTable[0][col::HorseName], "+ｷﾝｸﾞ");
}

TEST(TableLoadingTest, DroppedRecordLeavesRowZeroWithNumberZero) {
  Store store;
  DataFileReader master(EncodeCp932(Stallion("ﾀﾞｲﾁ", "ﾀﾞｲﾁ系")));
  ASSERT_TRUE(LoadHorseMaster(store, kStallionKind, master));
  DataFileReader overlay(EncodeCp932(Stallion("ﾅｲ", "x系")));
  ASSERT_TRUE(MergeHorseOverlay(store, kStallionKind, overlay));
  EXPECT_EQ(store.StallionTable[0][col::HorseName], "ﾅｲ");
  EXPECT_EQ(store.StallionTable[0][col::RowNumber], "0000");
  EXPECT_EQ(store.StallionTable[0][col::RowStatus], "U");
  // The values are there although the record was dropped, so they are worked out in row 0 before
  // it is known whether a row takes the record.
  EXPECT_EQ(store.StallionTable[0][col::SpValue], "-7");
  EXPECT_EQ(store.StallionCount, 1);
  EXPECT_EQ(store.CurrentStallionRow, 0);
}

// Start-up keeps the master copy while it reads the master file; the result must be that of
// reading it and copying afterwards, rows already in the table included, and a file that passes
// the row limit must leave the master copy as it was.
TEST(TableLoadingTest, MasterCopyKeptWhileReadingIsTheCopyAfterReading) {
  const std::string first = GradedStallion("ﾀﾞｲﾁﾉｵｳｻﾏﾀﾞ", "ﾀﾞｲﾁ系") + Stallion("ｱｵ", "");
  const std::string second =
      GradedStallion("ﾊﾔﾃﾉｷﾐﾆｱｲﾀｲﾅ", "ﾊﾔﾃ系ﾉﾅｶﾞｲﾅﾏｴ") + Record(30, {{1, "x"}, {30, "長"}});
  for (int kind : {kStallionKind, kMareKind}) {
    Store copied;
    Store kept;
    // The second file is loaded on top of the first, which covers rows already in the table.
    for (const std::string* file : {&first, &second}) {
      // Each loader gets a reader of its own over the same bytes.
      DataFileReader a(EncodeCp932(*file));
      ASSERT_TRUE(LoadHorseMaster(copied, kind, a));
      KeepHorseMasterCopy(copied, kind);
      DataFileReader b(EncodeCp932(*file));
      ASSERT_TRUE(LoadHorseMasterAndKeepCopy(kept, kind, b));
    }
    HorseTableRef c = HorseTableOf(copied, kind);
    HorseTableRef k = HorseTableOf(kept, kind);
    EXPECT_EQ(k.count, c.count);
    EXPECT_EQ(k.masterCount, c.masterCount);
    EXPECT_EQ(k.table, c.table);
    EXPECT_EQ(k.masterCopy, c.masterCopy);
    EXPECT_EQ(kept.LineList, copied.LineList);
    EXPECT_EQ(kept.LineCount, copied.LineCount);
  }

  Store store;
  DataFileReader tooMany(EncodeCp932(ManyRecords(10000, 30)));
  EXPECT_FALSE(LoadHorseMasterAndKeepCopy(store, kStallionKind, tooMany));
  // The table keeps the 9999 rows that fitted, but the master count and copy are untouched, so a
  // failed load leaves the two out of step.
  EXPECT_EQ(store.StallionCount, 9999);
  EXPECT_EQ(store.MasterStallionCount, 0);
  EXPECT_EQ(store.StallionMasterCopy, HorseGrid(1));
}

// A source overlay whose new names outnumber what its name index first holds: every name it
// appended is found again by the records after it.
TEST(TableLoadingTest, SourceOverlayFindsTheRowsItAppended) {
  Store store;
  DataFileReader master(EncodeCp932("ﾊﾔﾃ,スピード,\r\nｱｵ,,\r\n"));
  ASSERT_TRUE(LoadSourceMaster(store, master));
  std::string overlay;
  // The first round appends 60 names and the second must find those same rows; a name not found
  // again would be appended twice and push the count past 62.
  for (int round = 0; round < 2; ++round) {
    for (int i = 0; i < 60; ++i) {
      overlay += "ｿｰｽ" + std::to_string(i) + (round == 0 ? ",根性,\r\n" : ",パワー,持続\r\n");
    }
  }
  overlay += "ｱｵ,瞬発力,\r\n";
  DataFileReader records(EncodeCp932(overlay));
  ASSERT_TRUE(MergeSourceOverlay(store, records));
  ASSERT_EQ(store.SourceCount, 62);
  for (int i = 0; i < 60; ++i) {
    // The two master rows come first, so name i stands in row 3 + i; nothing has sorted the table
    // at this point.
    const SourceRow& row = store.InbreedSourceTable[3 + i];
    EXPECT_EQ(row[col::SourceName], "ｿｰｽ" + std::to_string(i));
    EXPECT_EQ(row[col::Effect1], "パワー");
    EXPECT_EQ(row[col::Effect2], "持続");
    // The rows were appended with status A, and the second round's change turned it into U.
    EXPECT_EQ(row[col::SourceRowStatus], "U");
    EXPECT_EQ(row[col::SourceRowNumber], FormatRowNumber(3 + i));
  }
  EXPECT_EQ(store.InbreedSourceTable[2][col::Effect1], "瞬発力");
  EXPECT_EQ(store.InbreedSourceTable[2][col::SourceRowStatus], "U");
  EXPECT_EQ(store.CurrentSourceRow, 2);
  // Loading the source master already keeps its copy, with no separate step as for horses, and the
  // 60 added names do not count as master rows.
  EXPECT_EQ(store.MasterSourceCount, 2);
  EXPECT_EQ(store.SourceMasterCopy[2][col::Effect1], "");
}

}  // namespace
}  // namespace stablora
