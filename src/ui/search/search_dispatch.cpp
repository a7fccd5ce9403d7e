// Placeholder: replaced by the real implementation.
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

void SearchWindow::SearchDispatch(std::string_view, int) {}
void SearchWindow::BuildSearchLists() {}
void OpenPedigreeSearch(Store&, FrontEnd&, AncestorPick&) {}

}  // namespace stablora
