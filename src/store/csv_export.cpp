// Placeholder: replaced by the real implementation.
#include "store/csv_export.h"

namespace stablora {

bool ExportTables(const Store&, const std::filesystem::path&, std::string&) { return false; }

}  // namespace stablora
