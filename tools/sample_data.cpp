#include "sample_data.h"

namespace stablora::tools {

void GenerateDataSet(const std::filesystem::path&, const DataSetSize&, unsigned) {}

}  // namespace stablora::tools
