// Placeholder: replaced by the real implementation.
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

int SearchWindow::ValidateSearchChoice() { return 0; }
void SearchWindow::RegisterSourceFromSearch() {}
void SearchWindow::HandBackChoice(int) {}

}  // namespace stablora
