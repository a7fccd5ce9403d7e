#pragma once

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
/// old stallion, mare and source files (an empty part: no such file), taken over in a folder kept
/// in memory. The overlays are saved into memory. Then the tables must hold what start-up
/// guarantees, and a save of them must read back as they are.
inline std::string CheckOldDataInput(const std::string& bytes) {
  std::vector<std::string> parts = SplitInput(bytes, 4);
  const char* oldFiles[] = {kOldStallionFile, kOldMareFile, kOldSourceFile};
  Store store;
  if (!LoadTables(store, parts[0], "")) {
    return CheckTables(store);
  }
  MemoryFileSystem files;
  for (int k = 0; k < 3; ++k) {
    if (!parts[k + 1].empty()) {
      files.files[oldFiles[k]] = parts[k + 1];
    }
  }
  YesMessages messages;
  store.Directory = kNoFolder;
  store.Files = &files;
  store.Messages = &messages;
  ImportOldData(store);
  store.Files = &SystemFileSystem();
  store.Folder.reset();
  store.OverlaysOnDisk.clear();
  store.Messages = nullptr;
  for (const auto& [name, content] : files.files) {
    if (name.find('/') != std::string::npos) {
      return "a save wrote outside the data folder";
    }
  }
  if (std::string failure = CheckSavedOverlaysReadBack(store, parts[0]); !failure.empty()) {
    return failure;
  }
  return CheckTables(store);
}

}  // namespace stablora::fuzz
