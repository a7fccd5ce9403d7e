#include "app/data_folder.h"

#include <iostream>
#include <system_error>

#include <QSettings>
#include <QString>

#include "store/overlay_save.h"

namespace stablora {
namespace {

constexpr const char* kLastFolderKey = "data/lastFolder";

}  // namespace

QSettings UserSettings() {
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("stablora"),
                   QStringLiteral("stablora"));
}

std::string FileInFolder(const std::filesystem::path& folder, const std::string& name) {
  if (folder.empty() || folder == ".") {
    return name;
  }
  return (folder / name).string();
}

std::string MissingMasterFile(const std::filesystem::path& folder) {
  for (const char* name :
       {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile}) {
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / name, error)) {
      return FileInFolder(folder, name);
    }
  }
  return {};
}

std::string MissingDataText(const std::string& missingFile) {
  return "データファイルを読み込めません: " + missingFile;
}

std::string FolderBusyText(const std::filesystem::path& folder) {
  return "このデータフォルダは別のウィンドウで使用中です: " + folder.string();
}

std::filesystem::path RememberedFolder() {
  QString folder = UserSettings().value(kLastFolderKey).toString();
  return std::filesystem::path(folder.toStdString());
}

void RememberFolder(const std::filesystem::path& folder) {
  QSettings settings = UserSettings();
  settings.setValue(kLastFolderKey, QString::fromStdString(AbsoluteFolder(folder).string()));
  settings.sync();
}

std::filesystem::path FolderToOpen(const std::filesystem::path& named) {
  if (!named.empty()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(named, error)) {
      return AbsoluteFolder(named).parent_path();
    }
    return named;
  }
  if (MissingMasterFile(".").empty()) {
    return ".";
  }
  std::filesystem::path remembered = RememberedFolder();
  if (!remembered.empty() && MissingMasterFile(remembered).empty()) {
    return remembered;
  }
  return {};
}

std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) {
    return folder;
  }
  absolute = absolute.lexically_normal();
  // A folder written with a trailing slash is named without it.
  if (!absolute.has_filename() && absolute.has_relative_path()) {
    absolute = absolute.parent_path();
  }
  return absolute;
}

std::string ClaimFolder(const std::filesystem::path& folder, FolderLock& lock) {
  std::string missing = MissingMasterFile(folder);
  if (!missing.empty()) {
    return MissingDataText(missing);
  }
  FolderLock::Outcome outcome = lock.Acquire(folder);
  if (outcome == FolderLock::Outcome::kBusy) {
    return FolderBusyText(AbsoluteFolder(folder));
  }
  if (outcome == FolderLock::Outcome::kHeld) {
    RemoveLeftoverTemporaryFiles(folder);
  }
  return {};
}

ScriptedSessionFolder ClaimFolderWithoutDialog(const std::filesystem::path& named,
                                               FolderLock& lock) {
  ScriptedSessionFolder where;
  where.folder = FolderToOpen(named);
  if (where.folder.empty()) {
    where.folder = ".";
  }
  where.refusal = ClaimFolder(where.folder, lock);
  return where;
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

}  // namespace stablora
