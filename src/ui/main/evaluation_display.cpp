// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::ShowEvaluation() {}

}  // namespace stablora
