#include "store/names.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stablora {
namespace {

TEST(BareNameTest, DropsOneLeadingMark) {
  EXPECT_EQ(BareName("*ﾊﾔﾃ"), "ﾊﾔﾃ");
  EXPECT_EQ(BareName("+ﾊﾔﾃ"), "ﾊﾔﾃ");
  EXPECT_EQ(BareName("*+ﾊﾔﾃ"), "+ﾊﾔﾃ");
  EXPECT_EQ(BareName(" *ﾊﾔﾃ"), " *ﾊﾔﾃ");
  EXPECT_EQ(BareName("*"), "");
  EXPECT_EQ(BareName(""), "");
  EXPECT_EQ(BareName("ﾊﾔﾃ*"), "ﾊﾔﾃ*");
}

TEST(IsStorableNameTest, RefusesWhatWouldSplitARecordOrNotReadBack) {
  struct Case {
    const char* name;
    bool storable;
  };
  const Case cases[] = {
      {"ﾃｽﾄ", true},      {"*ﾃｽﾄ ﾎｰｽ", true},  // marks and blanks are the callers' business
      {"テスト馬", true}, {"ＳＰ", true},     {"", true},
      {"ﾃ,ｽﾄ", false},                                             // a comma splits the record
      {"ﾃ\"ｽﾄ", false},                                            // so may a double quote
      {"ﾃ\tｽﾄ", false},                                            // control characters
      {"ﾃ\rｽﾄ", false},   {"ﾃ\x1fｽﾄ", false}, {"ﾃ\x7fｽﾄ", false},  // DEL
      {"\x7f", false},    {"ﾃ🐴ｽﾄ", false},                         // no Shift-JIS form
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsStorableName(c.name), c.storable) << '"' << c.name << '"';
  }
}

TEST(TypedInputTest, BlankTextOfEitherWidthCountsAsEmpty) {
  for (const char* text : {"", " ", "\t", "　", " 　 ", "　　"}) {
    EXPECT_TRUE(IsBlankInput(text)) << text;
  }
  for (const char* text : {"ﾊﾔﾃ", "　ﾊ", "*", "・", "０"}) {
    EXPECT_FALSE(IsBlankInput(text)) << text;
  }
}

TEST(TypedInputTest, PriceIsReadFromHalfOrFullWidthDigits) {
  struct Case {
    const char* typed;
    bool read;
    const char* price;  // what is stored; "kept" when refused
  };
  const Case cases[] = {
      {"300", true, "300"},    {"３００", true, "300"},  {"　３００ ", true, "300"},
      {"３0０", true, "300"},  {"12.50", true, "12.5"},  {"０．５", true, "0.5"},
      {"300万", true, "300"},  {"007", true, "7"},       {"", true, "0"},
      {"　", true, "0"},       {"約300", false, "kept"}, {"-5", false, "kept"},
      {"－５", false, "kept"}, {".5", false, "kept"},    {"ＡＢＣ", false, "kept"},
      {"+300", false, "kept"}, {"三百", false, "kept"},
  };
  for (const Case& c : cases) {
    std::string price = "kept";
    EXPECT_EQ(ReadTypedPrice(c.typed, price), c.read) << c.typed;
    EXPECT_EQ(price, c.price) << c.typed;
  }
}

// A byte that was not Shift-JIS in a data file reads as a code point of its own; a person cannot
// type one, and a name holding one is refused like any character without a Shift-JIS form.
TEST(IsStorableNameTest, ByteEscapesAreRefused) {
  EXPECT_FALSE(IsStorableName("ﾊﾔﾃ\uF782"));
  EXPECT_FALSE(IsStorableName("\uF780"));
  EXPECT_FALSE(IsStorableName("ﾊ\uF7FFﾔﾃ"));
  EXPECT_TRUE(IsStorableName("ﾊﾔﾃ"));
  EXPECT_TRUE(IsStorableName("\uE000"));  // a user-defined character of CP932
}

TEST(PassesOriginFilterTest, FilterCodes) {
  struct Case {
    int filter;
    std::string name;
    bool passes;
  };
  const Case cases[] = {{101, "*A", true},  {101, "+A", true},  {0, "*A", true},
                        {105, "+A", true},  {102, "A", true},   {102, "", true},
                        {102, "*A", false}, {102, "+A", false}, {103, "+A", true},
                        {103, "*A", false}, {103, "A", false},  {104, "*A", true},
                        {104, "+A", false}, {104, "", false}};
  for (const Case& c : cases) {
    EXPECT_EQ(PassesOriginFilter(c.filter, c.name), c.passes) << c.filter << " " << c.name;
  }
}

/// A horse row with a name and pedigree cells by position (1..15).
HorseRow Horse(const std::string& name, std::vector<std::pair<int, std::string>> pedigree = {},
               const std::string& status = "") {
  HorseRow row;
  row[col::HorseName] = name;
  for (const auto& [position, cell] : pedigree) {
    row[position + 2] = cell;
  }
  row[col::RowStatus] = status;
  return row;
}

