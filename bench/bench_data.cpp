#include "bench_data.h"

#include <unistd.h>

#include "sample_data.h"

namespace stablora::bench {

std::filesystem::path FullSizeDataDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d = std::filesystem::temp_directory_path() /
                              ("stablora_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    tools::GenerateDataSet(d, tools::kFullSize, 20261220);
    return d;
  }();
  return dir;
}

}  // namespace stablora::bench
