// libFuzzer target: any bytes read as the master files and the three old data files of the
// earlier layout, taken over as start-up takes them over (every question answered Yes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/old_data_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string failure = stablora::fuzz::CheckOldDataInput(bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
