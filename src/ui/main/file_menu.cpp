/*
 * Fills and serves the recent-folder menu, asks for another data folder, and shows the usage and
 * version windows. Both folder commands hand a path to the opener callback and do nothing while
 * none is set. The list and the menu items share one index, so a clicked item's index picks its
 * folder.
 */
#include <string>
#include <utility>
#include <vector>

#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::SetRecentFolders(std::vector<std::string> folders) {
  // Entries past the limit are dropped from the end, so the caller's order decides which folders
  // stay.
  if (folders.size() > static_cast<std::size_t>(kRecentFolderItems)) {
    folders.resize(kRecentFolderItems);
  }
  recentFolders_ = std::move(folders);
  // Visits unused items too, so a shorter list clears what a longer one left: with three folders,
  // items 0 to 2 read 1 to 3 and the rest are hidden.
  for (int i = 0; i < kRecentFolderItems; ++i) {
    Control& item = form_.Get("mnu_File_Recent", i);
    const bool used = i < static_cast<int>(recentFolders_.size());
    // The number is the item's access key.
    item.caption = used ? "&" + std::to_string(i + 1) + " " + recentFolders_[i] : std::string();
    item.visible = used;
  }
  form_.Get("mnu_File_RecentList").enabled = !recentFolders_.empty();
}

void MainWindow::OpenOtherFolder() {
  if (!folderOpener_) {
    return;
  }
  std::optional<std::string> chosen = frontEnd_.AskPath(
      {PathKind::OpenFolder, "データフォルダを開く", "", Utf8FromPath(store_.Directory)});
  if (chosen && !chosen->empty()) {
    folderOpener_(*chosen);
  }
}

void MainWindow::OpenRecentFolder(int index) {
  if (!folderOpener_ || index < 0 || index >= static_cast<int>(recentFolders_.size())) {
    return;
  }
  // A copy: the opener may give the window another list.
  const std::string folder = recentFolders_[index];
  folderOpener_(folder);
}

void MainWindow::ShowUsage() {
  Form help("frm_Stablora_Help", "使い方", 8400, 6600);
  BuildHelpForm(help);
  // The handler refers to the local form, so it must not run after this method returns.
  help.SetEventHandler([&help](const std::string& event, int) {
    if (event == "psh_End_Click") {
      help.Close();
    }
  });
  frontEnd_.RunModal(help);
}

void MainWindow::ShowAbout() {
  std::string text = "Gallopia 配合検索ツール";
  if (!version_.empty()) {
    text += " バージョン " + version_;
  }
  text += "\n\nMIT ライセンスで配布しています。\n\nデータフォルダ: " +
          (store_.Directory.empty() ? std::string("（カレントフォルダ）")
                                    : Utf8FromPath(store_.Directory));
  frontEnd_.ShowMessage({"バージョン情報", text, MsgIcon::None, MsgButtons::Ok, MsgAnswer::Ok});
}

}  // namespace stablora
