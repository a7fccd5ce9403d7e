/*
 * Checks which rows SaveOverlay writes to an overlay file, in what order, and how it leaves the
 * table in memory. Most tests start from a store in its own temporary folder, change cells, row
 * statuses or the sort order, save, and compare the file with lines built separately from the
 * table. A row earns a line by differing from its master row or by having none, and a repeated
 * save shows that the decision is made afresh from the cells. The last test needs no store: it
 * fills a folder with file names and checks which of them the clean-up removes.
 */
#include "store/overlay_save.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "store/save_test_support.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;
using test::HorseNames;
using test::ReadBytes;
using test::ReadCp932File;
using test::RecordingMessages;
using test::SourceNames;

/// A stallion line as the overlay holds it: cells 1..30 joined by commas, CR LF.
std::string StallionLine(const HorseRow& row) {
  // Cells are joined without quoting, so the result matches a saved line only while no cell holds
  // a comma, a quote or a leading blank, which a save puts in quotes.
  std::string line;
  for (int c = 1; c <= kStallionFields; ++c) {
    line += (c > 1 ? "," : "") + row[c];
  }
  return line + "\r\n";
}

/// Three master stallions, as loaded.
struct SaveFixture {
  SaveFixture() {
    store.Directory = test::MakeTempDir();
    // The store points at a member of this same fixture, so a copied or moved fixture would still
    // report to the old one's messages.
    store.Messages = &messages;
    AppendHorse(store, kStallionKind, HorseCells({"サンデー", "サンデー系", "父A"}), true);
    AppendHorse(store, kStallionKind, HorseCells({"ブライアン", "ロベルト系", "父B"}), true);
    AppendHorse(store, kStallionKind, HorseCells({"テイオー", "ルドルフ系", "父C"}), true);
    // Code 101 stands for load order here, while the tests use 102 for name order.
    store.StallionSortKey = 101;
    store.MareSortKey = 101;
  }
  ~SaveFixture() { std::filesystem::remove_all(store.Directory); }

  std::filesystem::path File(const char* name) const { return store.Directory / name; }

  Store store;
  RecordingMessages messages;
};

TEST(OverlaySaveTest, UnchangedTableWritesAnEmptyFile) {
  SaveFixture f;
  // An older overlay with one line is put there first, so the save has to empty an existing file,
  // not merely refrain from writing one.
  test::WriteCp932File(f.File(kStallionOverlayFile),
                       StallionLine(HorseCells({"サンデー", "古い"})));
  EXPECT_TRUE(SaveOverlay(f.store, kStallionKind, 0));
  EXPECT_TRUE(std::filesystem::exists(f.File(kStallionOverlayFile)));
  EXPECT_EQ(ReadBytes(f.File(kStallionOverlayFile)), "");

  EXPECT_TRUE(SaveOverlay(f.store, kMareKind, 0));
  EXPECT_TRUE(SaveOverlay(f.store, kSourceKind, 0));
  EXPECT_EQ(ReadBytes(f.File(kMareOverlayFile)), "");
  EXPECT_EQ(ReadBytes(f.File(kSourceOverlayFile)), "");
  EXPECT_TRUE(f.messages.errors.empty());
}

TEST(OverlaySaveTest, AddedHorsesAreWrittenWithTheirMarks) {
  SaveFixture f;
  // The leading * or + is part of the name cell itself and must reach the file unchanged.
  AppendHorse(f.store, kStallionKind, HorseCells({"*自家馬", "サンデー系", "サンデー"}), false);
  AppendHorse(f.store, kStallionKind, HorseCells({"+他家馬", "ロベルト系"}), false);
  SaveOverlay(f.store, kStallionKind, 0);
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)),
            StallionLine(HorseCells({"*自家馬", "サンデー系", "サンデー"})) +
                StallionLine(HorseCells({"+他家馬", "ロベルト系"})));
}

