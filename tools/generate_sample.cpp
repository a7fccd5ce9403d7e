// generate_sample DIR [--full] [--seed N]: writes a made-up data set into DIR (the bundled sample
// size by default, the benchmarks' full size with --full; seed kSampleSeed unless given).

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>

#include "sample_data.h"

namespace {

constexpr const char* kUsage = "usage: generate_sample DIR [--full] [--seed N]\n";

bool ParseSeed(std::string_view text, unsigned& seed) {
  const char* end = text.data() + text.size();
  auto [ptr, error] = std::from_chars(text.data(), end, seed);
  return error == std::errc() && ptr == end && !text.empty();
}

}  // namespace

int main(int argc, char** argv) {
  std::string dir;
  bool full = false;
  unsigned seed = stablora::tools::kSampleSeed;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--help" || arg == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    if (arg == "--full") {
      full = true;
    } else if (arg == "--seed") {
      if (i + 1 >= argc || !ParseSeed(argv[i + 1], seed)) {
        std::fputs("generate_sample: --seed needs a whole number\n", stderr);
        std::fputs(kUsage, stderr);
        return 2;
      }
      ++i;
    } else if (!arg.empty() && arg.front() == '-') {
      std::fprintf(stderr, "generate_sample: unknown option %s\n", argv[i]);
      std::fputs(kUsage, stderr);
      return 2;
    } else if (dir.empty()) {
      dir = arg;
    } else {
      std::fputs("generate_sample: only one folder may be given\n", stderr);
      std::fputs(kUsage, stderr);
      return 2;
    }
  }
  if (dir.empty()) {
    std::fputs(kUsage, stderr);
    return 2;
  }
  const stablora::tools::DataSetSize& size =
      full ? stablora::tools::kFullSize : stablora::tools::kSampleSize;
  if (!stablora::tools::GenerateDataSet(dir, size, seed)) {
    std::fprintf(stderr, "generate_sample: could not write the data set into %s\n", dir.c_str());
    return 1;
  }
  return 0;
}
