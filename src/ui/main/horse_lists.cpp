// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::FillHorseLists(int) {}
void MainWindow::SortStallions(int, int) {}
void MainWindow::SortMares(int, int) {}
void MainWindow::SetStallionFilter(int) {}
void MainWindow::SetMareFilter(int) {}

}  // namespace stablora
