#pragma once

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "fuzz/data_file_checks.h"
#include "store/messages.h"
#include "store/old_data_import.h"

// What must hold for any old data files at all that are taken over: the fuzz target of the
// take-over and the corpus replay test run the same checks.
namespace stablora::fuzz {

/// Says Yes to every question and forgets every message.
class YesMessages : public StoreMessages {
 public:
  void ShowError(const std::string&, const std::string&) override {}
  bool AskYesNo(const std::string&, const std::string&) override { return true; }
};

/// The input split at its NUL bytes into the master bytes (every table's master file) and the
/// old stallion, mare and source files (an empty part: no such file), taken over in `dir`, a
/// folder of the caller's that holds nothing else. The overlays are saved into memory. Then the
/// tables must hold what start-up guarantees, and a save of them must read back as they are.
inline std::string CheckOldDataInput(const std::string& bytes, const std::filesystem::path& dir) {
  std::vector<std::string> parts = SplitInput(bytes, 4);
  const char* oldFiles[] = {kOldStallionFile, kOldMareFile, kOldSourceFile};
  for (int k = 0; k < 3; ++k) {
    std::filesystem::path path = dir / oldFiles[k];
    std::filesystem::remove(path);
    if (parts[k + 1].empty()) {
      continue;
    }
    std::FILE* out = std::fopen(path.c_str(), "wb");
    if (out == nullptr) {
      return "cannot write the old file";
    }
    std::fwrite(parts[k + 1].data(), 1, parts[k + 1].size(), out);
    std::fclose(out);
  }
  Store store;
  if (!LoadTables(store, parts[0], "")) {
    return CheckTables(store);
  }
  MemoryFileSystem files;
  YesMessages messages;
  store.Directory = dir;
  store.Files = &files;
  store.Messages = &messages;
  ImportOldData(store);
  store.Files = &SystemFileSystem();
  store.Messages = nullptr;
  for (const auto& [path, content] : files.files) {
    if (std::filesystem::path(path).parent_path() != dir) {
      return "a save wrote outside the data folder";
    }
  }
  if (std::string failure = CheckSavedOverlaysReadBack(store, parts[0]); !failure.empty()) {
    return failure;
  }
  return CheckTables(store);
}

}  // namespace stablora::fuzz
