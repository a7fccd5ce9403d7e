/*
 * Checks how a stallion and a mare are rated as a pair: the ancestors they share, the nick row
 * their lines meet, and the marks that follow from both. The small helpers build horse rows and
 * stores, and tables of cases then state the expected label, share, path or marks. The store's
 * tables are numbered from 1, so a row of 0 stands for no horse or no nick. The last test rates
 * random pedigrees by three routes and holds each result against marks worked out from the cross
 * list and the nick lookup.
 */
#include "engine/evaluation.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace stablora {
namespace {

using Positions = std::map<int, std::string>;

/// A horse row with the given names at pedigree positions (0 the horse itself).
HorseRow HorseWith(const Positions& positions, const std::string& line = "") {
  // Positions not named keep the row's default, so a test states just the ancestors that matter to
  // it. ColumnOfPosition turns a pedigree position into its column, as the two are not assumed
  // equal.
  HorseRow row;
  for (const auto& [p, name] : positions) {
    row[ColumnOfPosition(p)] = name;
  }
  row[col::LineName] = line;
  return row;
}

// Appends the row and raises the count with it, because lookups go by the count and not by the
// length of the table. The new count is returned as the row's number: the first stallion added is
// row 1.
int AddStallion(Store& store, const HorseRow& row) {
  store.StallionTable.push_back(row);
  return ++store.StallionCount;
}

int AddMare(Store& store, const HorseRow& row) {
  store.MareTable.push_back(row);
  return ++store.MareCount;
}

// The order of the two lines matters, sire's side first, and both are stored exactly as given. A
// test that wants the row to be met must write the "*" itself.
int AddNick(Store& store, const std::string& sireLine, const std::string& damLine) {
  SourceRow row;
  row[col::NickSireLine] = sireLine;
  row[col::NickDamLine] = damLine;
  store.NickTable.push_back(row);
  return ++store.NickCount;
}

// Goes from rows straight to pedigrees without a store. The line names stay empty, which does no
// harm as crosses depend on the ancestors' names alone.
EvalPedigrees PedigreesOf(const Positions& stallion, const Positions& mare) {
  return MakeEvalPedigrees(PedigreeOfRow(HorseWith(stallion)), PedigreeOfRow(HorseWith(mare)));
}

// Joins the crosses in the order found, as in "B:2x5 A:3x3", so comparing the text checks their
// order as well as their names and labels.
std::string Labels(const std::vector<Cross>& crosses) {
  std::string text;
  for (const Cross& c : crosses) {
    text += (text.empty() ? "" : " ") + c.name + ":" + c.label;
  }
  return text;
}

TEST(FindCrossesTest, LabelsSharedAncestors) {
  struct Case {
    const char* what;
    Positions stallion;
    Positions mare;
    const char* crosses;
  };
  // A label gives the generation of each occurrence: position 0 is 1, position 1 is 2, positions 2
  // and 3 are 3, 4 to 7 are 4, and 8 to 15 are 5. So "A" at 2 and 5 on the stallion and at 7 on
  // the mare reads 3x4x4. A name must stand on both sides to be a cross, and one leading "*" or
  // "+" is left out of both the comparison and the name reported.
  const std::vector<Case> cases{
      {"sire and daughter", {{0, "X"}}, {{0, "Y"}, {1, "X"}}, "X:1x2"},
      {"3 and 4", {{2, "A"}}, {{4, "A"}}, "A:3x4"},
      {"4 and 3", {{4, "A"}}, {{2, "A"}}, "A:4x3"},
      {"stallion twice, mare once", {{2, "A"}, {5, "A"}}, {{7, "A"}}, "A:3x4x4"},
      {"mare twice", {{3, "A"}}, {{4, "A"}, {6, "A"}}, "A:3x4x4"},
      {"stallion side only", {{2, "A"}, {5, "A"}}, {{3, "B"}}, ""},
      {"mare side only", {{3, "B"}}, {{2, "A"}, {5, "A"}}, ""},
      {"empty cells", {{0, "X"}}, {{0, "Y"}}, ""},
      {"marks do not count", {{2, "*A"}}, {{4, "A"}}, "A:3x4"},
      {"other marks", {{2, "+A"}, {9, "A"}}, {{4, "*A"}}, "A:3x5x4"},
      {"trailing blank counts", {{2, "A "}}, {{4, "A"}}, ""},
      {"width counts", {{2, "ｱ"}}, {{4, "ア"}}, ""},
      {"stallion order", {{1, "B"}, {2, "A"}}, {{3, "A"}, {9, "B"}}, "B:2x5 A:3x3"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Labels(FindCrosses(PedigreesOf(c.stallion, c.mare))), c.crosses) << c.what;
  }
}

TEST(FindCrossesTest, OccurrencesStartOnTheStallionSide) {
  std::vector<Cross> crosses = FindCrosses(PedigreesOf({{2, "A"}, {5, "A"}}, {{1, "A"}, {7, "A"}}));
  ASSERT_EQ(crosses.size(), 1u);
  std::vector<std::pair<int, int>> occurrences;
  for (const Occurrence& o : crosses[0].occurrences) {
    occurrences.emplace_back(o.side, o.position);
  }
  // Side 1 is the stallion and side 2 the mare, with positions rising within each side. The label
  // follows this order and is not sorted by generation: positions 2, 5, 1 and 7 give 3x4x2x4.
  EXPECT_EQ(occurrences, (std::vector<std::pair<int, int>>{{1, 2}, {1, 5}, {2, 1}, {2, 7}}));
  EXPECT_EQ(crosses[0].label, "3x4x2x4");
}

TEST(FindCrossesTest, EmptyNamesNeverMatch) {
  EvalPedigrees pedigrees;  // every name empty on both sides
  EXPECT_TRUE(FindCrosses(pedigrees).empty());
}

TEST(CrossShareTest, SharesAndPathsOfTheCrossesFound) {
  struct Case {
    const char* what;
    Positions stallion;
    Positions mare;
    const char* label;
    const char* share;
    const char* stallionPaths;
    const char* marePaths;
  };
  // Each occurrence in generation n adds 1/2^n to the share: 2x4x4 is 1/4 + 1/16 + 1/16 = 37.5%. A
  // path starts with 父 or 母 for the side. For a position 2^g + b it then takes the g binary digits
  // of b, 0 as 父 and 1 as 母, and ends in 父. Position 6 on the mare is 4 + 2, digits 10, hence
  // 母母父父.
  const std::vector<Case> cases{
      {"1x2", {{0, "X"}}, {{1, "X"}}, "1x2", "75%", "父", "母父"},
      {"3x4", {{3, "A"}}, {{6, "A"}}, "3x4", "18.75%", "父母父", "母母父父"},
      {"4x3", {{4, "A"}}, {{2, "A"}}, "4x3", "18.75%", "父父父父", "母父父"},
      {"2x4x4", {{1, "A"}, {7, "A"}}, {{5, "A"}}, "2x4x4", "37.5%", "父父,父母母父", "母父母父"},
      {"3x4x4 from the mare side twice",
       {{3, "A"}},
       {{6, "A"}, {4, "A"}},
       "3x4x4",
       "25%",
       "父母父",
       "母父父父,母母父父"},
      {"5x5", {{8, "A"}}, {{15, "A"}}, "5x5", "6.25%", "父父父父父", "母母母母父"},
      {"4x5", {{4, "A"}}, {{9, "A"}}, "4x5", "9.375%", "父父父父", "母父父母父"},
      {"1x1", {{0, "A"}}, {{0, "A"}}, "1x1", "100%", "父", "母"},
  };
  for (const Case& c : cases) {
    std::vector<Cross> crosses = FindCrosses(PedigreesOf(c.stallion, c.mare));
    // Stops the test here if no cross was found, since the checks below read the first element.
    ASSERT_EQ(crosses.size(), 1u) << c.what;
    EXPECT_EQ(crosses[0].label, c.label) << c.what;
    EXPECT_EQ(CrossShare(crosses[0]), c.share) << c.what;
    EXPECT_EQ(CrossPaths(crosses[0], 1), c.stallionPaths) << c.what;
    EXPECT_EQ(CrossPaths(crosses[0], 2), c.marePaths) << c.what;
  }
}

TEST(CrossShareTest, EachCrossOfAPairHasItsOwnShare) {
  // B comes first because the stallion has it at position 1, before A at 2, although the mare has
  // A earlier. The shares are 1/4 + 1/32 for B and 1/8 + 1/8 for A.
  std::vector<Cross> crosses = FindCrosses(PedigreesOf({{1, "B"}, {2, "A"}}, {{3, "A"}, {9, "B"}}));
  ASSERT_EQ(crosses.size(), 2u);
  EXPECT_EQ(CrossShare(crosses[0]), "28.125%");  // B 2x5
  EXPECT_EQ(CrossShare(crosses[1]), "25%");      // A 3x3
  // The third argument separates several paths. A stands once on the mare's side, so it does not
  // appear here.
  EXPECT_EQ(CrossPaths(crosses[1], 2, " / "), "母母父");
  // A side other than 1 or 2 has no occurrences and gives an empty text.
  EXPECT_EQ(CrossPaths(crosses[0], 3), "");
}

// The whole label must match: 3x4x4 begins with a miracle label but is not one, and a trailing
// blank is enough to fail.
TEST(IsMiracleLabelTest, OnlyThreeByFourEitherWay) {
  EXPECT_TRUE(IsMiracleLabel("3x4"));
  EXPECT_TRUE(IsMiracleLabel("4x3"));
  for (const char* label : {"3x3", "4x4", "3x4x4", "2x3", "34", "3x4 ", ""}) {
    EXPECT_FALSE(IsMiracleLabel(label)) << label;
  }
}

TEST(FindNickTest, PairIsOrderedAndLinesGetTheirMark) {
  Store store;
  AddNick(store, "*ｼﾞｮｳｵｳ", "*ﾊﾔﾃ");
  int row = AddNick(store, "*A", "*B");
  AddNick(store, "C", "D");  // a row without marks is never met
  EXPECT_EQ(FindNick(store, "*A", "B"), row);
  EXPECT_EQ(FindNick(store, "A", "*B"), row);
  EXPECT_EQ(FindNick(store, "B", "A"), 0);
  EXPECT_EQ(FindNick(store, "C", "D"), 0);
  // Blanks are not trimmed: "B " becomes "*B ", which differs from the stored "*B".
  EXPECT_EQ(FindNick(store, "A", "B "), 0);
  store.NickCount = 1;  // rows beyond the count are not in the table
  EXPECT_EQ(FindNick(store, "A", "B"), 0);
}

// A line is compared in its "*" form: as written when it begins with "*", else with a "*" put in
// front. No other mark is ever added, so a nick row written with "+" is never met by a line.
TEST(FindNickTest, OnlyAStarIsAddedToALine) {
  struct Case {
    const char* nickSire;
    const char* nickDam;
    const char* stallionLine;
    const char* mareLine;
    bool met;
  };
  // A line "+E" is compared as "*+E", so it meets a nick row "*+E" but neither "+E" nor "*E". A
  // line "*E" already has its star and stays as it is, so "**E" is not met.
  const Case cases[] = {
      {"*E", "*F", "E", "F", true},   {"+E", "*F", "E", "F", false},
      {"*E", "+F", "E", "F", false},  {"+E", "+F", "E", "F", false},
      {"+E", "*F", "+E", "F", false}, {"*+E", "*F", "+E", "F", true},
      {"*E", "*F", "+E", "F", false}, {"**E", "*F", "*E", "F", false},
      {"*E", "*F", "E ", "F", false}, {"*ＥＦ", "*F", "ＥＦ", "F", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.nickSire) + " x " + c.nickDam + " for " + c.stallionLine + " x " +
                 c.mareLine);
    // A fresh store for each case, so that a nick row of an earlier case cannot be the one met.
    Store store;
    const int row = AddNick(store, c.nickSire, c.nickDam);
    EXPECT_EQ(FindNick(store, c.stallionLine, c.mareLine), c.met ? row : 0);
  }
}

