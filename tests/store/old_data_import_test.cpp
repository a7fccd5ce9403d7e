#include "store/old_data_import.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "store/file_change.h"
#include "store/file_ops.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;
using test::ReadCp932File;
using test::RecordingMessages;
using test::RecordLines;
using Message = std::pair<std::string, std::string>;

// Title and text are compared whole with the recorded questions, so a change of wording in the
// import has to be repeated here.
const Message kAskImport{"確認", "旧データの取り込みを行いますか？"};
const Message kAskDelete{"確認", "取り込みが完了しました。旧データを削除しますか？"};

/// An old stallion record of 42 fields: fields 4..12 and 28..30 hold texts that must not be
/// taken, the pedigree is P1..P15, the grades, growth and distance are real.
std::vector<std::string> OldStallion(const std::string& name, const std::string& line) {
  std::vector<std::string> old(42);
  for (int k = 1; k <= 42; ++k) {
    // Each field first gets a text naming its own position, so a value taken from the wrong place
    // shows up as, say, "x7" in the failure output.
    old[k - 1] = "x" + std::to_string(k);
  }
  old[0] = name;
  old[1] = line;
  old[2] = "350";
  for (int p = 1; p <= 15; ++p) {
    // The pedigree fills fields 13 to 27: P1 goes to index 12, which is field 13.
    old[12 + p - 1] = "P" + std::to_string(p);
  }
  const std::vector<std::string> tail = {"A", "B", "C", "D", "C",    "S",
                                         "A", "D", "E", "?", "普通", "中"};
  for (std::size_t i = 0; i < tail.size(); ++i) {
    // Fields 31 to 42, which the import puts into columns 19 to 30.
    old[30 + i] = tail[i];
  }
  return old;
}

/// An old mare record of 31 fields: fields 4, 5, 21 and 22 must not be taken.
std::vector<std::string> OldMare(const std::string& name, const std::string& line) {
  std::vector<std::string> old(31);
  for (int k = 1; k <= 31; ++k) {
    old[k - 1] = "x" + std::to_string(k);
  }
  old[0] = name;
  old[1] = line;
  old[2] = "120";
  for (int p = 1; p <= 15; ++p) {
    // A mare's pedigree starts earlier than a stallion's, in field 6, and ends in field 20.
    old[5 + p - 1] = "M" + std::to_string(p);
  }
  const std::vector<std::string> grades = {"SS", "?", "A", "B", "C", "D", "E", "S", "A"};
  for (std::size_t i = 0; i < grades.size(); ++i) {
    // Nine grades in fields 23 to 31. An old mare record has no growth or distance after them.
    old[22 + i] = grades[i];
  }
  return old;
}

/// Two master stallions (サンデー, sired by ノーザン; ブライアン), one user stallion +他家馬,
/// one master mare and one master source, as loaded.
struct ImportFixture {
  // The tests rely on the resulting row numbers: stallions 1 to 3, mare 1 and source 1, so the
  // first row added to each table is 4, 2 and 2. The last argument tells master rows from user
  // rows.
  ImportFixture() {
    store.Directory = test::MakeTempDir();
    // The store points at the messages member of this same object, so a copied fixture would still
    // report into the original.
    store.Messages = &messages;
    AppendHorse(store, kStallionKind, HorseCells({"サンデー", "ヘイロー系", "ノーザン"}), true);
    AppendHorse(store, kStallionKind, HorseCells({"ブライアン", "ロベルト系"}), true);
    AppendHorse(store, kStallionKind, HorseCells({"+他家馬", "ロベルト系"}), false);
    AppendHorse(store, kMareKind, HorseCells({"ダイナ", "ノーザン系"}), true);
    AppendSource(store, "ヘイロー", "スピード", "", true);
  }
  ~ImportFixture() { std::filesystem::remove_all(store.Directory); }

  std::filesystem::path File(const char* name) const { return store.Directory / name; }
  void WriteOld(const char* name, const std::vector<std::vector<std::string>>& records) {
    test::WriteCp932File(File(name), RecordLines(records));
  }

