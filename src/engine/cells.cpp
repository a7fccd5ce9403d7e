// Placeholder: replaced by the real implementation.
#include "engine/cells.h"

namespace stablora {

std::string EffectCode(const Store&, std::string_view) { return {}; }
std::string PadLeft(std::string_view, int) { return {}; }
std::string PadRight(std::string_view, int) { return {}; }
std::string FormatCell(const Store&, bool, int, int, CellStyle) { return {}; }
std::string MainBoxText(int, std::string_view, std::string_view) { return {}; }
std::string NameFromBox(std::string_view) { return {}; }

}  // namespace stablora