// One stallion and two mares. The first mare, row 1, shares an ancestor with him and meets the
// nick row once her line gets its "*"; the second, row 2, does neither. The tests count on these
// row numbers.
class EvaluatePairTest : public ::testing::Test {
 protected:
  void SetUp() override {
    nickRow = AddNick(store, "*ﾀﾞｲﾁﾉｵｳ", "*ﾊﾔﾃ");
    // Miracle pair: a shared ancestor three generations back on the stallion, four on the mare.
    stallion = AddStallion(store, HorseWith({{0, "ｱｻﾋ"}, {2, "ﾐﾗｲ"}}, "*ﾀﾞｲﾁﾉｵｳ"));
    mare = AddMare(store, HorseWith({{0, "ﾕｷ"}, {4, "*ﾐﾗｲ"}}, "ﾊﾔﾃ"));
    outbredMare = AddMare(store, HorseWith({{0, "ﾂｷ"}, {4, "ﾋｶﾘ"}}, "ｼﾞｮｳｵｳ"));
  }
  Store store;
  int nickRow = 0, stallion = 0, mare = 0, outbredMare = 0;
};

TEST_F(EvaluatePairTest, FindsTheRequestedMarks) {
  struct Case {
    int mareRow;
    int request;
    int found;
  };
  // Asking for one of the cross marks looks for crosses and reports whatever they show: a request
  // for the miracle mark alone also brings the in-breeding mark, and one for in-breeding can
  // answer with out-breeding.
  const std::vector<Case> cases{
      {1, 15, kNickMark | kInbreedMark | kMiracleMark},
      {1, kNickMark, kNickMark},
      {1, kMiracleMark, kInbreedMark | kMiracleMark},
      {2, 15, kOutbreedMark},
      {2, kNickMark, 0},  // no crosses were looked for, so no out-breeding either
      {2, kInbreedMark, kOutbreedMark},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EvaluatePair(store, stallion, c.mareRow, c.request, &store.CurrentNickRow), c.found)
        << "mare " << c.mareRow << " request " << c.request;
  }
}

