#include "store/picture_names.h"

#include <algorithm>
#include <fstream>
#include <iterator>
#include <string_view>
#include <system_error>

#include "store/file_change.h"
#include "store/folder_lock.h"
#include "store/old_data_import.h"
#include "store/plans.h"
#include "store/startup.h"

namespace stablora {
namespace {

constexpr const char* kFolderFiles[] = {
    kStallionMasterFile,  kMareMasterFile,  kSourceMasterFile,  kNickMasterFile,
    kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile, kOldStallionFile,
    kOldMareFile,         kOldSourceFile,   kPlanFile,          kJournalFile,
    kLockFileName};

/// Whether file name `name` is `dataName`; on Windows, whose file systems name files without
/// case, whatever the case of its letters.
bool IsNamed(const std::filesystem::path& name, std::string_view dataName) {
#ifdef _WIN32
  const std::wstring wide = name.native();
  return wide.size() == dataName.size() &&
         std::equal(wide.begin(), wide.end(), dataName.begin(), [](wchar_t a, char b) {
           auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
           return lower(a) == lower(static_cast<unsigned char>(b));
         });
#else
  return name == dataName;
#endif
}

/// Whether `picture` (no link) is a data file of `folder`: by name there, or the same file.
bool IsDataFileOf(const std::filesystem::path& folder, const std::filesystem::path& picture) {
  std::error_code error;
  const std::filesystem::path pictureDir =
      picture.has_parent_path() ? picture.parent_path() : std::filesystem::path(".");
  const bool inFolder = std::filesystem::equivalent(folder, pictureDir, error);
  for (const char* name : kFolderFiles) {
    if (inFolder && IsNamed(picture.filename(), name)) {
      return true;
    }
    std::error_code sameError;
    if (std::filesystem::equivalent(folder / name, picture, sameError)) {
      return true;  // a hard link to a data file, or another name of it
    }
  }
  return false;
}

/// Whether the plain file at `picture` may be replaced by a picture of `kinds`: it is empty or
/// already such a picture.
bool HoldsPictureOf(const std::filesystem::path& picture, PictureKinds kinds) {
  std::ifstream in(picture, std::ios::binary);
  char head[8] = {};
  in.read(head, sizeof head);
  const std::string_view read(head, static_cast<std::size_t>(in.gcount()));
  constexpr std::string_view kPng("\x89PNG\r\n\x1a\n", 8);
  constexpr std::string_view kPdf("%PDF-");
  return read.empty() || read == kPng ||
         (kinds == PictureKinds::kPngOrPdf && read.substr(0, kPdf.size()) == kPdf);
}

}  // namespace

bool MayWritePictureAt(const std::filesystem::path& folder, const std::filesystem::path& picture,
                       PictureKinds kinds) {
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
  if (IsDataFileOf(dir, named)) {
    return false;
  }
  std::filesystem::file_status status = std::filesystem::status(named, error);
  if (error || !std::filesystem::exists(status)) {
    return true;  // nothing there yet (or nothing to be told): the picture's writer tells
  }
  return std::filesystem::is_regular_file(status) && HoldsPictureOf(named, kinds);
}

std::string RefusedPictureText(const std::string& path) {
  return "この名前には画像を書きません: " + path;
}

}  // namespace stablora