  Store store;
  RecordingMessages messages;
};

TEST(OldDataImportTest, NoOldFileAsksNothing) {
  ImportFixture f;
  ImportOldData(f.store);
  EXPECT_TRUE(f.messages.questions.empty());
  EXPECT_FALSE(std::filesystem::exists(f.File(kStallionOverlayFile)));
}

// A single answer is enough, because a refused import must not reach the question about deleting.
TEST(OldDataImportTest, NoToTheFirstQuestionReadsNothing) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("+新馬", "サンデー系")});
  f.messages.answers = {false};
  ImportOldData(f.store);
  EXPECT_EQ(f.messages.questions, std::vector<Message>{kAskImport});
  EXPECT_EQ(f.store.StallionCount, 3);
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_FALSE(std::filesystem::exists(f.File(kStallionOverlayFile)));
}

TEST(OldDataImportTest, OldFieldsGoToTheirColumns) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("サンデー", "サンデー系")});
  f.WriteOld(kOldMareFile, {OldMare("*新肌", "ノーザン系")});
  // Answers are used up in the order of the questions: yes to the import, no to the deletion.
  f.messages.answers = {true, false};
  ImportOldData(f.store);
  EXPECT_EQ(f.messages.questions, (std::vector<Message>{kAskImport, kAskDelete}));

  // The master stallion is replaced in columns 1..30 and marked as changed.
  ASSERT_EQ(f.store.StallionCount, 3);
  const HorseRow& stallion = f.store.StallionTable[1];
  HorseRow expected = HorseCells({"サンデー", "サンデー系"});
  for (int p = 1; p <= 15; ++p) {
    expected[p + 2] = "P" + std::to_string(p);
  }
  expected[col::Price] = "350";
  const std::vector<std::string> tail = {"A", "B", "C", "D", "C",    "S",
                                         "A", "D", "E", "?", "普通", "中"};
  // Column 19 takes the first text of the tail, old field 31, and column 30 the last, old field
  // 42.
  for (int c = 19; c <= 30; ++c) {
    expected[c] = tail[c - 19];
  }
  for (int c = 1; c <= 30; ++c) {
    EXPECT_EQ(stallion[c], expected[c]) << "stallion column " << c;
  }
  EXPECT_EQ(stallion[col::RowStatus], "U");
  EXPECT_EQ(stallion[col::RowNumber], "0001");
  // The values are computed anew during the import: speed A is 50, and 中 weights it 4 / 4, which
  // leaves 50.
  EXPECT_EQ(stallion[col::SpValue], "50");
  // The imported row becomes the current one, even though it was a change and not an addition.
  EXPECT_EQ(f.store.CurrentStallionRow, 1);

  // The new mare is appended with its mark.
  ASSERT_EQ(f.store.MareCount, 2);
  const HorseRow& mare = f.store.MareTable[2];
  EXPECT_EQ(mare[col::HorseName], "*新肌");
  EXPECT_EQ(mare[col::LineName], "ノーザン系");
  EXPECT_EQ(mare[col::Price], "120");
  for (int p = 1; p <= 15; ++p) {
    EXPECT_EQ(mare[p + 2], "M" + std::to_string(p)) << "mare pedigree " << p;
  }
  const std::vector<std::string> grades = {"SS", "?", "A", "B", "C", "D", "E", "S", "A"};
  for (int c = 19; c <= 27; ++c) {
    EXPECT_EQ(mare[c], grades[c - 19]) << "mare column " << c;
  }
  // Beyond the nine grades nothing may be filled in, so no "x" text of the skipped fields can have
  // slipped through.
  for (int c = 28; c <= 44; ++c) {
    EXPECT_EQ(mare[c], "") << "mare column " << c;
  }
  EXPECT_EQ(mare[col::RowStatus], "A");
  EXPECT_EQ(mare[col::RowNumber], "0002");
  // The first mare grade, SS, unweighted.
  EXPECT_EQ(mare[col::SpValue], "70");

  // Both lines were appended to the line list; start-up removes the duplicates later.
  ASSERT_GE(f.store.LineCount, 2);
  // Stallions are imported before mares, which fixes the order of the two lines.
  EXPECT_EQ(f.store.LineList[f.store.LineCount - 1], "サンデー系");
  EXPECT_EQ(f.store.LineList[f.store.LineCount], "ノーザン系");

  // The overlays hold the two rows; No to the second question keeps the old files.
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)).rfind("サンデー,サンデー系,P1,", 0), 0u);
  // In the overlay the pedigree follows the line directly, while the old record has the price and
  // two untaken fields in between.
  EXPECT_EQ(ReadCp932File(f.File(kMareOverlayFile)).rfind("*新肌,ノーザン系,M1,", 0), 0u);
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldMareFile)));
}

