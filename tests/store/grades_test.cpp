/*
 * Fixes the arithmetic that turns grade letters and distance codes into the four computed values
 * of a horse row. The first tests cover the parts: letters to numbers, codes to indexes, indexes
 * to weights. The later ones run the whole computation on a small store built by StoreWithGrades
 * and read the results back through Values, so a changed scale or weight shows up in both places.
 */
#include "store/grades.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

TEST(GradeNumberTest, ScaleOfTableCells) {
  struct Case {
    std::string cell;
    int number;
  };
  // Known letters run from 0 to 70 in tens and other cells count -5. A trailing blank does no harm
  // and "SSS" counts as SS, but "SA" is unknown.
  const Case cases[] = {{"?", 0},  {"E", 10},  {"D", 20},  {"C", 30},   {"B", 40},
                        {"A", 50}, {"S", 60},  {"SS", 70}, {"", -5},    {"Ｓ", -5},
                        {"s", -5}, {"？", -5}, {"A ", 50}, {"SSS", 70}, {"SA", -5}};
  for (const Case& c : cases) {
    EXPECT_EQ(GradeNumber(c.cell), c.number) << c.cell;
  }
}

TEST(CodeIndexTest, GrowthAndDistanceCodes) {
  const char* growth[] = {"超早", "早熟", "稍早", "普早", "普通", "稍晩", "晩成", "超晩", "不明"};
  for (int i = 0; i < 9; ++i) {
    EXPECT_DOUBLE_EQ(CodeIndex(growth[i], kGrowthCodes), i + 1) << growth[i];
  }
  const char* distance[] = {"短", "短中", "中", "中長", "長", "不明"};
  for (int i = 0; i < 6; ++i) {
    EXPECT_DOUBLE_EQ(CodeIndex(distance[i], kDistanceCodes), i + 1) << distance[i];
  }
  // An empty or unknown code gives 0.75, an index no real code has, so it stays distinguishable
  // from the first code's 1.
  EXPECT_DOUBLE_EQ(CodeIndex("", kDistanceCodes), 0.75);
  EXPECT_DOUBLE_EQ(CodeIndex("遠", kDistanceCodes), 0.75);
  EXPECT_DOUBLE_EQ(CodeIndex("", kGrowthCodes), 0.75);
}

