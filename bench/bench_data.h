#pragma once

#include <filesystem>

namespace stablora::bench {

/// A folder holding the full-size data set (1024 stallions, 1024 mares, 2048 sources, 512 nicks,
/// with overlays), written once per run by the sample-data generator's code.
std::filesystem::path FullSizeDataDir();

}  // namespace stablora::bench
