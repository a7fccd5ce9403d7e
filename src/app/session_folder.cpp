/*
 * Settles which data folder a session opens, checks that its four master files are there, and
 * takes the lock on it. Failures come back as message texts, an empty string meaning success. The
 * last folder and the recent list live in the user's settings; every access opens its own
 * QSettings, so the stored values are the only state these functions share.
 */
#include "app/session_folder.h"

#include <fstream>
#include <system_error>

#include <QSettings>
#include <QString>
#include <QStringList>

#include "app/data_folder.h"
#include "store/startup.h"
#include "store/store.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr const char* kLastFolderKey = "data/lastFolder";
constexpr const char* kRecentFoldersKey = "data/recentFolders";
constexpr int kMostRecentFolders = 8;

// Replaces the whole stored list, so callers read it with RecentFolders, change it and pass it
// back.
void SaveRecentFolders(const std::vector<std::string>& folders) {
  QStringList list;
  for (const std::string& folder : folders) {
    list << QString::fromStdString(folder);
  }
  QSettings settings = UserSettings();
  settings.setValue(kRecentFoldersKey, list);
  settings.sync();
}

}  // namespace

QSettings UserSettings() {
#ifdef Q_OS_WIN
  // In the registry (HKEY_CURRENT_USER\Software\stablora); a test gives each run a key of its
  // own there, as it gives one a settings folder of its own on Linux (XDG_CONFIG_HOME).
  QString key = qEnvironmentVariable("STABLORA_REGISTRY_KEY");
  if (!key.isEmpty()) {
    return QSettings(QStringLiteral("HKEY_CURRENT_USER\\Software\\") + key,
                     QSettings::NativeFormat);
  }
#endif
  return QSettings(QSettings::NativeFormat, QSettings::UserScope, QStringLiteral("stablora"),
                   QStringLiteral("stablora"));
}

std::string MissingMasterFile(const std::filesystem::path& folder) {
  for (const char* name :
       {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile}) {
    // With the error code a path that cannot be examined counts as missing instead of throwing.
    std::error_code error;
    if (!std::filesystem::is_regular_file(folder / name, error)) {
      return FileInFolder(folder, name);
    }
  }
  return {};
}

std::string FolderDataProblem(const std::filesystem::path& folder) {
  std::string missing;
  std::string unreadable;
  for (const char* name :
       {kStallionMasterFile, kMareMasterFile, kSourceMasterFile, kNickMasterFile}) {
    const std::filesystem::path path = folder / name;
    std::error_code error;
    const std::filesystem::file_status status = std::filesystem::status(path, error);
    if (status.type() == std::filesystem::file_type::not_found) {
      missing += (missing.empty() ? "" : ", ") + std::string(name);
      continue;
    }
    std::ifstream readable(path, std::ios::binary);
    // The type is tested as well as the opening, because a directory can be opened for reading on
    // some systems. Only the first such file is kept.
    if (unreadable.empty() && (status.type() != std::filesystem::file_type::regular || !readable)) {
      unreadable = FileInFolder(folder, name);
    }
  }
  // Missing files outrank an unreadable one: with one of each, only the missing one is told.
  if (!missing.empty()) {
    return "データファイルが見つかりません: " + Utf8FromPath(AbsoluteFolder(folder)) + "（" +
           missing + "）";
  }
  return unreadable.empty() ? std::string() : MissingDataText(unreadable);
}

std::string MissingDataText(const std::string& missingFile) {
  return "データファイルを読み込めません: " + missingFile;
}

std::string FolderBusyText(const std::filesystem::path& folder) {
  return "このデータフォルダは別のウィンドウで使用中です: " + Utf8FromPath(folder);
}

std::filesystem::path RememberedFolder() {
  QString folder = UserSettings().value(kLastFolderKey).toString();
  return PathFromUtf8(folder.toStdString());
}

