// Placeholder: replaced by the real implementation.
#include "engine/pedigree.h"

namespace stablora {

int GenerationOf(int) { return 0; }
int SireOf(int) { return -1; }
int DamSireOf(int) { return -1; }
Pedigree FoalPedigree(const std::string&, const Pedigree&, const Pedigree&) { return {}; }
Pedigree PedigreeOfRow(const HorseRow&) { return {}; }

}  // namespace stablora
