// libFuzzer target: any bytes read as a data file, through the reader, the byte slices and the
// loading steps of start-up.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "fuzz/data_file_checks.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string failure = stablora::fuzz::CheckDataFileInput(bytes);
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
