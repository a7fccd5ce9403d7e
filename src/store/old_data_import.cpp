// Placeholder: replaced by the real implementation.
#include "store/old_data_import.h"

namespace stablora {

void ImportOldData(Store&) {}

}  // namespace stablora
