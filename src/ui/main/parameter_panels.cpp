// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::RecalcStallionPanel() {}
void MainWindow::RecalcMarePanel() {}
void MainWindow::RecalcEntryRow() {}

}  // namespace stablora
