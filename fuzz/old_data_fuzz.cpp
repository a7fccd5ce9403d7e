// libFuzzer target: any bytes read as the master files and the three old data files of the
// earlier layout, taken over as start-up takes them over (every question answered Yes).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "fuzz/old_data_checks.h"

namespace {

/// One folder for the old files of this process, made at the first input and removed at exit.
const std::filesystem::path& OldDataFolder() {
  // Never destroyed, so that the removal at exit still has it.
  static const std::filesystem::path* folder = [] {
    std::string pattern = (std::filesystem::temp_directory_path() / "stablora-old-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) {
      std::perror("mkdtemp");
      std::abort();
    }
    return new std::filesystem::path(pattern);
  }();
  static const bool removedAtExit = std::atexit([] {
                                      std::error_code error;
                                      std::filesystem::remove_all(*folder, error);
                                    }) == 0;
  (void)removedAtExit;
  return *folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string bytes(reinterpret_cast<const char*>(data), size);
  std::string failure = stablora::fuzz::CheckOldDataInput(bytes, OldDataFolder());
  if (!failure.empty()) {
    std::fprintf(stderr, "check failed: %s\n", failure.c_str());
    std::abort();
  }
  return 0;
}
