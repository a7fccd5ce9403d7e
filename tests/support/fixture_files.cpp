#include "support/fixture_files.h"

#include <unistd.h>

#include <atomic>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "text/cp932.h"

namespace stablora::test {
namespace {

#ifdef _WIN32
/// On Windows the program's settings are in the registry: a test program keeps them under a key
/// of its own (STABLORA_REGISTRY_KEY), never under the person's, unless its caller names one.
[[maybe_unused]] const bool kOwnRegistryKey = [] {
  if (std::getenv("STABLORA_REGISTRY_KEY") == nullptr) {
    _putenv_s("STABLORA_REGISTRY_KEY", "stablora-test");
  }
  return true;
}();
#endif

}  // namespace

std::filesystem::path MakeTempDir() {
  static std::atomic<int> counter{0};
  // The process id separates test programs running at once, the counter separates calls within
  // one.
  std::filesystem::path dir =
      std::filesystem::temp_directory_path() /
      ("stablora_test_" + std::to_string(getpid()) + "_" + std::to_string(counter++));
  // Process ids get reused, so an earlier run may have left this folder behind.
  std::filesystem::remove_all(dir);
  std::filesystem::create_directories(dir);
  return dir;
}

void WriteCp932File(const std::filesystem::path& path, std::string_view utf8) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << EncodeCp932(utf8);
}

std::string ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buffer;
  // A missing or empty file inserts nothing, which only sets failbit, so str() still gives "".
  buffer << in.rdbuf();
  return buffer.str();
}

std::string ReadCp932File(const std::filesystem::path& path) {
  return DecodeCp932(ReadBytes(path));
}

void SetEnvironment(const char* name, const char* value) {
#ifdef _WIN32
  _putenv_s(name, value == nullptr ? "" : value);  // an empty value removes it
#else
  if (value == nullptr) {
    ::unsetenv(name);
  } else {
    ::setenv(name, value, 1);
  }
#endif
}

}  // namespace stablora::test

#ifdef __SANITIZE_THREAD__
// ThreadSanitizer: races whose accesses are made inside Qt's own libraries are left out. Qt is not
// built with the sanitizer, so the synchronisation of its threads (the file dialog's, the thread
// pool's) is not seen and its own work is reported as races. The reading thread's tests run no Qt
// code and are checked whole.
extern "C" const char* __tsan_default_suppressions() {
  return "race:libQt6Core.so\n"
         "race:libQt6Gui.so\n"
         "race:libQt6Widgets.so\n";
}
#endif
