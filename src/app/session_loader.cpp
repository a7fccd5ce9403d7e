#include <dlfcn.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <system_error>
#include <vector>

#include "app/commands.h"
#include "app/session_module.h"

namespace stablora {
namespace {

constexpr const char* kNoDisplayText =
    "stablora: ウィンドウを開く画面がありません（DISPLAY も WAYLAND_DISPLAY も設定されていませ"
    "ん）。画面なしで使えるのは --script、--export、--evaluate、--candidates です / no display "
    "for the window";

constexpr const char* kCannotLoadText =
    "stablora: 部品を読み込めません / cannot load the sessions module";

/// Whether Qt can be expected to find a display: a platform chosen by the person (offscreen, vnc,
/// eglfs ...), or an X or Wayland display named in the environment.
bool DisplayNamed() {
  for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
    const char* value = std::getenv(name);
    if (value != nullptr && *value != '\0') {
      return true;
    }
  }
  return false;
}

/// The places of the module, in the order they are tried: beside the program (the build tree),
/// then where installing puts it, STABLORA_MODULE_DIR (relative to the program's folder unless
/// absolute). Empty when the program's own file cannot be found.
std::vector<std::filesystem::path> ModuleCandidates() {
  std::error_code error;
  std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) {
    return {};
  }
  std::filesystem::path folder = program.parent_path();
  return {folder / kSessionModuleFile,
          (folder / STABLORA_MODULE_DIR / kSessionModuleFile).lexically_normal()};
}

/// Opens the first module that exists among the candidates (the last one when none does, so that
/// the message names where it was expected); null after telling why on standard error.
void* OpenModule(std::filesystem::path& opened) {
  std::vector<std::filesystem::path> candidates = ModuleCandidates();
  if (candidates.empty()) {
    std::cerr << kCannotLoadText << ": /proc/self/exe cannot be read\n";
    return nullptr;
  }
  opened = candidates.back();
  for (const std::filesystem::path& candidate : candidates) {
    std::error_code error;
    if (std::filesystem::exists(candidate, error)) {
      opened = candidate;
      break;
    }
  }
  // Lazy binding, as the program's own libraries had when it linked Qt's widgets itself: a
  // window's start pays only for the functions it calls.
  void* module = dlopen(opened.c_str(), RTLD_LAZY | RTLD_LOCAL);
  if (module == nullptr) {
    std::cerr << kCannotLoadText << ": " << dlerror() << "\n";
  }
  return module;
}

}  // namespace

int RunSession(int argc, char** argv, int form, const std::filesystem::path& dataDir,
               const std::string& scriptFile, const std::string& screenshotFile) {
  if (form == kStabloraWindowSession && !DisplayNamed()) {
    std::cerr << kNoDisplayText << "\n";
    return 1;
  }
  std::filesystem::path path;
  void* module = OpenModule(path);
  if (module == nullptr) {
    return 1;
  }
  // A module of another build of the program is refused before anything of it runs (its
  // request may be laid out otherwise).
  const auto* identity = static_cast<const char*>(dlsym(module, kSessionIdentityName));
  auto entry = reinterpret_cast<StabloraSessionEntry>(dlsym(module, kSessionEntryName));
  if (identity == nullptr || entry == nullptr ||
      std::strcmp(identity, STABLORA_SESSION_MODULE_IDENTITY) != 0) {
    std::cerr << kCannotLoadText << ": " << path.string() << " is not the module of stablora "
              << STABLORA_VERSION << " (" << (identity != nullptr ? identity : "no identity")
              << ")\n";
    return 1;
  }
  std::string folder = dataDir.string();
  StabloraSessionRequest request{
      argc, argv, form, folder.c_str(), scriptFile.c_str(), screenshotFile.c_str()};
  // The module stays loaded to the end of the process: its objects may outlive the session
  // (the sanitizer build's leak check sees them at exit).
  return entry(&request);
}

}  // namespace stablora