TEST(OldDataImportTest, RecordsThatMatchTheWrongKindOrAnAncestorAreSkipped) {
  ImportFixture f;
  // The mark has to agree with the kind of horse found: a marked record may not change a master
  // horse, nor an unmarked one a user horse. A name known only as an ancestor is refused as well.
  f.WriteOld(kOldStallionFile, {
                                   OldStallion("*サンデー", "L1"),  // marked, master horse
                                   OldStallion("他家馬", "L2"),     // unmarked, user horse
                                   OldStallion("ノーザン", "L3"),   // stands in a pedigree
                                   OldStallion("+新馬", "L4"),      // appears nowhere
                               });
  f.messages.answers = {true, false};
  ImportOldData(f.store);
  // Three loaded rows plus +新馬, the one record of the four that is accepted.
  ASSERT_EQ(f.store.StallionCount, 4);
  EXPECT_EQ(f.store.StallionTable[1][col::HorseName], "サンデー");
  EXPECT_EQ(f.store.StallionTable[1][col::RowStatus], "");
  EXPECT_EQ(f.store.StallionTable[3][col::HorseName], "+他家馬");
  EXPECT_EQ(f.store.StallionTable[3][col::LineName], "ロベルト系");
  EXPECT_EQ(f.store.StallionTable[4][col::HorseName], "+新馬");
  EXPECT_EQ(f.store.StallionTable[4][col::RowStatus], "A");
  EXPECT_EQ(f.store.StallionTable[4][col::RowNumber], "0004");
  EXPECT_EQ(f.store.LineList[f.store.LineCount], "L4");
}

TEST(OldDataImportTest, SourceRecordsFollowTheSameRules) {
  ImportFixture f;
  // The second field, "-" here, is not taken; the effects come from fields 3 and 4.
  f.WriteOld(kOldSourceFile, {
                                 {"ヘイロー", "-", "根性", "持続"},     // master source: changed
                                 {"*ヘイロー", "-", "パワー", ""},      // marked, master source
                                 {"ブライアン", "-", "パワー", ""},     // a horse's name
                                 {"*新源", "-", "スタミナ", "気性難"},  // new
                             });
  f.messages.answers = {true, false};
  ImportOldData(f.store);
  ASSERT_EQ(f.store.SourceCount, 2);
  const SourceRow& master = f.store.InbreedSourceTable[1];
  EXPECT_EQ(master[col::SourceName], "ヘイロー");
  EXPECT_EQ(master[col::Effect1], "根性");
  EXPECT_EQ(master[col::Effect2], "持続");
  EXPECT_EQ(master[col::SourceRowStatus], "U");
  const SourceRow& added = f.store.InbreedSourceTable[2];
  EXPECT_EQ(added[col::SourceName], "*新源");
  EXPECT_EQ(added[col::SourceRowStatus], "A");
  EXPECT_EQ(added[col::SourceRowNumber], "0002");
  // The overlay holds the changed master source and the new one, in table order and without the
  // old second field.
  EXPECT_EQ(ReadCp932File(f.File(kSourceOverlayFile)),
            "ヘイロー,根性,持続\r\n*新源,スタミナ,気性難\r\n");
}