void RememberFolder(const std::filesystem::path& folder) {
  const std::string absolute = Utf8FromPath(AbsoluteFolder(folder));
  {
    // The block ends this QSettings object before the recent list is read and written through
    // others.
    QSettings settings = UserSettings();
    settings.setValue(kLastFolderKey, QString::fromStdString(absolute));
    settings.sync();
  }
  std::vector<std::string> recent = RecentFolders();
  // Taking the old entry out first prevents a duplicate: A, B, C becomes C, A, B when C is opened
  // again.
  std::erase(recent, absolute);
  recent.insert(recent.begin(), absolute);
  // A new folder on top of eight makes nine, and the oldest drops off the end.
  if (recent.size() > static_cast<std::size_t>(kMostRecentFolders)) {
    recent.resize(kMostRecentFolders);
  }
  SaveRecentFolders(recent);
}

std::vector<std::string> RecentFolders() {
  std::vector<std::string> folders;
  for (const QString& folder : UserSettings().value(kRecentFoldersKey).toStringList()) {
    if (!folder.isEmpty() && folders.size() < static_cast<std::size_t>(kMostRecentFolders)) {
      folders.push_back(folder.toStdString());
    }
  }
  return folders;
}

// Entries are compared as text, so the folder must be spelled as RecentFolders gave it.
void ForgetRecentFolder(const std::string& folder) {
  std::vector<std::string> recent = RecentFolders();
  std::erase(recent, folder);
  SaveRecentFolders(recent);
}

std::filesystem::path NamedOrCurrentFolder(const std::filesystem::path& named) {
  if (!named.empty()) {
    std::error_code error;
    if (std::filesystem::is_regular_file(named, error)) {
      // Made absolute first, since a bare file name has an empty parent path, which would read as
      // no folder.
      return AbsoluteFolder(named).parent_path();
    }
    return named;
  }
  if (MissingMasterFile(".").empty()) {
    return ".";
  }
  return {};
}

// A named folder is returned even when it holds no data, so a wrong name is not silently replaced
// by the remembered folder.
std::filesystem::path FolderToOpen(const std::filesystem::path& named) {
  std::filesystem::path folder = NamedOrCurrentFolder(named);
  if (!folder.empty()) {
    return folder;
  }
  std::filesystem::path remembered = RememberedFolder();
  if (!remembered.empty() && MissingMasterFile(remembered).empty()) {
    return remembered;
  }
  return {};
}

// Works on the text of the path without following links. In /home/x, "." becomes "/home/x/." and
// then "/home/x/", and loses its slash below.
std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder) {
  std::error_code error;
  std::filesystem::path absolute = std::filesystem::absolute(folder, error);
  if (error) {
    return folder;
  }
  absolute = absolute.lexically_normal();
  // A folder written with a trailing slash is named without it.
  if (!absolute.has_filename() && absolute.has_relative_path()) {
    // The root "/" has no relative part, so it never gets here and keeps its slash.
    absolute = absolute.parent_path();
  }
  return absolute;
}

// Data is checked before locking, so a folder without master files is refused without a lock being
// tried.
std::string HoldFolder(const std::filesystem::path& folder, FolderLock& lock, bool& tidy) {
  tidy = false;
  std::string missing = MissingMasterFile(folder);
  if (!missing.empty()) {
    return MissingDataText(missing);
  }
  FolderLock::Outcome outcome = lock.Acquire(folder);
  if (outcome == FolderLock::Outcome::kBusy) {
    return FolderBusyText(AbsoluteFolder(folder));
  }
  if (outcome == FolderLock::Outcome::kRefused) {
    return "このデータフォルダをロックできません: " + Utf8FromPath(AbsoluteFolder(folder));
  }
  // An outcome other than kBusy and kRefused lets the session start, but only kHeld permits
  // tidying.
  tidy = outcome == FolderLock::Outcome::kHeld;
  return {};
}

}  // namespace stablora
