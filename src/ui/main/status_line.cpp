/*
 * Keeps the status line's text in the sts_Status caption; NoteChange also gives it to the undo
 * history.
 */
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::NoteChange(const std::string& text) {
  history_.Describe(text);
  ShowStatus(text);
}

void MainWindow::ShowStatus(std::string text) {
  form_.Get("sts_Status").caption = std::move(text);
}

const std::string& MainWindow::StatusText() const {
  return form_.Find("sts_Status")->caption;
}

}  // namespace stablora