// The missing mare file must cause neither an error nor an overlay, although the other two are
// imported and deleted.
TEST(OldDataImportTest, YesToTheSecondQuestionDeletesOnlyTheFilesThatWereThere) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("+新馬", "L")});
  f.WriteOld(kOldSourceFile, {{"*新源", "-", "スタミナ", ""}});
  f.messages.answers = {true, true};
  ImportOldData(f.store);
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldSourceFile)));
  EXPECT_TRUE(f.messages.errors.empty());
  // The mare table had no old file: its overlay is not touched.
  EXPECT_FALSE(std::filesystem::exists(f.File(kMareOverlayFile)));
}

TEST(OldDataImportTest, OldFileIsKeptWhenANewHorseHasNoMark) {
  // The overlay keeps an unmarked new horse only as a change of a master horse of that name,
  // which does not exist: at the next start the row would be gone. It is passed over, not
  // added, and its old file must stay.
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("印なし", "L")});
  f.WriteOld(kOldSourceFile, {{"*新源", "-", "スタミナ", ""}});
  f.messages.answers = {true, true};
  ImportOldData(f.store);
  EXPECT_EQ(f.store.StallionCount, 3);
  EXPECT_EQ(FindStallion(f.store, "印なし", 0), 0);
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldSourceFile)));
}

TEST(OldDataImportTest, LaterRecordsSeeWhatEarlierOnesChanged) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {
                                   OldStallion("サンデー", "L1"),  // its pedigree loses ノーザン
                                   OldStallion("ノーザン", "L2"),     // no master row: passed over
                                   OldStallion("+新馬", "L3"),        // added, with P1..P15
                                   OldStallion("*新馬", "L4"),        // a change of the new row
                                   OldStallion("+P7", "L5"),          // stands in a pedigree now
                                   OldStallion("*ブライアン", "L6"),  // a master horse: skipped
                               });
  f.WriteOld(kOldMareFile, {OldMare("+新馬", "L7")});  // a stallion's name now
  f.messages.answers = {true, false};
  ImportOldData(f.store);
  ASSERT_EQ(f.store.StallionCount, 4);
  EXPECT_EQ(f.store.StallionTable[4][col::HorseName], "*新馬");
  EXPECT_EQ(f.store.StallionTable[4][col::LineName], "L4");
  EXPECT_EQ(f.store.StallionTable[4][col::RowNumber], "0004");
  EXPECT_EQ(FindStallion(f.store, "P7", 0), 0);
  EXPECT_EQ(f.store.StallionTable[2][col::LineName], "ロベルト系");
  EXPECT_EQ(f.store.MareCount, 1);
  EXPECT_EQ(f.store.CurrentMareRow, 0);
}

TEST(OldDataImportTest, OldUserStallionsSourceRecordIsTakenForTheStallionJustAdded) {
  struct Case {
    const char* sourceName;  // as the old source file writes it
    const char* stored;      // the source row's name: the stallion's, mark included
  };
  const Case cases[] = {{"*旧種", "*旧種"}, {"+旧種", "*旧種"}, {"旧種", "*旧種"}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.sourceName);
    ImportFixture f;
    f.WriteOld(kOldStallionFile, {OldStallion("*旧種", "L")});
    f.WriteOld(kOldSourceFile, {{c.sourceName, "-", "根性", "持続"}});
    f.messages.answers = {true, true};
    ImportOldData(f.store);
    ASSERT_EQ(f.store.SourceCount, 2);
    const SourceRow& row = f.store.InbreedSourceTable[2];
    EXPECT_EQ(row[col::SourceName], c.stored);
    EXPECT_EQ(row[col::Effect1], "根性");
    EXPECT_EQ(row[col::Effect2], "持続");
    EXPECT_EQ(row[col::SourceRowStatus], "A");
    EXPECT_EQ(ReadCp932File(f.File(kSourceOverlayFile)), std::string(c.stored) + ",根性,持続\r\n");
    // Both files were taken over whole: Yes deletes them, and nothing else is said.
    EXPECT_EQ(f.messages.questions, (std::vector<Message>{kAskImport, kAskDelete}));
    EXPECT_TRUE(f.messages.errors.empty());
    EXPECT_FALSE(std::filesystem::exists(f.File(kOldStallionFile)));
    EXPECT_FALSE(std::filesystem::exists(f.File(kOldSourceFile)));
  }
}

