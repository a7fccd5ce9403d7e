// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

bool MainWindow::ValidateInput() { return false; }
void MainWindow::CommitHorse(int) {}
void MainWindow::RegisterStallionEffects() {}

}  // namespace stablora
