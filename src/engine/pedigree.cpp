#include "engine/pedigree.h"

namespace stablora {

int GenerationOf(int p) {
  if (p < 0 || p >= kPedigreePositions) {
    return 0;
  }
  return kGenerationDigits[p] - '0';
}

int SireOf(int p) {
  if (p == 0) {
    return 1;
  }
  if (p < 0 || 2 * p >= kPedigreePositions) {
    return -1;
  }
  return 2 * p;
}

int DamSireOf(int p) {
  if (p == 0) {
    return 3;
  }
  if (p < 0 || 4 * p + 1 >= kPedigreePositions) {
    return -1;
  }
  return 4 * p + 1;
}

Pedigree FoalPedigree(const std::string& foalName, const Pedigree& sire, const Pedigree& dam) {
  Pedigree foal;
  foal[0] = foalName;
  foal[1] = sire[0];
  // Generation by generation: the sire's ancestors of one generation fill the first half of the
  // foal's next generation, the dam's the second half. The dam herself is not stored, and the
  // parents' generation-5 ancestors have no place in the foal's sixteen positions.
  for (int width = 1; width <= 4; width *= 2) {
    for (int j = 0; j < width; ++j) {
      foal[2 * width + j] = sire[width + j];
      foal[3 * width + j] = dam[width + j];
    }
  }
  return foal;
}

std::string PositionPath(int p) {
  if (p < 1 || p >= kPedigreePositions) {
    return {};
  }
  // Below the leading bit, each bit of p is one step from the horse: 0 its sire, 1 its dam.
  int top = 1;
  while (top * 2 <= p) {
    top *= 2;
  }
  std::string path;
  for (int bit = top / 2; bit >= 1; bit /= 2) {
    path += (p & bit) != 0 ? "母" : "父";
  }
  return path + "父";
}

std::string FoalPath(int side, int p) {
  if ((side != 1 && side != 2) || p < 0 || p >= kPedigreePositions) {
    return {};
  }
  return (side == 1 ? "父" : "母") + PositionPath(p);
}

Pedigree PedigreeOfRow(const HorseRow& row) {
  Pedigree pedigree;
  for (int p = 0; p < kPedigreePositions; ++p) {
    pedigree[p] = row[ColumnOfPosition(p)];
  }
  return pedigree;
}

}  // namespace stablora