TEST(OldDataImportTest, FileNotTakenOverWholeIsKeptAndNamedOnce) {
  struct Case {
    const char* what;
    int fullTables;  // 0, or 1 to fill the stallion table to its limit first
    std::vector<std::vector<std::string>> stallions;
    const char* error;
    std::vector<std::vector<std::string>> sources = {};  // an old source file when not empty
  };
  const Case cases[] = {
      {"new horses without a mark",
       0,
       {OldStallion("印なし", "L"), OldStallion("+新馬", "L"), OldStallion("印なし二", "L")},
       "旧データの一部を取り込めませんでした: VarqeAdd_m_Upd.txt（2 件）"},
      {"a full table",
       1,
       {OldStallion("+新馬", "L"), OldStallion("サンデー", "L"), OldStallion("*新馬二", "L")},
       "旧データの一部を取り込めませんでした: VarqeAdd_m_Upd.txt（2 件）"},
      {"an own stallion whose bare name is a master source's, a marked record of a master horse",
       0,
       {OldStallion("*ヘイロー", "L"), OldStallion("+新馬", "L"), OldStallion("*ブライアン", "L")},
       "旧データの一部を取り込めませんでした: VarqeAdd_m_Upd.txt（2 件）"},
      {"a marked source record of an unmarked master row, a name in a pedigree",
       0,
       {},
       "旧データの一部を取り込めませんでした: VarqeAdd_i_Upd.txt（2 件）",
       {{"*ヘイロー", "-", "根性", ""}, {"*新源", "-", "根性", ""}, {"ノーザン", "-", "根性", ""}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ImportFixture f;
    if (c.fullTables != 0) {
      EnsureRow(f.store.StallionTable, kMaxRows);
      f.store.StallionCount = kMaxRows;
    }
    const char* kept = c.sources.empty() ? kOldStallionFile : kOldSourceFile;
    if (c.sources.empty()) {
      f.WriteOld(kOldStallionFile, c.stallions);
    } else {
      f.WriteOld(kOldSourceFile, c.sources);
    }
    f.WriteOld(kOldMareFile, {OldMare("*新肌", "L")});
    const std::string keptBytes = test::ReadBytes(f.File(kept));
    f.messages.answers = {true, true};
    ImportOldData(f.store);
    EXPECT_EQ(f.messages.errors, (std::vector<Message>{{"取込エラー", c.error}}));
    EXPECT_EQ(f.messages.questions, (std::vector<Message>{kAskImport, kAskDelete}));
    ASSERT_TRUE(std::filesystem::exists(f.File(kept)));
    EXPECT_EQ(test::ReadBytes(f.File(kept)), keptBytes);
    EXPECT_FALSE(std::filesystem::exists(f.File(kOldMareFile)));
  }

  // With no file taken over whole, there is nothing to delete: no question.
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("印なし", "L")});
  f.messages.answers = {true, true};
  ImportOldData(f.store);
  EXPECT_EQ(f.messages.errors.size(), 1u);
  EXPECT_EQ(f.messages.questions, std::vector<Message>{kAskImport});
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
}

TEST(OldDataImportTest, FailedDeleteIsReportedAndTheOthersAreStillDeleted) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("+新馬", "L")});
  f.WriteOld(kOldMareFile, {OldMare("*新肌", "L")});
  f.messages.answers = {true, true};
  // The first removal is the journal's, once the two overlays are in place; the second is the
  // first old file's.
  test::FileFaultGuard guard(f.store, FileFault{2, false, FileError::kOther, kUnlinkCall});
  ImportOldData(f.store);
  EXPECT_EQ(
      f.messages.errors,
      (std::vector<Message>{{"削除エラー", "旧データを削除できませんでした: VarqeAdd_m_Upd.txt"}}));
  EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldMareFile)));
}

