/*
 * Checks position arithmetic and path texts against lines of descent written out by hand, so the
 * expected values do not come from the formulas under test. A parent's position is found by adding
 * steps to a line and looking the longer line up. The later tests fill pedigrees and rows with
 * labels that carry their index, so a misplaced entry shows its origin.
 */
#include "engine/pedigree.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace stablora {
namespace {

// Lines of descent read from the horse outward: P to the sire, D to the dam.
constexpr const char* kLines[kPedigreePositions] = {
    "",     "P",    "PP",   "DP",   "PPP",  "PDP",  "DPP",  "DDP",
    "PPPP", "PPDP", "PDPP", "PDDP", "DPPP", "DPDP", "DDPP", "DDDP",
};

// Adding "DP" to "DP" (3) gives "DPDP", which is 13. A line the table lacks gives -1, as for a
// step past the last generation: "PPPP" (8) plus "P".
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

TEST(PedigreeTest, PositionPathsReadAsTheExportHeaders) {
  // The export's headers for columns 3..17, the pedigree of positions 1..15.
  const std::vector<std::string> headers{
      "父",       "父父",     "母父",     "父父父",   "父母父",   "母父父",   "母母父",  "父父父父",
      "父父母父", "父母父父", "父母母父", "母父父父", "母父母父", "母母父父", "母母母父"};
  EXPECT_EQ(PositionPath(0), "");
  for (int p = 1; p < kPedigreePositions; ++p) {
    EXPECT_EQ(PositionPath(p), headers[p - 1]) << p;
  }
  EXPECT_EQ(PositionPath(16), "");
  EXPECT_EQ(PositionPath(-1), "");
}

// The second argument is a position in the parent's own pedigree: the dam's 6 is 母父父, and her own
// step in front makes it 母母父父.
TEST(PedigreeTest, FoalPathsStartWithTheParent) {
  EXPECT_EQ(FoalPath(1, 0), "父");
  EXPECT_EQ(FoalPath(1, 1), "父父");
  EXPECT_EQ(FoalPath(1, 3), "父母父");
  EXPECT_EQ(FoalPath(2, 0), "母");
  EXPECT_EQ(FoalPath(2, 6), "母母父父");
  EXPECT_EQ(FoalPath(2, 15), "母母母母父");
  EXPECT_EQ(FoalPath(3, 1), "");
  EXPECT_EQ(FoalPath(1, 16), "");
}

// The dam herself has no position, so M0 is absent, and positions 8 to 15 of both parents fall
// outside the foal's generations. Within a generation the sire's half comes first: S2, S3, then
// M2, M3.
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
