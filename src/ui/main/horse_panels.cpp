// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::ShowStallion(int) {}
void MainWindow::ShowMare(int) {}
void MainWindow::RefreshHorseInPanels(const std::string&) {}

}  // namespace stablora
