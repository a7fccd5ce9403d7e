/*
 * Answers, for a clicked pick slot and the sex of the answer, what becomes of each of the sixteen
 * panel positions. The two text tables are the only source: ReadMaps turns them into Placement
 * arrays during compilation, so the text and the parsed form cannot disagree. Both lookups take a
 * slot from 1 and share the same range check.
 */
#include "engine/placement_maps.h"

#include <array>

namespace stablora {
namespace {

// Indexed by pick slot - 1. Set A places a stallion answer at the clicked box with its
// ancestors above it; set B makes a mare answer the dam of the clicked box's child, so her sire
// and his ancestors fill the other parent's branch.
constexpr std::array<std::string_view, 16> kStallionAnswerMaps{
    "01020304050607080910111213141516", "**0102++0304++++05060708++++++++",
    "****010002++00000304++++00000000", "**000001000002++000000000304++++",
    "******000100000002++000000000000", "****000000010000000002++00000000",
    "**0000**000001000000000002++0000", "**0000000000000100000000000002++",
    "******00**0000000100000000000000", "******00000000000001000000000000",
    "****000000**00000000010000000000", "****0000000000000000000100000000",
    "**0000**0000**000000000001000000", "**0000**000000000000000000010000",
    "**000000000000**0000000000000100", "**000000000000000000000000000001",
};

// In slots 2 to 16 the clicked box itself reads "++" and entry 01, the mare, has no box; slots 9
// to 16 place no entry.
constexpr std::array<std::string_view, 16> kMareAnswerMaps{
    "01020304050607080910111213141516", "**++++02++++0304++++++++05060708",
    "****++00++020000++++030400000000", "**0000++0000++0200000000++++0304",
    "******00++000000++02000000000000", "****000000++00000000++0200000000",
    "**0000**0000++0000000000++020000", "**000000000000++000000000000++02",
    "******00**000000++00000000000000", "******000000000000++000000000000",
    "****000000**00000000++0000000000", "****000000000000000000++00000000",
    "**0000**0000**0000000000++000000", "**0000**000000000000000000++0000",
    "**000000000000**000000000000++00", "**0000000000000000000000000000++",
};

constexpr Placement ReadCode(char a, char b) {
  if (a == '*' && b == '*') {
    return {Placement::kDescendant, 0};
  }
  if (a == '+' && b == '+') {
    return {Placement::kOtherBranch, 0};
  }
  // "00" must fail this test, or it would become answer entry 0 instead of kKeep; "16" gives 1 *
  // 10 + 6 = 16.
  if (a >= '0' && a <= '9' && b >= '0' && b <= '9' && (a != '0' || b != '0')) {
    return {Placement::kAnswer, (a - '0') * 10 + (b - '0')};
  }
  return {};
}

// Position k takes characters 2k and 2k + 1: in the mare text of slot 3, position 5 reads
// characters 10 and 11, "02", so Answer entry 2 goes there.
constexpr std::array<Placements, 16> ReadMaps(const std::array<std::string_view, 16>& texts) {
  std::array<Placements, 16> maps{};
  for (std::size_t m = 0; m < texts.size(); ++m) {
    for (std::size_t k = 0; k < 16; ++k) {
      maps[m][k] = ReadCode(texts[m][2 * k], texts[m][2 * k + 1]);
    }
  }
  return maps;
}

constexpr std::array<Placements, 16> kStallionPlacements = ReadMaps(kStallionAnswerMaps);
constexpr std::array<Placements, 16> kMarePlacements = ReadMaps(kMareAnswerMaps);
// A named constant, because PlacementMap returns a reference and needs an object that outlives the
// call.
constexpr Placements kNoPlacements{};

}  // namespace

std::string_view PlacementMapText(bool stallionAnswer, int slot) {
  if (slot < 1 || slot > 16) {
    return {};
  }
  return stallionAnswer ? kStallionAnswerMaps[slot - 1] : kMareAnswerMaps[slot - 1];
}

const Placements& PlacementMap(bool stallionAnswer, int slot) {
  if (slot < 1 || slot > 16) {
    return kNoPlacements;
  }
  return stallionAnswer ? kStallionPlacements[slot - 1] : kMarePlacements[slot - 1];
}

}  // namespace stablora
