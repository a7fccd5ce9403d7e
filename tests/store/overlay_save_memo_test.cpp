// A save reuses what the last save of the same table built (its row-number order, its lines,
// the order it left the rows in). These tests change the tables in every way the program and a
// caller can, between saves, and check each save against a save of a copy of the store, which
// starts with nothing kept: the same bytes on disk and the same rows in the same order.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "store/horse_rows.h"
#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "store/source_register.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "support/fixture_files.h"
#include "text/utf8.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;
using test::ReadBytes;

/// Texts the changes pick from: plain, quoted on saving (comma, quote, leading blank), empty.
const std::vector<std::string> kTexts = {"サンデー", "テイオー", "A,B", "\"引用\"", " 先頭",
                                         "",         "SS",       "120", "早熟",     "ブライアン"};

/// Every cell of a table's rows 1..count, row by row, as texts.
template <typename Grid>
std::vector<std::vector<std::string>> Rows(const Grid& table, int count) {
  std::vector<std::vector<std::string>> rows;
  for (int r = 1; r <= count; ++r) {
    rows.emplace_back(table[r].begin(), table[r].end());
  }
  return rows;
}

struct MemoFixture {
  MemoFixture() {
    store.Directory = test::MakeTempDir();
    freshDir = test::MakeTempDir();
    for (int i = 0; i < 12; ++i) {
      std::string n = std::to_string(i);
      AppendHorse(store, kStallionKind, HorseCells({"種" + n, "系" + n, "父" + n}), i < 8);
      AppendHorse(store, kMareKind, HorseCells({"繁" + n, "系" + n, "父" + n}), i < 8);
      AppendSource(store, "源" + n, i % 3 == 0 ? "" : "効" + n, "", i < 8);
    }
    store.StallionSortKey = 101;
    store.MareSortKey = 101;
  }
  ~MemoFixture() {
    std::filesystem::remove_all(store.Directory);
    std::filesystem::remove_all(freshDir);
  }

  /// Saves table `kind` of the store and of a copy of it that keeps nothing from earlier saves,
  /// and checks that both wrote the same bytes and left the same rows.
  void SaveBoth(int kind, int keepOrder, const std::string& step) {
    Store fresh = store;
    fresh.Directory = freshDir;
    fresh.OverlaysOnDisk.clear();
    ASSERT_TRUE(SaveOverlay(store, kind, keepOrder)) << step;
    ASSERT_TRUE(SaveOverlay(fresh, kind, keepOrder)) << step;
    const char* file = kind == kStallionKind ? kStallionOverlayFile
                       : kind == kMareKind   ? kMareOverlayFile
                                             : kSourceOverlayFile;
    ASSERT_EQ(ReadBytes(store.Directory / file), ReadBytes(freshDir / file)) << step;
    if (kind == kSourceKind) {
      ASSERT_EQ(Rows(store.InbreedSourceTable, store.SourceCount),
                Rows(fresh.InbreedSourceTable, fresh.SourceCount))
          << step;
    } else {
      HorseTableRef a = HorseTableOf(store, kind);
      HorseTableRef b = HorseTableOf(fresh, kind);
      ASSERT_EQ(Rows(a.table, a.count), Rows(b.table, b.count)) << step;
    }
  }

  Store store;
  std::filesystem::path freshDir;
};