TEST_F(EvaluatePairTest, SetsTheNickRowOnlyWhenTheNickIsAsked) {
  // No lookup can yield -7, so finding it afterwards proves that the nick row was not written. A
  // nick that is asked for but not met does write, and sets 0.
  store.CurrentNickRow = -7;
  EvaluatePair(store, stallion, mare, kInbreedMark, &store.CurrentNickRow);
  EXPECT_EQ(store.CurrentNickRow, -7);
  EvaluatePair(store, stallion, mare, kNickMark, &store.CurrentNickRow);
  EXPECT_EQ(store.CurrentNickRow, nickRow);
  EvaluatePair(store, stallion, outbredMare, kNickMark | kInbreedMark, &store.CurrentNickRow);
  EXPECT_EQ(store.CurrentNickRow, 0);
}

TEST_F(EvaluatePairTest, NothingForAnEmptyRequestOrAMissingHorse) {
  store.CurrentNickRow = -7;
  EXPECT_EQ(EvaluatePair(store, stallion, mare, 0, &store.CurrentNickRow), 0);
  EXPECT_EQ(EvaluatePair(store, 0, mare, 15, &store.CurrentNickRow), 0);
  EXPECT_EQ(EvaluatePair(store, stallion, 0, 15, &store.CurrentNickRow), 0);
  EXPECT_EQ(EvaluatePair(store, stallion, 3, 15, &store.CurrentNickRow), 0);  // beyond MareCount
  EXPECT_EQ(store.CurrentNickRow, -7);
  // Preparing row 0 is allowed. The partner it gives rates as 0 with any candidate, and the nick
  // row is left alone.
  PreparedPartner nobody = PreparePartner(store, true, 0);
  EXPECT_EQ(EvaluateCandidate(store, nobody, mare, 15, &store.CurrentNickRow), 0);
  PreparedPartner partner = PreparePartner(store, true, stallion);
  EXPECT_EQ(EvaluateCandidate(store, partner, 0, 15, &store.CurrentNickRow), 0);
  EXPECT_EQ(EvaluateCandidate(store, partner, mare, 0, &store.CurrentNickRow), 0);
  EXPECT_EQ(store.CurrentNickRow, -7);
}

