// The take-over of old data keeps cells as the old files hold them: bytes that are not Shift-JIS,
// cells quoted for their comma, leading blanks. Two names that differ only in such a byte stay
// two horses, and the next start finds every taken-over horse again.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "store/data_set_fixture.h"
#include "store/lookups.h"
#include "store/old_data_import.h"
#include "store/save_test_support.h"
#include "store/startup.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

/// An old stallion record (42 fields): name, line, price, pedigree fields 13..27, grades.
std::string OldStallion(const std::string& name, const std::vector<std::string>& pedigree) {
  std::vector<std::pair<int, std::string>> cells = {{1, name}, {2, "*ﾉｰｻﾞﾝ"}, {3, "350"}};
  for (std::size_t p = 0; p < pedigree.size(); ++p) {
    cells.emplace_back(13 + static_cast<int>(p), pedigree[p]);
  }
  for (int k = 31; k <= 40; ++k) {
    cells.emplace_back(k, "A");
  }
  std::string record;
  for (int k = 1; k <= 42; ++k) {
    if (k > 1) {
      record += ",";
    }
    for (const auto& [field, text] : cells) {
      if (field == k) {
        record += text;
      }
    }
  }
  return record + "\r\n";
}

/// Cells 1..30 of every stallion, by name.
std::map<std::string, std::vector<std::string>> Stallions(const Store& store) {
  std::map<std::string, std::vector<std::string>> rows;
  for (int r = 1; r <= store.StallionCount; ++r) {
    const HorseRow& row = store.StallionTable[r];
    rows[row[col::HorseName]] = std::vector<std::string>(row.begin() + 1, row.begin() + 31);
  }
  return rows;
}

TEST(OldDataKeptBytesTest, NamesThatDifferInAByteThatIsNotShiftJisStayTwoHorses) {
  auto dir = test::WriteMasters(test::Stallion("ｻﾝﾃﾞｰ", "*ﾍｲﾛｰ"), test::Mare("ﾀﾞｲﾅ", "*ﾉｰｻﾞﾝ"), "",
                                "*ﾍｲﾛｰ,*ﾉｰｻﾞﾝ\r\n");
  // U+F782 and U+F783 are written as the lone bytes 0x82 and 0x83; before the two names read as
  // one ("+ﾊﾞｲﾄ" and U+FFFD), so the second was skipped and then deleted with the old file.
  test::WriteCp932File(dir / kOldStallionFile,
                       OldStallion("+ﾊﾞｲﾄ\uF782", {"\"ｺﾝﾏ,ﾁﾁ\"", "\"  ﾌﾞﾗﾝｸ\"", "ｸｫｰﾄ\"ﾁﾁ"}) +
                           OldStallion("+ﾊﾞｲﾄ\uF783", {"ﾁﾁ\uF7FF", "\tﾀﾌﾞ"}));
  Store store;
  store.Directory = dir;
  test::RecordingMessages messages;
  messages.answers = {true, true};
  store.Messages = &messages;
  ASSERT_EQ(StartUp(store, true).status, StartUpResult::kOk);
  EXPECT_TRUE(messages.errors.empty());
  ASSERT_EQ(store.StallionCount, 3);
  int first = FindStallion(store, "+ﾊﾞｲﾄ\uF782", 0);
  int second = FindStallion(store, "+ﾊﾞｲﾄ\uF783", 0);
  ASSERT_GT(first, 0);
  ASSERT_GT(second, 0);
  EXPECT_EQ(store.StallionTable[first][col::Pedigree1], "ｺﾝﾏ,ﾁﾁ");
  EXPECT_EQ(store.StallionTable[first][col::Pedigree1 + 1], "  ﾌﾞﾗﾝｸ");
  EXPECT_EQ(store.StallionTable[first][col::Pedigree1 + 2], "ｸｫｰﾄ\"ﾁﾁ");
  EXPECT_EQ(store.StallionTable[second][col::Pedigree1], "ﾁﾁ\uF7FF");
  EXPECT_EQ(store.StallionTable[second][col::Pedigree1 + 1], "\tﾀﾌﾞ");
  EXPECT_FALSE(std::filesystem::exists(dir / kOldStallionFile));  // taken over whole
  const auto before = Stallions(store);

  Store again;
  again.Directory = dir;
  ASSERT_EQ(StartUp(again, false).status, StartUpResult::kOk);
  EXPECT_EQ(Stallions(again), before);
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace stablora
