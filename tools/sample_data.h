#pragma once

#include <filesystem>

namespace stablora::tools {

/// How large a made-up data set is.
struct DataSetSize {
  int stallions;
  int mares;
  int sources;
  int nicks;
};

/// The bundled sample set and the full size that the benchmarks use.
constexpr DataSetSize kSampleSize{300, 500, 200, 60};
constexpr DataSetSize kFullSize{1024, 1024, 2048, 512};

/// Writes a coherent, entirely made-up data set in CP932 into `dir`: the four master files and
/// small overlays with user horses ("*" and "+") and changed master rows. The same seed gives the
/// same files.
void GenerateDataSet(const std::filesystem::path& dir, const DataSetSize& size, unsigned seed);

}  // namespace stablora::tools