/// The marks that follow from the cross list and the nick lookup, for comparison.
int MarksFromCrosses(Store& store, int s, int m, int request) {
  // Reads the tables directly, so both row numbers must be valid, from 1 to the count.
  const HorseRow& stallion = store.StallionTable[s];
  const HorseRow& mare = store.MareTable[m];
  int found = 0;
  if (request & kNickMark) {
    found |= FindNick(store, stallion[col::LineName], mare[col::LineName]) > 0 ? kNickMark : 0;
  }
  if (request & (kInbreedMark | kOutbreedMark | kMiracleMark)) {
    std::vector<Cross> crosses =
        FindCrosses(MakeEvalPedigrees(PedigreeOfRow(stallion), PedigreeOfRow(mare)));
    // Set whichever cross mark was asked for, as the pair rating does; an empty list means
    // out-breeding.
    found |= crosses.empty() ? kOutbreedMark : kInbreedMark;
    for (const Cross& c : crosses) {
      found |= IsMiracleLabel(c.label) ? kMiracleMark : 0;
    }
  }
  return found;
}

// The pair rating and the prepared partner of the candidate lists must agree with the cross list
// on every pedigree, also with repeats, marks and blanks in the names.
TEST(EvaluateCandidateTest, AgreesWithTheCrossListOnRandomPedigrees) {
  const std::vector<std::string> names{"A", "*A", "+A", "B", "B ", "C",
                                       "D", "E",  "F",  "G", "ｱ",  "ア"};
  const std::vector<std::string> lines{"*L1", "L1", "L2", "*L3", "", "+L1"};
  // The fixed seed gives the same pedigrees on each run, so a failure can be repeated.
  std::mt19937 random(12345);
  auto pick = [&](const std::vector<std::string>& from) { return from[random() % from.size()]; };
  // Sparse, half-filled and nearly full pedigrees, so that every mark comes up often.
  auto pedigreeName = [&](int density) {
    // Fills a position with a chance of density in 8. The densities drawn below are 1, 4 or 7, and
    // stallion and mare get theirs independently.
    return static_cast<int>(random() % 8) < density ? pick(names) : "";
  };
  Store store;
  AddNick(store, "*L1", "*L2");
  AddNick(store, "*L3", "*L1");
  AddNick(store, "*L1", "*L1");
  AddNick(store, "*+L1", "*L3");
  AddNick(store, "+L2", "*L3");  // no line is ever given a "+": never met
  AddNick(store, "*L3", "+L2");
  AddNick(store, "*L1", "*L2");  // a later duplicate is never the row found
  for (int i = 0; i < 60; ++i) {
    HorseRow stallion;
    HorseRow mare;
    int stallionDensity = 1 + 3 * (random() % 3);
    int mareDensity = 1 + 3 * (random() % 3);
    for (int p = 0; p < kPedigreePositions; ++p) {
      stallion[ColumnOfPosition(p)] = pedigreeName(stallionDensity);
      mare[ColumnOfPosition(p)] = pedigreeName(mareDensity);
    }
    stallion[col::LineName] = pick(lines);
    mare[col::LineName] = pick(lines);
    AddStallion(store, stallion);
    AddMare(store, mare);
  }
  // Sixty horses a side give 3600 pairs, each rated for six requests. The stallion's partner is
  // prepared once and used against all mares, which also shows that rating a candidate leaves
  // nothing behind in it.
  for (int s = 1; s <= store.StallionCount; ++s) {
    PreparedPartner byStallion = PreparePartner(store, true, s);
    for (int m = 1; m <= store.MareCount; ++m) {
      PreparedPartner byMare = PreparePartner(store, false, m);
      for (int request : {1, 2, 4, 8, 9, 15}) {
        int expected = MarksFromCrosses(store, s, m, request);
        ASSERT_EQ(EvaluatePair(store, s, m, request, &store.CurrentNickRow), expected)
            << s << " " << m;
        // Kept before the field is overwritten with -1. With no nick asked the field must still
        // hold -1 afterwards; otherwise the candidate rating must find the same row as the pair
        // rating.
        int nickRow = store.CurrentNickRow;
        store.CurrentNickRow = -1;
        ASSERT_EQ(EvaluateCandidate(store, byStallion, m, request, &store.CurrentNickRow), expected)
            << s << " " << m;
        ASSERT_EQ(store.CurrentNickRow, (request & kNickMark) ? nickRow : -1);
        store.CurrentNickRow = -1;
        // The same pair from the other side: the mare is the prepared partner and the stallion's
        // row the candidate. The nick must still be looked up with his line first.
        ASSERT_EQ(EvaluateCandidate(store, byMare, s, request, &store.CurrentNickRow), expected)
            << s << " " << m;
        ASSERT_EQ(store.CurrentNickRow, (request & kNickMark) ? nickRow : -1);
      }
    }
  }
}

}  // namespace
}  // namespace stablora
