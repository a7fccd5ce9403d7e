// Cells that the data files hold quoted (a comma), with a double quote, a leading blank or bytes
// that are not Shift-JIS come back exactly at the next start after the person's changes, and
// the horses around them are not lost.
#include <gtest/gtest.h>

#include <array>
#include <map>
#include <string>
#include <vector>

#include "store/lookups.h"
#include "ui/main/main_window_fixture.h"

namespace stablora {
namespace {

using test::Record;

using test::kMareRestEveryGrade;
using test::kStallionRest;

// The stallion masters as the files hold them: "ｺﾝﾏ,ﾉｳﾏ" quoted for its comma, ancestors with a
// comma, a double quote, a leading blank (kept inside quotes) and a byte that is not Shift-JIS
// (U+F782 is written as the lone byte 0x82, U+F7FF as 0xFF).
const std::vector<std::string> kMasterNames = {"ｺﾝﾏ,ﾉｳﾏ", "ﾊﾞｲﾄ\uF7FFｳﾏ", "ｸｫｰﾄ\"ｳﾏ"};
const std::vector<std::string> kUserNames = {"+ﾀｹﾉｵｰ", "*ｺｳﾏ", "*ｼﾛｶﾞﾈ", "+ﾕｷﾐ", "*ﾊﾙｶｾﾞ"};

class KeptCellsTest : public test::MainWindowTest {
 protected:
  void SetUp() override {
    reportStoreMessages = true;
    std::string userStallions;
    for (const std::string& name : kUserNames) {
      userStallions += Record(name, "*ﾉｰｻﾞﾝ", {"\"ｺﾝﾏ,ﾉｳﾏ\"", "ﾁﾁ"}, kStallionRest);
    }
    StartOn(
        {.stallions = Record("\"ｺﾝﾏ,ﾉｳﾏ\"", "*ﾉｰｻﾞﾝ",
                             {"\"ｺﾝﾏ,ﾁﾁ\"", "ｸｫｰﾄ\"ﾁﾁ", "\"  ﾌﾞﾗﾝｸ\"", "ﾊﾞｲﾄ\uF782", "\tﾀﾌﾞ"},
                             kStallionRest) +
                      Record("ﾊﾞｲﾄ\uF7FFｳﾏ", "\"*ｹｲ,ﾄｳ\"", {"ﾁﾁ\uF780", "\" ﾊﾊ\""}, kStallionRest) +
                      Record("ｸｫｰﾄ\"ｳﾏ", "*ﾉｰｻﾞﾝ", {"\"a,\"", "\",b\""}, kStallionRest),
         .stallionOverlay = userStallions,
         .mares =
             Record("ﾐﾅﾐﾉﾊﾅ", "*ｻﾝﾗｲｽﾞ", {"\"ﾀｲ,ﾖｳ\"", " ﾕｳﾋ", "ﾂｷ\uF781"}, kMareRestEveryGrade),
         .sources = "ﾎｳｾｷ,根性,\r\n",
         .nicks = "*ﾉｰｻﾞﾝ,*ｻﾝﾗｲｽﾞ\r\n"});
  }

  /// Cells 1..30 of every stallion, by name.
  std::map<std::string, std::array<std::string, 30>> Stallions() {
    std::map<std::string, std::array<std::string, 30>> rows;
    for (int r = 1; r <= store->StallionCount; ++r) {
      std::array<std::string, 30> cells;
      for (int c = 1; c <= 30; ++c) {
        cells[c - 1] = store->StallionTable[r][c];
      }
      rows[store->StallionTable[r][col::HorseName]] = cells;
    }
    return rows;
  }
};

TEST_F(KeptCellsTest, MasterRowsAsTheFilesHoldThem) {
  const HorseRow& first = store->StallionTable[FindStallion(*store, "ｺﾝﾏ,ﾉｳﾏ", 0)];
  EXPECT_EQ(first[col::Pedigree1], "ｺﾝﾏ,ﾁﾁ");
  EXPECT_EQ(first[col::Pedigree1 + 1], "ｸｫｰﾄ\"ﾁﾁ");
  EXPECT_EQ(first[col::Pedigree1 + 2], "  ﾌﾞﾗﾝｸ");
  EXPECT_EQ(first[col::Pedigree1 + 3], "ﾊﾞｲﾄ\uF782");
  EXPECT_EQ(first[col::Pedigree1 + 4], "\tﾀﾌﾞ");
  EXPECT_GT(FindStallion(*store, "ﾊﾞｲﾄ\uF7FFｳﾏ", 0), 0);
  EXPECT_EQ(store->StallionCount, 8);
}

TEST_F(KeptCellsTest, UpdatedMasterHorsesAreFoundAgainAndNoHorseIsLost) {
  Click("opt_Key", 0);
  for (const std::string& name : kMasterNames) {
    SCOPED_TRACE(name);
    Select("cbo_Uma_m", name);
    Type("txt_Kin_m", "777");
    Click("psh_Upd");
    ASSERT_TRUE(frontEnd.messages.empty());
  }
  const auto before = Stallions();
  ASSERT_EQ(before.size(), 8u);

  Start();
  EXPECT_EQ(Stallions(), before);
  for (const std::string& name : kMasterNames) {
    int row = FindStallion(*store, name, 0);
    ASSERT_GT(row, 0) << name;
    EXPECT_EQ(store->StallionTable[row][col::Price], "777") << name;
    EXPECT_EQ(store->StallionTable[row][col::RowStatus], "U") << name;
  }
}

TEST_F(KeptCellsTest, FoalOfAHorseWithOddCellsKeepsItsPedigree) {
  Select("cbo_Uma_m", "ｺﾝﾏ,ﾉｳﾏ");
  Select("cbo_Uma_f", "ﾐﾅﾐﾉﾊﾅ");
  Type("txt_Uma_u", "ﾘｮｳﾊﾞ");
  Type("txt_Kin_u", "300");
  Click("psh_Add");
  ASSERT_TRUE(frontEnd.messages.empty());
  const auto before = Stallions();
  ASSERT_EQ(before.count("+ﾘｮｳﾊﾞ"), 1u);
  EXPECT_EQ(before.at("+ﾘｮｳﾊﾞ")[col::Pedigree1 - 1], "ｺﾝﾏ,ﾉｳﾏ");

  Start();
  EXPECT_EQ(Stallions(), before);
}

}  // namespace
}  // namespace stablora
