// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::ShowInbreedSource(const std::string&) {}
void MainWindow::SaveInbreedSource() {}

}  // namespace stablora
