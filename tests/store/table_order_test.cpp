#include "store/table_order.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "store/overlay_save.h"
#include "store/save_test_support.h"
#include "support/fixture_files.h"
#include "text/kwxcom00.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::HorseNames;

struct KeyCase {
  int sortCode;
  int column;
  std::string cell;
  std::string key;
};

TEST(TableOrderTest, PrimaryKeysOfEverySortCode) {
  const std::string pad(19, ' ');
  const std::vector<KeyCase> cases = {
      {101, col::RowNumber, "0007", "0007"},
      {102, col::HorseName, "*アイ", "*アイ" + std::string(14, ' ')},
      // Cut at byte 19: the half of the tenth full-width character becomes a blank.
      {102, col::HorseName, "アイウエオカキクケコ", "アイウエオカキクケ "},
      {102, col::HorseName, " 名", " 名" + std::string(16, ' ')},
      {103, col::LineName, "", pad},
      {201, col::SpValue, "50", "950"},
      {202, col::StValue, "999", "001"},
      {203, col::TurfValue, "0", "000"},
      {204, col::DirtValue, "", "000"},
      {201, col::SpValue, "1000", "000"},
      {201, col::SpValue, "-5", "005"},
      {301, col::GradeSpeed, "SS", "1"},
      {302, col::GradeStamina, "S", "2"},
      {305, col::GradePower, "A", "3"},
      {307, col::GradeTurf, "E", "7"},
      {309, col::GradeHealth, "?", "8"},
      {310, col::GradeHeredity, "", "8.5"},
      {301, col::GradeSpeed, "Ｓ", "8.5"},
      {301, col::GradeSpeed, "s", "8.5"},
      {311, col::Growth, "超早", "1"},
      {311, col::Growth, " 普通 ", "5"},
      {311, col::Growth, "不明", "9"},
      {311, col::Growth, "", "0.75"},
      {312, col::Distance, "中", "3"},
      {312, col::Distance, "不明", "6"},
      {312, col::Distance, "マイル", "0.75"},
  };
  for (const KeyCase& c : cases) {
    HorseRow row{};
    row[c.column] = c.cell;
    EXPECT_EQ(PrimarySortKey(row, c.sortCode), c.key) << c.sortCode << " \"" << c.cell << "\"";
    // The key is that one column's: a save checks only it to know the order still stands.
    EXPECT_EQ(PrimaryKeyColumn(kStallionKind, c.sortCode), c.column) << c.sortCode;
  }
  for (int notACode : {0, 100, 104, 205, 313}) {
    EXPECT_EQ(PrimaryKeyColumn(kStallionKind, notACode), 0) << notACode;
  }
  EXPECT_EQ(PrimaryKeyColumn(kMareKind, 309), col::GradeHealth);
  EXPECT_EQ(PrimaryKeyColumn(kMareKind, 310), 0);  // mares have no 遺伝
}

/// A stallion table whose rows carry one cell each in `column`, named R1, R2, ... in load order.
Store TableWith(int kind, int column, const std::vector<std::string>& cells) {
  Store store;
  for (std::size_t i = 0; i < cells.size(); ++i) {
    HorseRow row{};
    row[col::HorseName] = "R" + std::to_string(i + 1);
    row[column] = cells[i];
    AppendHorse(store, kind, row, true);
  }
  HorseTableOf(store, kind).sortKey = 101;
  return store;
}

struct OrderCase {
  const char* what;
  int kind;
  int sortCode;
  int column;
  std::vector<std::string> cells;
  std::vector<std::string> order;  // names after the sort
};

TEST(TableOrderTest, SortOrdersOfTheMenus) {
  const std::vector<OrderCase> cases = {
      {"SP value 0 and empty first, then high to low",
       kStallionKind,
       201,
       col::SpValue,
       {"50", "0", "90", "", "1"},
       {"R2", "R4", "R3", "R1", "R5"}},
      {"grades SS..E, anything else, then ?",
       kStallionKind,
       301,
       col::GradeSpeed,
       {"?", "", "E", "SS", "B", "Ｓ", "S"},
       {"R4", "R7", "R5", "R3", "R2", "R6", "R1"}},
      {"mares sort grades the same way",
       kMareKind,
       309,
       col::GradeHealth,
       {"?", "C", "", "SS"},
       {"R4", "R2", "R3", "R1"}},
      {"growth with the empty cell first",
       kStallionKind,
       311,
       col::Growth,
       {"晩成", "", "超早", "不明", "早熟"},
       {"R2", "R3", "R5", "R1", "R4"}},
      {"distance with the unknown code first",
       kStallionKind,
       312,
       col::Distance,
       {"長", "短", "?", "短中"},
       {"R3", "R2", "R4", "R1"}},
  };
  for (const OrderCase& c : cases) {
    Store store = TableWith(c.kind, c.column, c.cells);
    EXPECT_TRUE(OrderHorseTable(store, c.kind, c.sortCode)) << c.what;
    EXPECT_EQ(HorseNames(store, c.kind), c.order) << c.what;
    EXPECT_EQ(HorseTableOf(store, c.kind).sortKey, c.sortCode) << c.what;
  }
}

