#include "app/data_folder.h"

#include <algorithm>
#include <fstream>
#include <iostream>
#include <iterator>
#include <system_error>

#include "store/file_change.h"
#include "store/folder_lock.h"
#include "store/old_data_import.h"
#include "store/startup.h"

namespace stablora {

std::string FileInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (folder.empty() || folder == ".") {
    return name;
  }
  return (folder / name).string();
}

bool LoadForReading(Store& store, const std::filesystem::path& folder) {
  store.Directory = folder;
  StartUpResult result = StartUp(store, false, LoadPurpose::kReadingOnly);
  if (result.status == StartUpResult::kOk) {
    return true;
  }
  result.file = FileInFolder(folder, result.file);
  std::cerr << StartUpErrorText(result) << "\n";
  return false;
}

bool MayWritePictureAt(const std::filesystem::path& folder, const std::filesystem::path& picture) {
  static constexpr const char* kFolderFiles[] = {
      kStallionMasterFile,  kMareMasterFile,  kSourceMasterFile,   kNickMasterFile,
      kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile,  kOldStallionFile,
      kOldMareFile,         kOldSourceFile,   "Stablora_plan.txt", kJournalFile,
      kLockFileName};
  std::error_code error;
  const std::filesystem::path dir = folder.empty() ? std::filesystem::path(".") : folder;
  // A link is judged by the name it leads to: writing the picture would create or replace that.
  std::filesystem::path named = picture;
  for (int depth = 0; depth < 40 && std::filesystem::is_symlink(named, error); ++depth) {
    const std::filesystem::path target = std::filesystem::read_symlink(named, error);
    if (error) {
      return false;
    }
    named = target.is_absolute() ? target : named.parent_path() / target;
  }
  if (std::filesystem::is_symlink(named, error)) {
    return false;  // a loop of links
  }
  if (named != picture) {
    return MayWritePictureAt(folder, named);
  }
  const std::filesystem::path pictureDir =
      picture.has_parent_path() ? picture.parent_path() : std::filesystem::path(".");
  const bool inFolder = std::filesystem::equivalent(dir, pictureDir, error);
  for (const char* name : kFolderFiles) {
    if (inFolder && picture.filename() == name) {
      return false;
    }
    std::error_code sameError;
    if (std::filesystem::equivalent(dir / name, picture, sameError)) {
      return false;  // a link to a data file, or another name of it
    }
  }
  std::filesystem::file_status status = std::filesystem::status(picture, error);
  if (error || !std::filesystem::exists(status)) {
    return true;  // nothing there yet (or nothing to be told): the picture's writer tells
  }
  if (!std::filesystem::is_regular_file(status)) {
    return false;
  }
  std::ifstream in(picture, std::ios::binary);
  char signature[8] = {};
  in.read(signature, sizeof signature);
  static constexpr char kPng[8] = {'\x89', 'P', 'N', 'G', '\r', '\n', '\x1a', '\n'};
  return in.gcount() == 0 || std::equal(std::begin(kPng), std::end(kPng), signature);
}

}  // namespace stablora