TEST(OverlaySaveTest, ChangedBackMasterRowIsNotWritten) {
  SaveFixture f;
  f.store.StallionTable[1][col::Price] = "500";
  f.store.StallionTable[1][col::RowStatus] = "U";
  f.store.StallionTable[3][col::Price] = "300";
  f.store.StallionTable[3][col::RowStatus] = "U";
  SaveOverlay(f.store, kStallionKind, 0);
  // The expected rows are built anew instead of being read from the table, so a save that altered
  // the table's cells could not hide it.
  HorseRow changed1 = HorseCells({"サンデー", "サンデー系", "父A"});
  changed1[col::Price] = "500";
  HorseRow changed3 = HorseCells({"テイオー", "ルドルフ系", "父C"});
  changed3[col::Price] = "300";
  std::string row1 = StallionLine(changed1);
  std::string row3 = StallionLine(changed3);
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)), row1 + row3);

  f.store.StallionTable[1][col::Price] = "";  // back to the master value; the status stays
  // Row 1 still has status U but equals its master row again, so only row 3 is written: the cells
  // decide, not the status, and the save leaves the status as it was.
  SaveOverlay(f.store, kStallionKind, 0);
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)), row3);
  EXPECT_EQ(f.store.StallionTable[1][col::RowStatus], "U");
}

TEST(OverlaySaveTest, SourceRowsAreWrittenOnlyWhenTheyDiffer) {
  SaveFixture f;
  AppendSource(f.store, "サンデー", "スピード", "", true);
  AppendSource(f.store, "ロベルト", "根性", "", true);
  AppendSource(f.store, "トニー", "パワー", "", true);
  // An added source without any effect gets no line, whereas the next one, with a single effect,
  // does; its empty second effect still leaves a trailing comma.
  AppendSource(f.store, "*効果なし", "", "", false);
  AppendSource(f.store, "+効果あり", "スタミナ", "", false);
  f.store.InbreedSourceTable[1][col::Effect2] = "持続";  // changed
  f.store.InbreedSourceTable[1][col::SourceRowStatus] = "U";
  f.store.InbreedSourceTable[2][col::SourceRowStatus] = "U";  // changed back
  // The file comes out in load order, サンデー before +効果あり, although the table ends up by name, where
  // + sorts ahead of the kana.
  SaveOverlay(f.store, kSourceKind, 0);
  EXPECT_EQ(ReadCp932File(f.File(kSourceOverlayFile)),
            "サンデー,スピード,持続\r\n+効果あり,スタミナ,\r\n");
  // Saving leaves the source table ordered by name.
  EXPECT_EQ(SourceNames(f.store),
            (std::vector<std::string>{"*効果なし", "+効果あり", "サンデー", "トニー", "ロベルト"}));
}

TEST(OverlaySaveTest, KeepOrderOneWritesInTableOrder) {
  SaveFixture f;
  // +B is loaded before *A, but * (0x2A) sorts before + (0x2B), so load order and name order give
  // opposite files and the two keepOrder values can be told apart.
  AppendHorse(f.store, kStallionKind, HorseCells({"+B"}), false);
  AppendHorse(f.store, kStallionKind, HorseCells({"*A"}), false);
  OrderHorseTable(f.store, kStallionKind, 102);  // *A before +B

  SaveOverlay(f.store, kStallionKind, 1);
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)),
            StallionLine(HorseCells({"*A"})) + StallionLine(HorseCells({"+B"})));
  SaveOverlay(f.store, kStallionKind, 0);
  EXPECT_EQ(ReadCp932File(f.File(kStallionOverlayFile)),
            StallionLine(HorseCells({"+B"})) + StallionLine(HorseCells({"*A"})));
}

