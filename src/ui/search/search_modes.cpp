// Placeholder: replaced by the real implementation.
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

void SearchWindow::FillSearchLists() {}
void SearchWindow::ApplySearchMode(int) {}
void SearchWindow::ResetSearchSide(int, int) {}

}  // namespace stablora
