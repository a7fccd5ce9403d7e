// Placeholder: replaced by the real implementation.
#include "ui/main/mod_stablora.h"

namespace stablora {

void MainWindow::DispatchMainEvent(std::string_view, int) {}

}  // namespace stablora
