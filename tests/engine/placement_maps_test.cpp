#include "engine/placement_maps.h"

#include <gtest/gtest.h>

#include <array>
#include <string>

namespace stablora {
namespace {

/// The line of descent of a position (P to the sire, D to the dam): for p = 2^g + b, the g
/// binary digits of b (0 is P, 1 is D) and a final P.
std::string LineOf(int p) {
  if (p == 0) {
    return "";
  }
  int g = 0;
  while ((2 << g) <= p) {
    ++g;
  }
  int b = p - (1 << g);
  std::string line;
  for (int i = g - 1; i >= 0; --i) {
    line += ((b >> i) & 1) != 0 ? 'D' : 'P';
  }
  return line + "P";
}

/// The map of a pick slot worked out from where the clicked box and the answer stand: the boxes
/// between the horse and the clicked box's child are "**"; a stallion answer lands on the clicked
/// box with its ancestors above it and the other parent's branch "++"; a mare answer becomes the
/// other parent, her sire the dam's sire of the child, and the clicked box's branch "++".
std::string DerivedMap(bool stallionAnswer, int slot) {
  std::array<std::string, 16> code;
  code.fill("00");
  if (slot == 1) {
    for (int k = 0; k < 16; ++k) {
      code[k] = (k + 1 < 10 ? "0" : "") + std::to_string(k + 1);
    }
  } else {
    int q = slot - 1;
    std::string child = LineOf(q).substr(0, LineOf(q).size() - 1);
    for (int p = 0; p < 16; ++p) {
      if (p == 0 || child.starts_with(LineOf(p))) {
        code[p] = "**";
      }
    }
    int own = 2 * q;        // the clicked box's ancestors, one generation per doubling
    int other = 2 * q + 1;  // the other parent's branch of the child
    int placed = stallionAnswer ? own : other;
    int cleared = stallionAnswer ? other : own;
    code[q] = stallionAnswer ? "01" : "++";
    for (int h = 0; h < 4; ++h) {
      for (int c = 0; c < (1 << h); ++c) {
        int answer = (1 << h) + c;
        int target = (1 << h) * placed + c;
        int emptied = (1 << h) * cleared + c;
        if (target < 16) {
          code[target] = (answer + 1 < 10 ? "0" : "") + std::to_string(answer + 1);
        }
        if (emptied < 16) {
          code[emptied] = "++";
        }
      }
    }
  }
  std::string map;
  for (const std::string& c : code) {
    map += c;
  }
  return map;
}

TEST(PlacementMapTest, EveryMapFollowsFromWhereTheAnswerStands) {
  for (bool stallionAnswer : {true, false}) {
    for (int slot = 1; slot <= 16; ++slot) {
      EXPECT_EQ(PlacementMapText(stallionAnswer, slot), DerivedMap(stallionAnswer, slot))
          << (stallionAnswer ? "set A" : "set B") << " slot " << slot;
    }
  }
}

TEST(PlacementMapTest, SlotsOutsideThePanelHaveNoMap) {
  EXPECT_EQ(PlacementMapText(true, 0), "");
  EXPECT_EQ(PlacementMapText(false, 17), "");
}

TEST(PlacementMapTest, TheReadMapsSayWhatTheTextsSay) {
  const Placements& a = PlacementMap(true, 2);  // "**0102++0304++++05060708++++++++"
  EXPECT_EQ(a[0].kind, Placement::kDescendant);
  EXPECT_EQ(a[1].kind, Placement::kAnswer);
  EXPECT_EQ(a[1].entry, 1);
  EXPECT_EQ(a[3].kind, Placement::kOtherBranch);
  EXPECT_EQ(a[11].entry, 8);
  EXPECT_EQ(PlacementMap(false, 1)[15].entry, 16);
  EXPECT_EQ(PlacementMap(true, 3)[3].kind, Placement::kKeep);  // "00"
  EXPECT_EQ(PlacementMap(true, 17)[0].kind, Placement::kKeep);
}

}  // namespace
}  // namespace stablora