TEST(TableOrderTest, NameOrderPutsOwnBredThenOtherBreedersThenSystemHorses) {
  Store store = TableWith(kStallionKind, col::LineName, {"", "", "", ""});
  const std::vector<std::string> names = {"サンデー", "+ブライアン", "ｱﾙﾌｧ", "*テイオー"};
  for (int r = 1; r <= 4; ++r) {
    store.StallionTable[r][col::HorseName] = names[r - 1];
  }
  OrderHorseTable(store, kStallionKind, 102);
  EXPECT_EQ(HorseNames(store, kStallionKind),
            (std::vector<std::string>{"*テイオー", "+ブライアン", "サンデー", "ｱﾙﾌｧ"}));
  // The keys are computed aside: column 0 stays empty.
  EXPECT_TRUE(store.StallionTable[1][col::SortKey].empty());
}

TEST(TableOrderTest, RowsWithEqualKeysKeepTheirOrderThroughSorts) {
  Store store = TableWith(kStallionKind, col::LineName, {"B系", "A系", "B系", "A系", "B系", "A系"});
  const std::vector<std::string> grades = {"S", "A", "S", "SS", "A", "S"};
  for (int r = 1; r <= 6; ++r) {
    store.StallionTable[r][col::GradeSpeed] = grades[r - 1];
  }
  OrderHorseTable(store, kStallionKind, 103);
  EXPECT_EQ(HorseNames(store, kStallionKind),
            (std::vector<std::string>{"R2", "R4", "R6", "R1", "R3", "R5"}));
  // By grade, then by line again: within each line the grade order stays.
  OrderHorseTable(store, kStallionKind, 301);
  EXPECT_EQ(HorseNames(store, kStallionKind),
            (std::vector<std::string>{"R4", "R6", "R1", "R3", "R2", "R5"}));
  OrderHorseTable(store, kStallionKind, 103);
  EXPECT_EQ(HorseNames(store, kStallionKind),
            (std::vector<std::string>{"R4", "R6", "R2", "R1", "R3", "R5"}));
  OrderHorseTable(store, kStallionKind, 101);
  EXPECT_EQ(HorseNames(store, kStallionKind),
            (std::vector<std::string>{"R1", "R2", "R3", "R4", "R5", "R6"}));
}

TEST(TableOrderTest, CodeInForceDoesNotReorder) {
  Store store = TableWith(kStallionKind, col::GradeSpeed, {"E", "SS"});
  store.StallionSortKey = 301;
  EXPECT_FALSE(OrderHorseTable(store, kStallionKind, 301));
  EXPECT_EQ(HorseNames(store, kStallionKind), (std::vector<std::string>{"R1", "R2"}));
  // A code newly chosen does reorder the same rows.
  store.StallionSortKey = 101;
  EXPECT_TRUE(OrderHorseTable(store, kStallionKind, 301));
  EXPECT_EQ(HorseNames(store, kStallionKind), (std::vector<std::string>{"R2", "R1"}));
}

// Value keys of different lengths ("1", "10", "100", ...), where a shorter key meets the position
// text of the other: for every order the rows may stand in, the order given (the rows left in
// place where they already stand in it) is that of the joined key texts.
TEST(TableOrderTest, OrderFromEveryStandingIsThatOfTheJoinedKeys) {
  const std::vector<std::vector<std::string>> tables = {
      {"1999", "1990", "1900", "1500", "1001"},  // keys rising row by row
      {"1990", "1900", "1999", "2000", "1001"},
  };
  for (const std::vector<std::string>& values : tables) {
    Store store = TableWith(kStallionKind, col::SpValue, values);
    const HorseGrid& table = store.StallionTable;
    std::vector<int> rows = RowsInPlace(5);
    do {
      std::vector<std::pair<std::string, int>> keys;
      for (int p = 1; p <= 5; ++p) {
        keys.emplace_back(PrimarySortKey(table[rows[p]], 201) + "000" + std::to_string(p), p);
      }
      std::sort(keys.begin(), keys.end());
      std::vector<int> expected = {0};
      for (const auto& key : keys) {
        expected.push_back(rows[key.second]);
      }
      EXPECT_EQ(SortedRowOrder(table, kStallionKind, 201, rows), expected) << values[0];
    } while (std::next_permutation(rows.begin() + 1, rows.end()));
  }
}

