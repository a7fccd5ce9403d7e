#pragma once

#include <filesystem>
#include <string>

#include <QSettings>

#include "store/folder_lock.h"

namespace stablora {

// The data folder of a window or a scripted session: which folder opens, and its hold.

/// The first of the four master files that `folder` lacks (as FileInFolder names it), or empty
/// when the folder holds all four: a folder holds data when this is empty.
std::string MissingMasterFile(const std::filesystem::path& folder);

/// The message of a folder without data: "データファイルを読み込めません: FILE".
std::string MissingDataText(const std::string& missingFile);

/// The message of a folder that another window or scripted session holds.
std::string FolderBusyText(const std::filesystem::path& folder);

/// The person's settings of the program ($XDG_CONFIG_HOME/stablora/stablora.conf): the folder
/// opened last, the main window's place.
QSettings UserSettings();

/// The folder that the window form opened last (the settings of the user, kept by Qt under
/// XDG_CONFIG_HOME), or empty when none was remembered.
std::filesystem::path RememberedFolder();

/// Remembers `folder` (made absolute) as the one the window form opened last.
void RememberFolder(const std::filesystem::path& folder);

/// The folder that a window or a scripted session opens before asking anyone: `named` when not
/// empty (a data file named, as "open with" passes it, stands for its folder); else the current
/// directory (".") when it holds data; else the remembered folder when it still holds data; else
/// empty (the window asks the person).
std::filesystem::path FolderToOpen(const std::filesystem::path& named);

/// The folder made absolute, as the messages name a folder.
std::filesystem::path AbsoluteFolder(const std::filesystem::path& folder);

/// Checks that `folder` holds data and holds it with `lock` for a window or a scripted session.
/// Empty when the session may start there; otherwise the message that refuses it (no data, or
/// the folder held by another session, which goes on undisturbed, or a folder that cannot be
/// locked at all, by the folder's own lock or by a lock file). `tidy` is set when the folder is
/// now held and the leftovers of broken saves are to be removed (RemoveLeftoverTemporaryFiles),
/// which the caller does once nothing else may stop the session first.
std::string HoldFolder(const std::filesystem::path& folder, FolderLock& lock, bool& tidy);

}  // namespace stablora
