#include "store/take_over_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "store/lookups.h"
#include "store/names.h"
#include "store/save_test_support.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

using test::AppendHorse;
using test::AppendSource;
using test::HorseCells;

/// Asks the index and the store's own rules the same questions about every name.
void ExpectSameAnswers(const Store& store, const TakeOverIndex& index,
                       const std::vector<std::string>& names) {
  for (const std::string& name : names) {
    SCOPED_TRACE("name \"" + name + "\"");
    EXPECT_EQ(index.FirstRow(kStallionKind, name), FindStallion(store, name, 0));
    EXPECT_EQ(index.FirstRow(kMareKind, name), FindMare(store, name, 0));
    EXPECT_EQ(index.FirstRow(kSourceKind, name), FindSource(store, name));
    EXPECT_EQ(index.IsNameInUse(name), IsNameInUse(store, name) > 0);
    EXPECT_EQ(index.HasLineOfSire(name), FindLineOfSire(store, name) != 0);
  }
}

// The take-over's index answers what the store's lookups answer, on random tables whose names
// stand anywhere (every pedigree box, a source row, a line), marked or not, and after rows change
// under it as the take-over changes them.
TEST(TakeOverIndexTest, AgreesWithTheStoresRulesOnRandomTables) {
  const std::vector<std::string> names{"A",  "*A", "+A", "B",  "*B", "B ", "C",
                                       "+C", "D",  "ｱ",  "ア", "*ｱ", "E"};
  std::mt19937 random(20270104);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  for (int round = 0; round < 40; ++round) {
    SCOPED_TRACE(round);
    Store store;
    const int density = 1 + static_cast<int>(random() % 7);  // of 8: sparse to full pedigrees
    auto horse = [&] {
      HorseRow row = HorseCells({pick(names), "*" + pick(names)});
      for (int p = 1; p <= 15; ++p) {
        row[ColumnOfPosition(p)] = static_cast<int>(random() % 8) < density ? pick(names) : "";
      }
      return row;
    };
    const int horses = static_cast<int>(random() % 6);
    for (int i = 0; i < horses; ++i) {
      AppendHorse(store, kStallionKind, horse(), random() % 2 == 0);
      AppendHorse(store, kMareKind, horse(), random() % 2 == 0);
    }
    for (int i = static_cast<int>(random() % 4); i > 0; --i) {
      AppendSource(store, pick(names), "スピード", "", random() % 2 == 0);
    }
    for (int i = static_cast<int>(random() % 4); i > 0; --i) {
      ++store.LineCount;
      EnsureEntry(store.LineList, store.LineCount);
      store.LineList[store.LineCount] = (random() % 3 == 0 ? "" : "*") + pick(names);
    }
    TakeOverIndex index(store);
    ExpectSameAnswers(store, index, names);
    // A row changes as the take-over changes one: its uses forgotten, its cells replaced by a
    // record of its name (the mark may differ), the new uses counted.
    if (store.StallionCount > 0) {
      HorseRow& row = store.StallionTable[1 + random() % store.StallionCount];
      index.CountUses(row, -1);
      const std::string bare(BareName(row[col::HorseName]));
      row = horse();
      row[col::HorseName] = (random() % 2 == 0 ? "*" : "") + bare;
      index.CountUses(row, 1);
      ExpectSameAnswers(store, index, names);
    }
  }
}

}  // namespace
}  // namespace stablora