// Every sort code on columns whose cells repeat, differ only in trailing blanks or a cut
// character, and begin one another (row numbers of other widths): the order is that of the joined
// keys (the primary key, then the position as four digits), from any standing of the rows.
TEST(TableOrderTest, OrderOfEveryCodeIsThatOfTheJoinedKeysWithRepeatsAndPrefixes) {
  const std::vector<std::string> texts = {"ｱｲｳ",
                                          "ｱｲｳ ",
                                          "*ｱｲｳ",
                                          "",
                                          "ﾀﾞｲﾁﾉｵｳﾀﾞｲﾁﾉｵｳﾀﾞｲﾁﾉｵｳ",
                                          "ﾀﾞｲﾁﾉｵｳﾀﾞｲﾁﾉｵｳﾀﾞｲﾁﾉｵｳX",
                                          "あいうえおかきくけこ",
                                          "あいうえおかきくけこさ",
                                          "S",
                                          "SS",
                                          "A",
                                          "?",
                                          "12",
                                          "123",
                                          "0123",
                                          "999",
                                          "早熟",
                                          "晩成",
                                          "1200"};
  std::mt19937 random(2024);
  for (int kind : {kStallionKind, kMareKind}) {
    for (int code : {101, 102, 103, 201, 202, 203, 204, 301, 305, 309, 310, 311, 312}) {
      const int column = PrimaryKeyColumn(kind, code);
      if (column == 0) {
        continue;
      }
      for (int round = 0; round < 20; ++round) {
        const int count = 1 + static_cast<int>(random() % 40);
        std::vector<std::string> cells;
        for (int i = 0; i < count; ++i) {
          cells.push_back(texts[random() % texts.size()]);
        }
        Store store = TableWith(kind, column, cells);
        const HorseGrid& table = HorseTableOf(store, kind).table;
        std::vector<int> rows = RowsInPlace(count);
        std::shuffle(rows.begin() + 1, rows.end(), random);
        std::vector<std::pair<std::string, int>> keys;
        for (int p = 1; p <= count; ++p) {
          std::string position = std::to_string(10000 + p).substr(1);
          keys.emplace_back(PrimarySortKey(table[rows[p]], code) + position, rows[p]);
        }
        std::sort(keys.begin(), keys.end());
        std::vector<int> expected = {0};
        for (const auto& key : keys) {
          expected.push_back(key.second);
        }
        ASSERT_EQ(SortedRowOrder(table, kind, code, rows), expected)
            << "kind " << kind << " code " << code << " round " << round;
      }
    }
  }
}

TEST(TableOrderTest, MareTableRefusesStallionOnlyCodes) {
  for (int code : {310, 311, 312, 100, 205, 0}) {
    Store store = TableWith(kMareKind, col::GradeHeredity, {"E", "SS"});
    EXPECT_FALSE(OrderHorseTable(store, kMareKind, code)) << code;
    EXPECT_EQ(store.MareSortKey, 101) << code;
    EXPECT_EQ(HorseNames(store, kMareKind), (std::vector<std::string>{"R1", "R2"})) << code;
  }
}

}  // namespace
}  // namespace stablora

