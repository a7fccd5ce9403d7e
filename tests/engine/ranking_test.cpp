#include "engine/ranking.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "engine/pedigree.h"

namespace stablora {
namespace {

using Positions = std::map<int, std::string>;

/// A horse row: the names at pedigree positions (0 the horse itself), its line, its values and
/// price as stored.
HorseRow HorseWith(const Positions& positions, const std::string& line, const std::string& sp,
                   const std::string& price) {
  HorseRow row;
  for (const auto& [p, name] : positions) {
    row[ColumnOfPosition(p)] = name;
  }
  row[col::LineName] = line;
  row[col::SpValue] = sp;
  row[col::StValue] = "20";
  row[col::TurfValue] = "30";
  row[col::DirtValue] = "40";
  row[col::Price] = price;
  return row;
}

void AddMare(Store& store, const HorseRow& row) {
  store.MareTable.push_back(row);
  ++store.MareCount;
}

/// One stallion ｱｻﾋ (line *ｹｲ; ﾀﾞｲﾁﾉｵｳ three generations back from the foal, ﾎｼ four, ﾊﾔﾃ five)
/// and mares that make with him: a miracle, a nick with one cross, a nick out-bred, two crosses,
/// and two out-bred mares without a nick whose names only tell them apart (the "*" of the
/// own-bred horse first, as the name sort has it).
Store RankingFixture() {
  Store store;
  store.StallionTable.push_back(
      HorseWith({{0, "ｱｻﾋ"}, {3, "ﾀﾞｲﾁﾉｵｳ"}, {4, "ﾎｼ"}, {8, "ﾊﾔﾃ"}}, "*ｹｲ", "50", "300"));
  store.StallionCount = 1;
  AddMare(store, HorseWith({{0, "ﾓﾓ"}}, "*ｹｲ", "10", "100"));
  AddMare(store, HorseWith({{0, "ﾊﾅ"}, {1, "ﾎｼ"}, {4, "+ﾊﾔﾃ"}}, "*ｹｲ", "", "500"));
  AddMare(store, HorseWith({{0, "ｶｲ"}, {1, "ｱｵ"}}, "*ｱｵ", "70", "150"));
  AddMare(store, HorseWith({{0, "ﾂｷ"}, {6, "*ﾀﾞｲﾁﾉｵｳ"}}, "*ｹｲ", "30", "200"));
  AddMare(store, HorseWith({{0, "ﾕｷ"}, {9, "ﾊﾔﾃ"}}, "ｱｵ", "90", "50"));
  AddMare(store, HorseWith({{0, "*ｱｲ"}}, "*ｹｲ", "10", "100"));
  SourceRow nick;
  nick[col::NickSireLine] = "*ｹｲ";
  nick[col::NickDamLine] = "*ｱｵ";
  store.NickTable.push_back(nick);
  store.NickCount = 1;
  SourceRow source;
  source[col::SourceName] = "ﾀﾞｲﾁﾉｵｳ";
  source[col::Effect1] = "スタミナ";
  source[col::Effect2] = "持続";
  store.InbreedSourceTable.push_back(source);
  SourceRow other;
  other[col::SourceName] = "ﾎｼ";
  other[col::Effect1] = "スタミナ";
  other[col::Effect2] = "パワー";
  store.InbreedSourceTable.push_back(other);
  store.SourceCount = 2;
  return store;
}

std::vector<std::string> Names(const Ranking& ranking, const std::vector<int>& order) {
  std::vector<std::string> names;
  for (int i : order) {
    names.push_back(ranking.partners[i].cells[kRankName]);
  }
  return names;
}

TEST(RankingTest, FirstOrderAndColumnsAreTheHandWorkedOnes) {
  Store store = RankingFixture();
  Ranking ranking = RankPartners(store, true, 1, 0, 101);
  // Miracle first; then the nicks, the larger share first; then the share, then the name order.
  // ﾕｷ's ﾊﾔﾃ: 5x5, 1/32 + 1/32. ﾊﾅ's ﾎｼ: 4 and 2 generations back (1/16 + 1/4), ﾊﾔﾃ 5 and 4.
  EXPECT_EQ(RankingText(ranking, RankingOrder(store, ranking, kRankPlace, false)),
            "順位\t馬名\t系統\tﾆｯｸｽ\tｸﾛｽ\t奇跡\tｱｳﾄB\t血量\t効果\tSP値\tST値\t芝値\tダ値\t価格\n"
            "1\tﾂｷ\t*ｹｲ\t\t3x4\t○\t\t18.75%\tST 持\t30\t20\t30\t40\t200\n"
            "2\tﾕｷ\tｱｵ\t○\t5x5\t\t\t6.25%\t\t90\t20\t30\t40\t50\n"
            "3\tｶｲ\t*ｱｵ\t○\t\t\t○\t\t\t70\t20\t30\t40\t150\n"
            "4\tﾊﾅ\t*ｹｲ\t\t4x2 5x4\t\t\t40.625%\tST PW\t\t20\t30\t40\t500\n"
            "5\t*ｱｲ\t*ｹｲ\t\t\t\t○\t\t\t10\t20\t30\t40\t100\n"
            "6\tﾓﾓ\t*ｹｲ\t\t\t\t○\t\t\t10\t20\t30\t40\t100\n");
  EXPECT_EQ(ranking.partners[3].row, 2);
  EXPECT_EQ(ranking.partners[3].shareThousandths, 40625);
}

TEST(RankingTest, TheMaresRankedForAMareAreStallionsAndTheRequestNarrowsThem) {
  Store store = RankingFixture();
  Ranking forMare = RankPartners(store, false, 4, 0, 101);
  ASSERT_EQ(forMare.partners.size(), 1u);
  EXPECT_EQ(forMare.partners[0].cells[kRankName], "ｱｻﾋ");
  EXPECT_EQ(forMare.partners[0].cells[kRankCrosses], "3x4");

  Ranking nicks = RankPartners(store, true, 1, kNickMark, 101);
  EXPECT_EQ(Names(nicks, RankingOrder(store, nicks, kRankPlace, false)),
            (std::vector<std::string>{"ﾕｷ", "ｶｲ"}));
  // 自家 only: the origin filter of the lists.
  Ranking own = RankPartners(store, true, 1, 0, 104);
  EXPECT_EQ(Names(own, RankingOrder(store, own, kRankPlace, false)),
            (std::vector<std::string>{"*ｱｲ"}));
}

TEST(RankingTest, HeaderOrdersPutMarksFirstNumbersLargestFirstAndEmptyCellsLast) {
  Store store = RankingFixture();
  Ranking ranking = RankPartners(store, true, 1, 0, 101);
  struct Case {
    int column;
    bool reversed;
    std::vector<std::string> names;
  };
  const Case cases[] = {
      // Ties keep the first order.
      {kRankOutbreed, false, {"ｶｲ", "*ｱｲ", "ﾓﾓ", "ﾂｷ", "ﾕｷ", "ﾊﾅ"}},
      {kRankShare, false, {"ﾊﾅ", "ﾂｷ", "ﾕｷ", "ｶｲ", "*ｱｲ", "ﾓﾓ"}},
      // ﾊﾅ has no SP値: last, and first when reversed.
      {kRankSpValue, false, {"ﾕｷ", "ｶｲ", "ﾂｷ", "*ｱｲ", "ﾓﾓ", "ﾊﾅ"}},
      {kRankSpValue, true, {"ﾊﾅ", "*ｱｲ", "ﾓﾓ", "ﾂｷ", "ｶｲ", "ﾕｷ"}},
      {kRankPrice, false, {"ﾊﾅ", "ﾂｷ", "ｶｲ", "*ｱｲ", "ﾓﾓ", "ﾕｷ"}},
      {kRankName, false, {"*ｱｲ", "ｶｲ", "ﾂｷ", "ﾊﾅ", "ﾓﾓ", "ﾕｷ"}},
      {kRankPlace, true, {"ﾓﾓ", "*ｱｲ", "ﾊﾅ", "ｶｲ", "ﾕｷ", "ﾂｷ"}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Names(ranking, RankingOrder(store, ranking, c.column, c.reversed)), c.names)
        << "column " << c.column << (c.reversed ? " reversed" : "");
  }
}

TEST(RankingTest, EachEffectIsNamedOnceInCrossOrder) {
  EXPECT_EQ(CrossEffects({"ST 持", "ST PW"}), "ST 持 PW");
  EXPECT_EQ(CrossEffects({"", "SP   ", "持 ？"}), "SP 持 ？");
  EXPECT_EQ(CrossEffects({}), "");
}

TEST(RankingTest, APairRatedAloneMatchesItsRowInTheRanking) {
  Store store = RankingFixture();
  Ranking ranking = RankPartners(store, true, 1, 0, 101);
  for (const RankedPartner& partner : ranking.partners) {
    RankedPartner alone = RatePair(store, 1, partner.row);
    for (int c = kRankName; c < kRankColumns; ++c) {
      EXPECT_EQ(alone.cells[c], partner.cells[c]) << partner.cells[kRankName] << " column " << c;
    }
  }
}

}  // namespace
}  // namespace stablora
