// Placeholder: replaced by the real implementation.
#include "ui/search/mod_stablora_sel.h"

namespace stablora {

void BuildSearchForm(Form&) {}
SearchWindow::SearchWindow(Store& store, FrontEnd& frontEnd, AncestorPick& pick)
    : store_(store), frontEnd_(frontEnd), pick_(pick), form_("frm_Stablora_Sel", "Gallopia 配合検索ツール（血統検索）", 9180, 7530) {
  BuildSearchForm(form_);
  form_.SetEventHandler([this](const std::string& name, int index) { SearchDispatch(name, index); });
}

}  // namespace stablora