// An old own horse whose name stands in any pedigree box of a stored horse, the last one
// included, is in use: passed over, and its file kept.
TEST(OldDataImportTest, NameStandingInAnyPedigreeBoxIsInUse) {
  for (int position = 1; position <= 15; ++position) {
    SCOPED_TRACE(position);
    ImportFixture f;
    f.store.StallionTable[2][ColumnOfPosition(position)] = "ﾊﾟｰﾙ";
    f.WriteOld(kOldStallionFile, {OldStallion("*ﾊﾟｰﾙ", "L")});
    f.messages.answers = {true, true};
    ImportOldData(f.store);
    EXPECT_EQ(FindStallion(f.store, "ﾊﾟｰﾙ", 0), 0);
    EXPECT_EQ(
        f.messages.errors,
        (std::vector<Message>{
            {"取込エラー", "旧データの一部を取り込めませんでした: VarqeAdd_m_Upd.txt（1 件）"}}));
    EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
  }
}

// The overlays of a take-over are one change: when they cannot be put in place, none is, no old
// file is offered for deletion, and the caller reads the tables again.
TEST(OldDataImportTest, OldFilesAreKeptWhenTheOverlaysCouldNotBeSaved) {
  for (int failAt : {1, 2}) {  // the journal's rename (nothing written), or a later one
    SCOPED_TRACE(failAt);
    ImportFixture f;
    f.WriteOld(kOldStallionFile, {OldStallion("+新馬", "L")});
    f.WriteOld(kOldMareFile, {OldMare("*新肌", "L")});
    f.messages.answers = {true, true};
    bool current;
    {
      test::FileFaultGuard guard(f.store,
                                 FileFault{failAt, false, FileError::kNoSpace, kRenameCall});
      current = ImportOldData(f.store);
    }
    EXPECT_FALSE(current);
    EXPECT_EQ(f.messages.errors.size(), 1u);
    EXPECT_EQ(f.messages.questions, (std::vector<Message>{kAskImport}));
    EXPECT_TRUE(std::filesystem::exists(f.File(kOldStallionFile)));
    EXPECT_TRUE(std::filesystem::exists(f.File(kOldMareFile)));
    // The next start finds both overlays before the take-over, or both after it.
    Store again;
    again.Directory = f.store.Directory;
    SettleJournal(again);
    EXPECT_EQ(std::filesystem::exists(f.File(kStallionOverlayFile)),
              std::filesystem::exists(f.File(kMareOverlayFile)));
    EXPECT_EQ(failAt == 2, std::filesystem::exists(f.File(kStallionOverlayFile)));
  }
}

// A take-over cut short after the stallion overlay was saved, run again: the old user stallions
// are found taken already, their source records are taken for them with their effects, nothing
// the person changed since is overwritten, and every file is taken whole.
TEST(OldDataImportTest, TakeOverRunAgainAfterOneCutShortKeepsEveryRecord) {
  ImportFixture f;
  f.WriteOld(kOldStallionFile, {OldStallion("*旧種", "L"), OldStallion("サンデー", "L9")});
  f.WriteOld(kOldSourceFile, {{"*旧種", "-", "根性", "持続"}, {"ヘイロー", "-", "パワー", ""}});
  // What the first run left: the stallions taken, the person's later change of *旧種's price and
  // of サンデー's line; no source row yet.
  AppendHorse(f.store, kStallionKind, HorseCells({"*旧種", "L"}), false);
  f.store.StallionTable[4][col::Price] = "999";
  f.store.StallionTable[1][col::LineName] = "人が変えた系";
  f.store.StallionTable[1][col::RowStatus] = "U";
  f.messages.answers = {true, true};
  EXPECT_TRUE(ImportOldData(f.store));
  EXPECT_TRUE(f.messages.errors.empty());
  EXPECT_EQ(f.messages.questions, (std::vector<Message>{kAskImport, kAskDelete}));
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldStallionFile)));
  EXPECT_FALSE(std::filesystem::exists(f.File(kOldSourceFile)));
  EXPECT_EQ(f.store.StallionCount, 4);
  EXPECT_EQ(f.store.StallionTable[4][col::Price], "999");
  EXPECT_EQ(f.store.StallionTable[1][col::LineName], "人が変えた系");
  const int source = FindSource(f.store, "*旧種");
  ASSERT_NE(source, 0);
  EXPECT_EQ(f.store.InbreedSourceTable[source][col::SourceName], "*旧種");
  EXPECT_EQ(f.store.InbreedSourceTable[source][col::Effect1], "根性");
  EXPECT_EQ(f.store.InbreedSourceTable[source][col::Effect2], "持続");
  EXPECT_EQ(f.store.InbreedSourceTable[1][col::Effect1], "パワー");
  EXPECT_NE(ReadCp932File(f.File(kSourceOverlayFile)).find("*旧種,根性,持続\r\n"),
            std::string::npos);
}

}  // namespace
}  // namespace stablora

