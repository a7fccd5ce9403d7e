// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::SwitchWorkMode(int) {}
void MainWindow::ClearPanels(PanelSelector) {}

}  // namespace stablora
