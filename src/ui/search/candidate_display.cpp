// Placeholder: replaced by the real implementation.
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

void SearchWindow::ShowStallionCandidate(int, int) {}
void SearchWindow::ShowMareCandidate(int, int) {}
void SearchWindow::SearchStallions() {}
void SearchWindow::SearchMares() {}
void SearchWindow::ToggleSearchCriterion(int) {}

}  // namespace stablora
