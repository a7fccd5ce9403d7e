#include "engine/pedigree.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

// Lines of descent read from the horse outward: P to the sire, D to the dam.
constexpr const char* kLines[kPedigreePositions] = {
    "",     "P",    "PP",   "DP",   "PPP",  "PDP",  "DPP",  "DDP",
    "PPPP", "PPDP", "PDPP", "PDDP", "DPPP", "DPDP", "DDPP", "DDDP",
};

int PositionOfLine(const std::string& line) {
  for (int p = 0; p < kPedigreePositions; ++p) {
    if (line == kLines[p]) {
      return p;
    }
  }
  return -1;
}

TEST(PedigreeTest, PositionArithmeticFollowsTheLinesOfDescent) {
  for (int p = 0; p < kPedigreePositions; ++p) {
    SCOPED_TRACE(p);
    std::string line = kLines[p];
    EXPECT_EQ(SireOf(p), PositionOfLine(line + "P"));
    EXPECT_EQ(DamSireOf(p), PositionOfLine(line + "DP"));
    // The horse is generation 1, each step outward one more.
    EXPECT_EQ(GenerationOf(p), static_cast<int>(line.size()) + 1);
    EXPECT_EQ(ColumnOfPosition(p), p == 0 ? 1 : p + 2);
  }
  // The tail-male line, farthest first: every step to the sire.
  for (int i = 0; i < 5; ++i) {
    int p = kTailMalePositions[i];
    EXPECT_EQ(std::string(kLines[p]), std::string(4 - i, 'P'));
  }
  EXPECT_EQ(GenerationOf(16), 0);
  EXPECT_EQ(SireOf(-1), -1);
}

Pedigree Named(const std::string& prefix) {
  Pedigree pedigree;
  for (int p = 0; p < kPedigreePositions; ++p) {
    pedigree[p] = prefix + std::to_string(p);
  }
  return pedigree;
}

TEST(PedigreeTest, FoalTakesSireAndDamBranchesGenerationByGeneration) {
  Pedigree foal = FoalPedigree("*仔馬", Named("S"), Named("M"));
  Pedigree expected{"*仔馬", "S0", "S1", "M1", "S2", "S3", "M2", "M3",
                    "S4",    "S5", "S6", "S7", "M4", "M5", "M6", "M7"};
  EXPECT_EQ(foal, expected);
}

TEST(PedigreeTest, FoalOfUnknownParentsHasOnlyItsNameAndSire) {
  Pedigree sire;
  sire[0] = "ﾊﾔﾃ";
  Pedigree foal = FoalPedigree("*ﾁﾋﾞ", sire, Pedigree{});
  Pedigree expected;
  expected[0] = "*ﾁﾋﾞ";
  expected[1] = "ﾊﾔﾃ";
  EXPECT_EQ(foal, expected);
}

TEST(PedigreeTest, RowPedigreeSkipsTheLineColumn) {
  HorseRow row;
  for (int c = 0; c < kHorseColumns; ++c) {
    row[c] = "c" + std::to_string(c);
  }
  Pedigree pedigree = PedigreeOfRow(row);
  EXPECT_EQ(pedigree[0], "c1");
  EXPECT_EQ(pedigree[1], "c3");
  EXPECT_EQ(pedigree[15], "c17");
}

}  // namespace
}  // namespace stablora
