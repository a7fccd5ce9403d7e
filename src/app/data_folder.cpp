/*
 * Reads a folder's tables into a store and, when start-up fails, puts the folder before the
 * failing file's name so that the message says where it lies.
 */
#include "app/data_folder.h"

#include <iostream>

#include "store/startup.h"
#include "text/utf8.h"

namespace stablora {

std::string FileInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (folder.empty() || folder == ".") {
    return name;
  }
  return Utf8FromPath(folder / PathFromUtf8(name));
}

bool LoadForReading(Store& store, const std::filesystem::path& folder) {
  // Set before StartUp, which is given the folder through the store.
  store.Directory = folder;
  StartUpResult result = StartUp(store, false, LoadPurpose::kReadingOnly);
  if (result.status == StartUpResult::kOk) {
    return true;
  }
  result.file = FileInFolder(folder, result.file);
  std::cerr << StartUpErrorText(result) << "\n";
  return false;
}

}  // namespace stablora