namespace stablora {
namespace {

/// The order a save used to leave: the whole table sorted to its initial order (by row number)
/// and, from there, sorted again by the code in force, both by SortRows on keys in column 0.
std::vector<std::string> OrderAfterTwoSorts(Store store, int kind, int sortCode) {
  HorseTableRef ref = HorseTableOf(store, kind);
  SortRows(ref.count, col::RowNumber, col::RowNumber, ref.table);
  if (sortCode != 101 && !PrimarySortKey(ref.table[1], sortCode).empty()) {
    for (int r = 1; r <= ref.count; ++r) {
      std::string position = std::to_string(r + 10000).substr(1);
      ref.table[r][col::SortKey] = PrimarySortKey(ref.table[r], sortCode) + position;
    }
    SortRows(ref.count, col::SortKey, col::RowNumber, ref.table);
  }
  return HorseNames(store, kind);
}

// The order by row number found in one pass is the gap-halving sort's, and where numbers repeat
// or are not four digits the sort itself decides.
TEST(TableOrderTest, RowNumberOrderIsTheGapHalvingOrder) {
  const std::vector<std::vector<std::string>> cases = {
      {"0003", "0001", "0002"},
      {"0002", "0009", "0001", "0005"},
      {"0001", "0002", "0001", "0003", "0002"},
      {"12", "0001", "3", "0002", ""},
      {"0010", "001a", "0009"},
      {},
  };
  for (const std::vector<std::string>& numbers : cases) {
    HorseGrid table(numbers.size() + 1);
    for (std::size_t r = 0; r < numbers.size(); ++r) {
      table[r + 1][col::RowNumber] = numbers[r];
      table[r + 1][col::HorseName] = "R" + std::to_string(r + 1);
    }
    std::vector<int> rows = RowsInPlace(static_cast<int>(numbers.size()));
    std::reverse(rows.begin() + 1, rows.end());
    EXPECT_EQ(RowNumberOrder(table, rows, col::RowNumber),
              GapHalvingRowOrder(table, rows, col::RowNumber))
        << ::testing::PrintToString(numbers);
  }
}

// The order after a save is computed, not reached by sorting the table twice: it must be the
// same, for every code, with repeated keys and row numbers that no longer follow the rows.
TEST(TableOrderTest, SaveLeavesTheOrderThatSortingTwiceGave) {
  std::filesystem::path dir = test::MakeTempDir();
  std::mt19937 random(15);
  const std::vector<std::string> grades = {"SS", "S", "A", "B", "C", "E", "?", ""};
  for (int code : {0, 101, 102, 103, 201, 301, 311}) {
    for (int count : {2, 7, 64, 100}) {
      Store store;
      store.Directory = dir;
      for (int r = 1; r <= count; ++r) {
        AppendHorse(store, kStallionKind,
                    test::HorseCells({"+R" + std::to_string(r), "L" + std::to_string(r % 5)}),
                    false);
      }
      std::vector<int> numbers(count);
      std::iota(numbers.begin(), numbers.end(), 1);
      std::shuffle(numbers.begin(), numbers.end(), random);
      for (int r = 1; r <= count; ++r) {
        HorseRow& row = store.StallionTable[r];
        row[col::RowNumber] = std::to_string(10000 + numbers[r - 1]).substr(1);
        row[col::GradeSpeed] = grades[random() % grades.size()];
        row[col::SpValue] = std::to_string(random() % 4);
        row[col::RowStatus] = r % 3 == 0 ? "" : "U";
      }
      if (count % 2 == 0) {
        // Rows removed and added again repeat row numbers: the gap-halving order among them.
        store.StallionTable[count][col::RowNumber] = store.StallionTable[1][col::RowNumber];
      }
      store.StallionSortKey = code;
      std::vector<std::string> expected = OrderAfterTwoSorts(store, kStallionKind, code);
      ASSERT_TRUE(SaveOverlay(store, kStallionKind, 0));
      EXPECT_EQ(HorseNames(store, kStallionKind), expected) << code << " " << count;
      EXPECT_EQ(store.StallionSortKey, code);
      // Saved again with nothing changed, the table stays as it is.
      expected = OrderAfterTwoSorts(store, kStallionKind, code);
      ASSERT_TRUE(SaveOverlay(store, kStallionKind, 0));
      EXPECT_EQ(HorseNames(store, kStallionKind), expected) << code << " " << count;
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stablora

namespace stablora {
namespace {

// The source table after a save is in the name order the gap-halving sort gives from the
// initial order: where names repeat the sort decides among them, and rows added at the end of a
// sorted table are merged in.
TEST(TableOrderTest, SourceSaveLeavesTheNameOrderOfTheInitialOrder) {
  std::filesystem::path dir = test::MakeTempDir();
  std::mt19937 random(7);
  for (int repeats : {0, 1}) {
    for (int count : {1, 2, 9, 64, 200}) {
      Store store;
      store.Directory = dir;
      for (int r = 1; r <= count; ++r) {
        int name = repeats ? static_cast<int>(random() % (count / 2 + 1)) : r * 7 % 101 + r;
        test::AppendSource(store, "S" + std::to_string(name), "E" + std::to_string(r), "", true);
      }
      std::vector<int> numbers(count);
      std::iota(numbers.begin(), numbers.end(), 1);
      std::shuffle(numbers.begin(), numbers.end(), random);
      for (int r = 1; r <= count; ++r) {
        store.InbreedSourceTable[r][col::SourceRowNumber] =
            std::to_string(10000 + numbers[r - 1]).substr(1);
      }
      for (bool sortedFirst : {false, true}) {
        if (sortedFirst && count > 2) {
          // A sorted table with two rows added at its end.
          ASSERT_TRUE(SaveOverlay(store, kSourceKind, 0));
          std::swap(store.InbreedSourceTable[1], store.InbreedSourceTable[count]);
          std::swap(store.InbreedSourceTable[2], store.InbreedSourceTable[count - 1]);
        }
        Store expected = store;
        SortRows(count, col::SourceRowNumber, col::SourceRowNumber, expected.InbreedSourceTable);
        SortRows(count, col::SourceName, col::SourceRowNumber, expected.InbreedSourceTable);
        ASSERT_TRUE(SaveOverlay(store, kSourceKind, 0));
        for (int r = 1; r <= count; ++r) {
          EXPECT_EQ(store.InbreedSourceTable[r][col::Effect1],
                    expected.InbreedSourceTable[r][col::Effect1])
              << repeats << " " << count << " " << sortedFirst << " row " << r;
        }
      }
    }
  }
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stablora
