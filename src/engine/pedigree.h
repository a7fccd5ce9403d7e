#pragma once

#include <array>
#include <string>

#include "store/store.h"

namespace stablora {

constexpr int kPedigreePositions = 16;
/// Sixteen names by pedigree position: 0 the horse, 1 its sire, 2 sire's sire, 3 dam's sire, ...
using Pedigree = std::array<std::string, kPedigreePositions>;

inline constexpr const char* kGenerationDigits = "1233444455555555";
/// The positions of the tail-male line, nearest the foal last: 8, 4, 2, 1 and the horse.
inline constexpr std::array<int, 5> kTailMalePositions = {8, 4, 2, 1, 0};

/// The generation of position p as seen from a foal: 1 for the horse, 2 its sire, ... 5.
int GenerationOf(int p);

/// The position of the sire of position p (2p; 1 for the horse), or -1 beyond position 15.
int SireOf(int p);

/// The position of the dam's sire of position p (4p + 1; 3 for the horse), or -1 beyond 15.
int DamSireOf(int p);

/// The pedigree of a foal of sire S and dam M: position 0 the foal's name, 1 S itself, then S's
/// and M's ancestors by the foal rule; S's and M's generation-5 ancestors drop out.
Pedigree FoalPedigree(const std::string& foalName, const Pedigree& sire, const Pedigree& dam);

/// The path from a horse to its ancestor at position p, written as the export's column headers
/// write a horse's own pedigree: "父" for 1, "父父" for 2, "母父" for 3, "父母父" for 5 (each step
/// 父 or 母 from the horse outwards, ending on the ancestor, who is always a sire). Empty for
/// position 0 (the horse itself) and for a position outside 0..15.
std::string PositionPath(int p);

/// The path from a foal to position p of one of its parents' pedigrees: side 1 the foal's sire
/// (the stallion itself is "父", his sire "父父"), side 2 its dam (the mare "母", her sire "母父").
/// Empty for a side other than 1 and 2 or a position outside 0..15.
std::string FoalPath(int side, int p);

/// The pedigree of a table row as stored (position p from column ColumnOfPosition(p)).
Pedigree PedigreeOfRow(const HorseRow& row);

}  // namespace stablora