TEST(CodeIndexTest, DistanceWeights) {
  struct Case {
    double index;
    int sp;
    int st;
  };
  // From 1 to 5 the two weights add up to 8, and 0.75 is weighted like 1. Index 6, the code 不明,
  // gives no weight at all.
  const Case cases[] = {{0.75, 6, 2}, {1, 6, 2}, {2, 5, 3}, {3, 4, 4},
                        {4, 3, 5},    {5, 2, 6}, {6, 0, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(SpWeight(c.index), c.sp) << c.index;
    EXPECT_EQ(StWeight(c.index), c.st) << c.index;
  }
}

/// A store whose stallion row 1 and mare row 1 hold the given grades (スピ, スタ, パワ, 瞬発,
/// 芝適, ダ適) and, for the stallion, the distance and growth.
Store StoreWithGrades(const char* speed, const char* stamina, const char* power, const char* burst,
                      const char* turf, const char* dirt, const char* distance,
                      const char* growth = "普通") {
  Store store;
  for (HorseGrid* table : {&store.StallionTable, &store.MareTable}) {
    // Row 0 is there but unused, as horses are counted from 1.
    table->resize(2);
    HorseRow& row = (*table)[1];
    row[col::GradeSpeed] = speed;
    row[col::GradeStamina] = stamina;
    row[col::GradePower] = power;
    row[col::GradeBurst] = burst;
    row[col::GradeTurf] = turf;
    row[col::GradeDirt] = dirt;
  }
  store.StallionTable[1][col::Distance] = distance;
  store.StallionTable[1][col::Growth] = growth;
  store.StallionCount = store.MareCount = 1;
  return store;
}

std::vector<std::string> Values(const HorseRow& row) {
  return {row[col::SpValue], row[col::StValue], row[col::TurfValue], row[col::DirtValue]};
}

using Strings = std::vector<std::string>;

TEST(ComputeStallionValuesTest, ValuesFromGradesAndDistance) {
  struct Case {
    const char* distance;
    Strings values;
  };
  // Speed is grade times weight / 4: A at 短 gives 50 * 6 / 4 = 75. Turf takes half of speed plus
  // stamina, adds 瞬発 and 芝適 and divides by 3: (47.5 + 60 + 50) / 3 = 52.5, stored as 53. Dirt does
  // the same with パワ and ダ適.
  const Case cases[] = {{"中", {"50", "40", "52", "32"}},
                        {"短", {"75", "20", "53", "33"}},
                        {"", {"75", "20", "53", "33"}},  // valued like 短
                        {"不明", {"0", "0", "37", "17"}},
                        {"長", {"25", "60", "51", "31"}}};
  for (const Case& c : cases) {
    Store store = StoreWithGrades("A", "B", "C", "S", "A", "D", c.distance);
    ComputeStallionValues(store, 1);
    EXPECT_EQ(Values(store.StallionTable[1]), c.values) << c.distance;
  }
}

TEST(ComputeStallionValuesTest, EmptyCellsCountMinusFiveAndGrowthNeverCounts) {
  Store store = StoreWithGrades("", "", "", "", "", "", "");
  ComputeStallionValues(store, 1);
  // Halves round upwards, also below zero: -5 * 6 / 4 = -7.5 becomes -7, and -5 * 2 / 4 = -2.5
  // becomes -2.
  EXPECT_EQ(Values(store.StallionTable[1]), (Strings{"-7", "-2", "-5", "-5"}));

  Store early = StoreWithGrades("Ｓ", "SS", "?", "E", "B", "C", "中長", "超早");
  Store late = StoreWithGrades("Ｓ", "SS", "?", "E", "B", "C", "中長", "晩成");
  ComputeStallionValues(early, 1);
  ComputeStallionValues(late, 1);
  EXPECT_EQ(Values(early.StallionTable[1]), Values(late.StallionTable[1]));
  EXPECT_EQ(early.StallionTable[1][col::SpValue], "-4");  // full-width Ｓ counts -5
}

TEST(ComputeStallionValuesTest, RowZeroAndOnlyColumns45To48Change) {
  Store store = StoreWithGrades("A", "B", "C", "S", "A", "D", "中");
  store.StallionTable[0] = store.StallionTable[1];
  HorseRow before = store.StallionTable[0];
  ComputeStallionValues(store, 0);
  HorseRow after = store.StallionTable[0];
  EXPECT_EQ(Values(after), (Strings{"50", "40", "52", "32"}));
  // Putting the old four results back leaves any other changed column as the only possible
  // difference.
  for (int c = col::SpValue; c <= col::DirtValue; ++c) {
    after[c] = before[c];
  }
  EXPECT_EQ(after, before);
}

// Mares have no distance, so no weight is applied: SS stays 70 where a stallion's would be scaled.
TEST(ComputeMareValuesTest, SpeedAndStaminaAreTheGrades) {
  Store store = StoreWithGrades("SS", "?", "C", "S", "A", "D", "");
  ComputeMareValues(store, 1);
  // Turf (35 + 0 + 60 + 50) / 3 = 48.3, dirt (35 + 0 + 30 + 20) / 3 = 28.3.
  EXPECT_EQ(Values(store.MareTable[1]), (Strings{"70", "0", "48", "28"}));

  Store empty = StoreWithGrades("", "", "", "", "", "", "");
  ComputeMareValues(empty, 1);
  EXPECT_EQ(Values(empty.MareTable[1]), (Strings{"-5", "-5", "-5", "-5"}));
}

}  // namespace
}  // namespace stablora