class NamesTest : public ::testing::Test {
 protected:
  void AddStallion(const HorseRow& row) {
    store.StallionTable.push_back(row);
    ++store.StallionCount;
  }
  void AddMare(const HorseRow& row) {
    store.MareTable.push_back(row);
    ++store.MareCount;
  }
  void AddSource(const std::string& name) {
    SourceRow row;
    row[col::SourceName] = name;
    store.InbreedSourceTable.push_back(row);
    ++store.SourceCount;
  }
  Store store;
};

TEST_F(NamesTest, IsNameInUseRanksSourceMareStallion) {
  AddStallion(Horse("ﾀﾞｲﾁ", {{1, "ﾊﾔﾃ"}, {3, "*ｱｵ"}}));
  AddStallion(Horse("+ｷﾝｸﾞ"));
  AddMare(Horse("ﾐﾄﾞﾘ", {{1, "ｺﾞｳ"}}));
  AddSource("ﾀﾞｲﾁ");
  struct Case {
    std::string name;
    int inUse;
  };
  const Case cases[] = {
      {"ﾀﾞｲﾁ", 3},              // a source name, although also a stallion's
      {"ﾊﾔﾃ", 1},               // sire of a stallion
      {"ｺﾞｳ", 2},               // sire of a mare
      {"ﾐﾄﾞﾘ", 2},              // a mare
      {"ｷﾝｸﾞ", 1},              // a user stallion, compared without its mark
      {"*ｷﾝｸﾞ", 1}, {"ｱｵ", 0},  // stands only in its marked form in a pedigree
      {"*ｱｵ", 0},               // the name is compared without its mark
      {"ﾊﾔﾃ ", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsNameInUse(store, c.name), c.inUse) << c.name;
  }
  EXPECT_GT(IsNameInUse(store, ""), 0);  // any empty ancestor cell
}

TEST_F(NamesTest, IsNameInUseOfEmptyNameWithFullPedigrees) {
  std::vector<std::pair<int, std::string>> full;
  for (int p = 1; p <= 15; ++p) {
    full.emplace_back(p, "X" + std::to_string(p));
  }
  AddStallion(Horse("A", full));
  EXPECT_EQ(IsNameInUse(store, ""), 0);
  EXPECT_EQ(IsNameInUse(store, "X15"), 1);
}

TEST_F(NamesTest, PropagateMarkRewritesUserRowsOnly) {
  AddStallion(Horse("+ﾊﾔﾃ", {{1, "ﾀﾞｲﾁ"}}, "A"));                 // 1: its own name
  AddStallion(Horse("*ｷﾝｸﾞ", {{1, "+ﾊﾔﾃ"}, {15, "+ﾊﾔﾃ"}}, "A"));  // 2
  AddStallion(Horse("ﾀﾞｲﾁ", {{1, "+ﾊﾔﾃ"}}));                      // 3: a system horse
  AddStallion(Horse("*ｱｵ", {{1, "ﾊﾔﾃ"}, {2, "*ﾊﾔﾃ"}}));           // 4: unmarked, same mark
  AddMare(Horse("+ﾊﾔﾃ", {{3, "+ﾊﾔﾃ"}}, "A"));                     // a mare's own name stays
  store.StallionTable[2][col::LineName] = "+ﾊﾔﾃ";                 // not a position

  PropagateMark(store, "*ﾊﾔﾃ");

  const HorseGrid& s = store.StallionTable;
  EXPECT_EQ(s[1][col::HorseName], "*ﾊﾔﾃ");
  EXPECT_EQ(s[1][col::RowStatus], "U");
  EXPECT_EQ(s[2][col::Pedigree1], "*ﾊﾔﾃ");
  EXPECT_EQ(s[2][col::Pedigree15], "*ﾊﾔﾃ");
  EXPECT_EQ(s[2][col::LineName], "+ﾊﾔﾃ");
  EXPECT_EQ(s[2][col::RowStatus], "U");
  EXPECT_EQ(s[3][col::Pedigree1], "+ﾊﾔﾃ");
  EXPECT_EQ(s[3][col::RowStatus], "");
  EXPECT_EQ(s[4][col::Pedigree1], "ﾊﾔﾃ");
  EXPECT_EQ(s[4][col::RowStatus], "");  // nothing to change
  EXPECT_EQ(store.MareTable[1][col::HorseName], "+ﾊﾔﾃ");
  EXPECT_EQ(store.MareTable[1][col::Pedigree3], "*ﾊﾔﾃ");
  EXPECT_EQ(store.MareTable[1][col::RowStatus], "U");
}

TEST_F(NamesTest, FindLineOfSireComparesWithLeadingStar) {
  store.LineList = {"", "*ﾀﾞｲﾁ", "ﾊﾔﾃ", "*ﾊﾔﾃ", "*ｱｵ"};
  store.LineCount = 4;
  EXPECT_EQ(FindLineOfSire(store, "ﾀﾞｲﾁ"), 1);
  EXPECT_EQ(FindLineOfSire(store, "*ﾀﾞｲﾁ"), 1);
  EXPECT_EQ(FindLineOfSire(store, "ﾊﾔﾃ"), 3);
  EXPECT_EQ(FindLineOfSire(store, "+ﾊﾔﾃ"), 0);
  EXPECT_EQ(FindLineOfSire(store, "ｷﾝｸﾞ"), 0);
  store.LineCount = 3;
  EXPECT_EQ(FindLineOfSire(store, "ｱｵ"), 0);
}

}  // namespace
}  // namespace stablora
