// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::PickAncestor(int, int) {}
void MainWindow::PlacePickedPedigree(int, int) {}

}  // namespace stablora
