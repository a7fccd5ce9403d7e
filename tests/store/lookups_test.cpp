#include "store/lookups.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stablora {
namespace {

/// A store whose stallion and mare tables hold rows named in order, each with the given sire
/// (position 1) and dam's sire (position 3), and a source table of the given names.
Store MakeStore(const std::vector<std::vector<std::string>>& horses,
                const std::vector<std::string>& sources) {
  Store store;
  for (HorseGrid* table : {&store.StallionTable, &store.MareTable}) {
    for (const auto& horse : horses) {
      HorseRow row;
      row[col::HorseName] = horse[0];
      row[col::Pedigree1] = horse.size() > 1 ? horse[1] : "";
      row[col::Pedigree3] = horse.size() > 2 ? horse[2] : "";
      table->push_back(row);
    }
  }
  store.StallionCount = store.MareCount = static_cast<int>(horses.size());
  for (const std::string& name : sources) {
    SourceRow row;
    row[col::SourceName] = name;
    store.InbreedSourceTable.push_back(row);
  }
  store.SourceCount = static_cast<int>(sources.size());
  return store;
}

TEST(LookupTest, MarkIsIgnoredOnBothSides) {
  Store store = MakeStore({{"ﾊﾔﾃ"}, {"+ﾀﾞｲﾁ"}, {"*ﾀﾞｲﾁ"}, {"ﾀﾞｲﾁ"}}, {"*ﾊﾔﾃ", "ﾀﾞｲﾁ"});
  struct Case {
    std::string name;
    int row;
  };
  const Case cases[] = {{"ﾊﾔﾃ", 1},   {"*ﾊﾔﾃ", 1},  {"+ﾊﾔﾃ", 1}, {"ﾀﾞｲﾁ", 2}, {"*ﾀﾞｲﾁ", 2},
                        {"ﾀﾞｲﾁ ", 0}, {"ﾊﾔﾃ系", 0}, {"ﾊﾅﾃ", 0},  {"**ﾊﾔﾃ", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindStallion(store, c.name, 0), c.row) << c.name;
    EXPECT_EQ(FindMare(store, c.name, 0), c.row) << c.name;
  }
  EXPECT_EQ(FindSource(store, "ﾊﾔﾃ"), 1);
  EXPECT_EQ(FindSource(store, "+ﾀﾞｲﾁ"), 2);
  EXPECT_EQ(FindSource(store, "ｱｵ"), 0);
}

TEST(LookupTest, PositionSelectsThePedigreeColumn) {
  Store store = MakeStore({{"A", "", "Z"}, {"B", "ﾊﾔﾃ", "ﾀﾞｲﾁ"}, {"C", "*ﾊﾔﾃ", ""}}, {});
  EXPECT_EQ(FindStallion(store, "ﾊﾔﾃ", 1), 2);
  EXPECT_EQ(FindMare(store, "+ﾀﾞｲﾁ", 3), 2);
  EXPECT_EQ(FindStallion(store, "ﾊﾔﾃ", 3), 0);
  // An empty name finds the first unfilled cell; a lone mark is stripped to the empty name.
  EXPECT_EQ(FindStallion(store, "", 1), 1);
  EXPECT_EQ(FindStallion(store, "*", 3), 3);
  EXPECT_EQ(FindStallion(store, "A", 16), 0);
}

TEST(LookupTest, OnlyRowsUpToTheCountAreSearched) {
  Store store = MakeStore({{"A"}, {"B"}}, {"S"});
  store.StallionCount = 1;
  store.MareCount = 0;
  store.SourceCount = 0;
  EXPECT_EQ(FindStallion(store, "B", 0), 0);
  EXPECT_EQ(FindMare(store, "A", 0), 0);
  EXPECT_EQ(FindSource(store, "S"), 0);
}

// Many names at once, some alike but for their mark, some repeated, some on no row or only past
// the count: each gets the row FindSource gives it alone.
TEST(LookupTest, SourcesOfManyNamesAtOnceAreThoseFoundOneByOne) {
  std::vector<std::string> sources;
  for (int i = 0; i < 40; ++i) {
    sources.push_back((i % 3 == 0   ? "*"
                       : i % 3 == 1 ? "+"
                                    : "") +
                      std::string("ﾐﾅﾓﾄ") + std::to_string(i % 25));
  }
  Store store = MakeStore({}, sources);
  store.SourceCount = 35;
  std::vector<std::string> texts;
  for (int i = 0; i < 60; ++i) {
    texts.push_back((i % 2 == 0 ? "" : "*") + std::string("ﾐﾅﾓﾄ") + std::to_string(i % 45));
  }
  texts.push_back("");
  texts.push_back("ﾐﾅﾓﾄ");
  std::vector<std::string_view> names(texts.begin(), texts.end());
  std::vector<int> rows(names.size(), -1);
  FindSources(store, names, rows);
  for (std::size_t i = 0; i < names.size(); ++i) {
    EXPECT_EQ(rows[i], FindSource(store, names[i])) << names[i];
  }
}

TEST(LookupTest, TypedPrefixCompletesOnTheHalfWidthFormWithoutMark) {
  struct Case {
    const char* name;
    const char* typed;
    bool completes;
  };
  const Case cases[] = {
      {"ﾛｯｿﾉｸﾀﾝ", "ﾛｯｿ", true},
      {"ﾛｯｿﾉｸﾀﾝ", "ロッソ", true},
      {"ﾛｯｿﾉｸﾀﾝ", "*ﾛｯｿ", true},
      {"*ﾛｯｿﾉｸﾀﾝ", "ﾛｯｿ", true},
      {"+ﾛｯｿﾉｸﾀﾝ", "＊ロッソ", true},
      {"ﾀﾞｲﾁﾉｵｳ", "ダイチ", true},
      {"ﾀﾞｲﾁﾉｵｳ", "ﾀ", true},
      {"ﾛｯｿﾉｸﾀﾝ", "ﾛｯｿﾉｸﾀﾝ", true},
      {"ﾛｯｿﾉｸﾀﾝ", "ﾛｯｿﾉｸﾀﾝﾆ", false},
      {"ﾛｯｿﾉｸﾀﾝ", "ｯｿ", false},
      {"ﾛｯｿﾉｸﾀﾝ", "", false},
      {"ﾛｯｿﾉｸﾀﾝ", "*", false},
      {"ABC", "ＡＢ", true},
      {"ﾛｯｿﾉｸﾀﾝ", "ろっそ", false},
      // Names stored in full width complete from half-width typing as well.
      {"ＡＢＣ", "AB", true},
      {"*ロッソ", "ﾛｯｿ", true},
      {"ＡＢＣ", "ＡＢ", true},
      {"ＡＢＣ", "AC", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(NameCompletes(c.name, c.typed), c.completes) << c.name << " / " << c.typed;
  }
}

TEST(LookupTest, TypedNameIsTriedExactlyThenInItsHalfWidthForm) {
  Store store = MakeStore({{"ﾊﾔﾃ"}, {"*ﾛｯｿ"}, {"ＡＢ"}, {"AB"}}, {});
  struct Case {
    const char* name;
    int row;
  };
  // "ＡＢ" is stored as written, so it is found before its half-width form "AB".
  const Case cases[] = {{"ﾊﾔﾃ", 1},  {"ハヤテ", 1}, {"ロッソ", 2}, {"+ロッソ", 2},
                        {"ＡＢ", 3}, {"AB", 4},     {"ハヤ", 0},   {"はやて", 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(FindHorseByTypedName(store, true, c.name), c.row) << c.name;
    EXPECT_EQ(FindHorseByTypedName(store, false, c.name), c.row) << c.name;
  }
}

}  // namespace
}  // namespace stablora