TEST(OverlaySaveTest, PersonsOrderIsBackAfterSaving) {
  SaveFixture f;
  AppendHorse(f.store, kStallionKind, HorseCells({"+他家馬"}), false);
  AppendHorse(f.store, kStallionKind, HorseCells({"*自家馬"}), false);
  OrderHorseTable(f.store, kStallionKind, 102);
  const std::vector<std::string> nameOrder = {"*自家馬", "+他家馬", "サンデー", "テイオー",
                                              "ブライアン"};
  ASSERT_EQ(HorseNames(f.store, kStallionKind), nameOrder);

  // With keepOrder 0 the file follows load order, so the name order on screen has to survive the
  // save, together with its sort code.
  SaveOverlay(f.store, kStallionKind, 0);
  EXPECT_EQ(HorseNames(f.store, kStallionKind), nameOrder);
  EXPECT_EQ(f.store.StallionSortKey, 102);

  // Before the lists exist no code is in force: the table stays in load order.
  f.store.StallionSortKey = 0;
  // The sort brings the rows back to load order; the code is then cleared again so that the save
  // meets 0 whatever the sort stored there.
  OrderHorseTable(f.store, kStallionKind, 101);
  f.store.StallionSortKey = 0;
  SaveOverlay(f.store, kStallionKind, 0);
  EXPECT_EQ(f.store.StallionSortKey, 0);
  EXPECT_EQ(HorseNames(f.store, kStallionKind),
            (std::vector<std::string>{"サンデー", "ブライアン", "テイオー", "+他家馬", "*自家馬"}));
}

// Kinds outside 1 to 3 are refused with false, and the folder must stay empty, without even a
// temporary file.
TEST(OverlaySaveTest, OtherKindsDoNothing) {
  SaveFixture f;
  EXPECT_FALSE(SaveOverlay(f.store, 4, 0));
  EXPECT_FALSE(SaveOverlay(f.store, 0, 0));
  EXPECT_TRUE(std::filesystem::is_empty(f.store.Directory));
}

}  // namespace
}  // namespace stablora

namespace stablora {
namespace {

// The temporary files that killed saves leave behind are removed, and nothing else: not another
// program's files, not a link, not a name that only looks alike.
TEST(OverlaySaveTest, LeftoverTemporaryFilesAreRemoved) {
  std::filesystem::path dir = test::MakeTempDir();
  // Removable names are a dot, an overlay name, then either .tmp directly or 16 lowercase hex
  // digits and .tmp.
  const std::vector<std::string> leftovers = {
      ".Stablora_m_Upd.txt.0123456789abcdef.tmp", ".Stablora_f_Upd.txt.ffffffffffffffff.tmp",
      ".Stablora_i_Upd.txt.00000000000000aa.tmp", ".Stablora_m_Upd.txt.tmp"};
  // Each of these misses the pattern in one way or more: no leading dot, 4 digits instead of 16, a
  // master file's name, or a foreign name.
  std::vector<std::string> kept = {"Stablora_m_Upd.txt", ".Stablora_m_Upd.txt.0123.tmp",
                                   ".Stablora_m.txt.0123456789abcdef.tmp", ".other.tmp",
                                   "Stablora_m_Upd.txt.tmp"};
#ifndef _WIN32
  // (On Windows this is the first leftover's own name: names there do not differ by case.)
  kept.push_back(".Stablora_m_Upd.txt.0123456789ABCDEF.tmp");
#endif
  for (const auto& name : leftovers) {
    std::ofstream(dir / name) << "x";
  }
  for (const auto& name : kept) {
    std::ofstream(dir / name) << "x";
  }
  // The link's target lies in a second folder, so the final check can tell whether the clean-up
  // followed the link and deleted what it leads to.
  std::filesystem::path outside = test::MakeTempDir() / "target";
  std::ofstream(outside) << "x";
#ifndef _WIN32
  // (Windows gives links to few; the Windows build's tests run where none can be made.)
  std::filesystem::create_symlink(outside, dir / ".Stablora_f_Upd.txt.1111111111111111.tmp");
#endif

  RemoveLeftoverTemporaryFiles(dir);

  for (const auto& name : leftovers) {
    EXPECT_FALSE(std::filesystem::exists(dir / name)) << name;
  }
  for (const auto& name : kept) {
    EXPECT_TRUE(std::filesystem::exists(dir / name)) << name;
  }
#ifndef _WIN32
  // The link's name fits the pattern fully, so it stays only because it is a link and not a plain
  // file.
  EXPECT_TRUE(std::filesystem::is_symlink(dir / ".Stablora_f_Upd.txt.1111111111111111.tmp"));
#endif
  EXPECT_TRUE(std::filesystem::exists(outside));
}

}  // namespace
}  // namespace stablora
