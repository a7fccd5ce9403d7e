// Placeholder: replaced by the real implementation.
#include "engine/evaluation.h"

namespace stablora {

int FindNick(const Store&, std::string_view, std::string_view) { return 0; }
std::vector<Cross> FindCrosses(const EvalPedigrees&) { return {}; }
bool IsMiracleLabel(std::string_view) { return false; }
int EvaluatePair(Store&, int, int, int) { return 0; }

}  // namespace stablora
