#pragma once

#include <filesystem>
#include <string>
#include <vector>

#include <QSettings>

#include "store/folder_lock.h"

namespace stablora {

// The data folder of a window or a scripted session: which folder opens, and its hold.

/// The first of the four master files that `folder` lacks (as FileInFolder names it), or empty
/// when the folder holds all four: a folder holds data when this is empty.
std::string MissingMasterFile(const std::filesystem::path& folder);

/// The message of a folder without data: "データファイルを読み込めません: FILE".
std::string MissingDataText(const std::string& missingFile);

/// What the window tells of a folder whose data it cannot read, empty when every master file is
/// there and can be read: "データファイルが見つかりません: FOLDER（Stablora_m.txt, …）" naming
/// every master file that is not there, else "データファイルを読み込めません: FILE" for the first
/// that is there but is no plain file or cannot be opened.
std::string FolderDataProblem(const std::filesystem::path& folder);

/// The message of a folder that another window or scripted session holds.
std::string FolderBusyText(const std::filesystem::path& folder);

/// The person's settings of the program ($XDG_CONFIG_HOME/stablora/stablora.conf): the folder
/// opened last, the main window's place.
QSettings UserSettings();

/// The folder that the window form opened last (the settings of the user, kept by Qt under
/// XDG_CONFIG_HOME), or empty when none was remembered.
std::filesystem::path RememberedFolder();

/// Remembers `folder` (made absolute) as the one the window form opened last, and puts it first
/// among the recent folders.
void RememberFolder(const std::filesystem::path& folder);

/// The folders the window form opened, the latest first, at most eight.
std::vector<std::string> RecentFolders();

/// Takes `folder` out of the recent folders (one that has gone).
void ForgetRecentFolder(const std::string& folder);

/// The folder named or at hand: `named` when not empty (a data file named, as "open with" passes
/// it, stands for its folder); else the current directory (".") when it holds data; else empty.
/// A scripted session opens this one, so that what it does never depends on the settings.
std::filesystem::path NamedOrCurrentFolder(const std::filesystem::path& named);

/// The folder that the window opens before asking anyone: NamedOrCurrentFolder of `named`; else
/// the remembered folder when it still holds data; else empty (the window asks the person).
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