namespace stablora {
namespace {

/// Says Yes to every question.
class YesToAll : public StoreMessages {
 public:
  void ShowError(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

#ifndef _WIN32  // the kills by fork and SIGKILL
// The take-over killed at every step of its file calls (its saves, the journal, the deletion of
// the old files): the next start, which takes over again what is left, ends with the very files
// of a take-over that ran through, every old record kept.
TEST(OldDataImportTest, TakeOverKilledAtEveryStepIsFinishedByTheNextStart) {
  const std::filesystem::path dir = test::MakeTempDir();
  test::WriteCp932File(dir / kStallionMasterFile,
                       test::RecordLines({{"サンデー", "ヘイロー系", "ノーザン"}}));
  test::WriteCp932File(dir / kMareMasterFile, test::RecordLines({{"ダイナ", "ノーザン系"}}));
  test::WriteCp932File(dir / kSourceMasterFile, test::RecordLines({{"ヘイロー", "スピード", ""}}));
  test::WriteCp932File(dir / kNickMasterFile, test::RecordLines({{"ヘイロー系", "ノーザン系"}}));
  test::WriteCp932File(dir / kOldStallionFile, test::RecordLines({OldStallion("*旧種", "L"),
                                                                  OldStallion("サンデー", "L9")}));
  test::WriteCp932File(dir / kOldMareFile, test::RecordLines({OldMare("*新肌", "L")}));
  test::WriteCp932File(dir / kOldSourceFile, test::RecordLines({{"*旧種", "-", "根性", "持続"},
                                                                {"ヘイロー", "-", "パワー", ""}}));
  const auto start = test::FolderFiles(dir);
  YesToAll yes;
  auto takeOver = [&](Store& store) {
    store.Directory = dir;
    store.Messages = &yes;
    EXPECT_EQ(StartUp(store, true).status, StartUpResult::kOk);
  };
  {
    Store through;
    takeOver(through);
  }
  const auto full = test::DataFilesOf(test::FolderFiles(dir));
  ASSERT_FALSE(full.contains(kOldStallionFile));
  ASSERT_FALSE(full.contains(kOldSourceFile));
  ASSERT_NE(ReadCp932File(dir / kSourceOverlayFile).find("*旧種,根性,持続"), std::string::npos);

  Store killed;
  killed.Directory = dir;
  killed.Messages = &yes;
  int again = 0;
  const int kills = test::KillAtEveryStep(
      killed, [&] { test::PutFolderFiles(dir, start); }, [&] { (void)StartUp(killed, true); },
      [&](int n) {
        Store next;
        takeOver(next);
        RemoveLeftoverTemporaryFiles(dir);
        const auto files = test::FolderFiles(dir);
        EXPECT_EQ(test::DataFilesOf(files), full) << "after a kill at step " << n;
        EXPECT_EQ(test::DataFilesOf(files).size(), files.size()) << "a hidden file is left";
        ++again;
      });
  std::printf("[ kill test ] take-over: %d kills, each finished by the next start\n", kills);
  RecordProperty("take_over_kills", kills);
  EXPECT_GT(kills, 10);
  EXPECT_EQ(again, kills);
  std::filesystem::remove_all(dir);
}
#endif  // _WIN32

}  // namespace
}  // namespace stablora