TEST(OverlaySaveMemoTest, EverySaveAfterAnyChangeWritesWhatAFreshSaveWrites) {
  MemoFixture f;
  std::mt19937 random(20261220);
  auto pick = [&random](int n) { return static_cast<int>(random() % static_cast<unsigned>(n)); };
  const int sortCodes[] = {0, 101, 102, 103, 201, 204, 301, 309, 311, 312};
  for (int step = 0; step < 600; ++step) {
    const int kind = 1 + pick(3);
    std::string what;
    if (kind == kSourceKind) {
      Store& s = f.store;
      int row = 1 + pick(s.SourceCount);
      switch (pick(6)) {
        case 0:
          what = "new effects";
          UpdateSourceEffects(s, row, kTexts[pick(10)], kTexts[pick(10)]);
          break;
        case 1:
          what = "added source";
          if (s.SourceCount < 40) {
            AddSourceRow(s, kTexts[pick(10)] + "源", kTexts[pick(10)], "");
          }
          break;
        case 2:
          what = "renamed, names may repeat";
          s.InbreedSourceTable[row][col::SourceName] = kTexts[pick(3)];
          break;
        case 3:
          what = "two rows swapped";
          std::swap(s.InbreedSourceTable[row], s.InbreedSourceTable[1 + pick(s.SourceCount)]);
          break;
        case 4:
          what = "status cleared";
          s.InbreedSourceTable[row][col::SourceRowStatus] = pick(2) == 0 ? "" : "U";
          break;
        default:
          what = "nothing";
          break;
      }
    } else {
      HorseTableRef t = HorseTableOf(f.store, kind);
      int row = 1 + pick(t.count);
      switch (pick(10)) {
        case 0:
        case 1:
          what = "one cell changed";
          t.table[row][1 + pick(t.fields)] = kTexts[pick(10)];
          t.table[row][col::RowStatus] = "U";
          break;
        case 2:
          what = "row back to its master row";
          if (int m = static_cast<int>(LeadingNumber(t.table[row][col::RowNumber]));
              m >= 1 && m <= t.masterCount) {
            for (int c = 1; c <= t.fields; ++c) {
              t.table[row][c] = t.masterCopy[m][c];
            }
          }
          break;
        case 3:
          what = "horse added";
          if (t.count < 40) {
            AddHorse(f.store, static_cast<TableKind>(kind), kTexts[pick(10)] + "馬", {},
                     HorseEntry{});
          }
          break;
        case 4:
          what = "horse removed";
          if (t.count > 3) {
            RemoveHorse(f.store, static_cast<TableKind>(kind), row);
          }
          break;
        case 5:
          what = "table sorted";
          OrderHorseTable(f.store, kind, sortCodes[2 + pick(8)]);
          break;
        case 6:
          what = "sort code in force changed";
          t.sortKey = sortCodes[pick(10)];
          break;
        case 7:
          what = "two rows swapped";
          std::swap(t.table[row], t.table[1 + pick(t.count)]);
          break;
        case 8:
          what = "row number repeated or odd";
          t.table[row][col::RowNumber] =
              pick(2) == 0 ? t.table[1 + pick(t.count)][col::RowNumber].str() : "12";
          break;
        default:
          what = "status cleared";
          t.table[row][col::RowStatus] = "";
          break;
      }
    }
    f.SaveBoth(kind, pick(8) == 0 ? 1 : 0, "step " + std::to_string(step) + ": " + what);
    if (::testing::Test::HasFatalFailure()) {
      return;
    }
  }
}

TEST(OverlaySaveMemoTest, SaveRightAfterAnotherWritesTheSameAndLeavesTheRows) {
  MemoFixture f;
  OrderHorseTable(f.store, kStallionKind, 102);
  f.store.StallionTable[2][col::Price] = "120";
  f.store.StallionTable[2][col::RowStatus] = "U";
  for (int keepOrder : {0, 0, 1, 0}) {
    f.SaveBoth(kStallionKind, keepOrder, "keep order " + std::to_string(keepOrder));
    f.SaveBoth(kSourceKind, keepOrder, "sources, keep order " + std::to_string(keepOrder));
  }
}

TEST(OverlaySaveMemoTest, RowsAddedAtTheEndGoWhereAFreshSavePutsThem) {
  // Saves after rows were added at the end take them into the order they keep: each added row
  // goes among the sorted ones (before, between and after names alike, several at once), and
  // its rank after the others.
  struct Case {
    int sortCode;
    std::vector<std::string> added;
  };
  const Case cases[] = {
      {101, {"新馬"}},
      {102, {"種5"}},                      // a name alike: after it, by rank
      {102, {"あ", "種3x", "ん", "種0"}},  // first, between, last, alike
      {103, {"馬", "馬"}},                 // lines alike among themselves
      {201, {"馬"}},
  };
  for (const Case& c : cases) {
    MemoFixture f;
    OrderHorseTable(f.store, kStallionKind, c.sortCode);
    f.SaveBoth(kStallionKind, 0, "before");
    for (int round = 0; round < 2; ++round) {
      for (const std::string& name : c.added) {
        std::array<std::string, 16> pedigree;
        pedigree[1] = name;
        AddHorse(f.store, kStallionKind, name + std::to_string(round), pedigree, HorseEntry{});
      }
      f.SaveBoth(kStallionKind, 0, "sort " + std::to_string(c.sortCode));
      f.SaveBoth(kStallionKind, 0, "saved again");
    }
  }
  // Sources: names that stood strictly rising, new ones before, between, after and alike.
  for (const std::vector<std::string>& added :
       std::vector<std::vector<std::string>>{{"源5x"}, {"あ", "ん"}, {"源3"}, {"源7", "源7"}}) {
    MemoFixture f;
    f.SaveBoth(kSourceKind, 0, "before");
    for (const std::string& name : added) {
      AddSourceRow(f.store, name, "効", "");
    }
    f.SaveBoth(kSourceKind, 0, "sources added: " + added.front());
    AddSourceRow(f.store, "源9x", "効", "");
    f.SaveBoth(kSourceKind, 0, "one more: " + added.front());
  }
}

}  // namespace
}  // namespace stablora
