// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::ConditionBoxClicked(int) {}
void MainWindow::RebuildStallionList(int) {}
void MainWindow::RebuildMareList(int) {}

}  // namespace stablora
