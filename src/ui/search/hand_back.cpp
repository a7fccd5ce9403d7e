#include "engine/cells.h"
#include "engine/pedigree.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/names.h"
#include "store/source_register.h"
#include "text/cp932.h"
#include "text/narrow_text.h"
#include "text/utf8.h"
#include "ui/main/effect_boxes.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_side.h"

namespace stablora {
namespace {

/// An entry taken from a list as it stands.
std::string ListText(const Form& form, std::string_view list, int index) {
  return form.Find(list, index)->text;
}

/// An entry read back from a pedigree box.
std::string BoxName(const Form& form, std::string_view box, int index) {
  return NameFromBox(form.Find(box, index)->text);
}

/// The pedigree a side shows, position by position: positions 0, 1 and 3 stand in the lists,
/// the others in the boxes.
Pedigree ShownPedigree(const Form& form, const SearchSide& side) {
  Pedigree shown;
  shown[0] = ListText(form, side.nameList, 0);
  shown[1] = ListText(form, side.nameList, 1);
  shown[2] = BoxName(form, side.pedigreeBox, 2);
  shown[3] = ListText(form, side.nameList, 2);
  for (int p = 4; p <= 15; ++p) {
    shown[p] = BoxName(form, side.pedigreeBox, p);
  }
  return shown;
}

}  // namespace

int SearchWindow::SelectedOption() const {
  for (int i = 0; i <= 3; ++i) {
    if (form_.Find("opt_Sel", i)->value != 0) {
      return i;
    }
  }
  return -1;
}

std::string SearchWindow::TypedAnswerName() const {
  const std::string typed = Trim(form_.Find("txt_Uma_u")->text);
  if (IsBlankInput(typed)) {
    return {};
  }
  const char* mark = form_.Find("chk_Own_u")->value != 0 ? "*" : "+";
  return mark + NarrowText(typed);
}

bool SearchWindow::ValidateSearchChoice() {
  const int option = SelectedOption();
  const std::string typed = Trim(form_.Get("txt_Uma_u").text);
  bool missing = false;
  if (option == 0) {
    missing = !SideHoldsHorse(form_, kStallionSide);
  } else if (option == 1) {
    missing = !SideHoldsHorse(form_, kMareSide);
  } else if (option == 2) {
    missing = IsBlankInput(typed);
  }
  if (missing) {
    frontEnd_.ShowMessage(ErrorMessage(kMissingInput.title, kMissingInput.text));
    return false;
  }

  // A typed name goes into the panel and from there into the files. In "肌馬(登録)" it is
  // handed back to a box only from the horse's own box, where the name field is shown.
  const bool nameHandedBack = option == 2 || (option == 3 && pick_.PickSlot == 1);
  const std::string narrow = NarrowText(typed);
  // The mark is put in front of the typed name; a typed mark would make two.
  if (nameHandedBack && (!IsStorableName(narrow) || HasOriginMark(narrow))) {
    frontEnd_.ShowMessage(ErrorMessage(kBadCharacters.title, kBadCharacters.text));
    return false;
  }

  if (option == 2 && IsNameInUse(store_, narrow) > 0) {
    frontEnd_.ShowMessage(ErrorMessage(kNameTaken.title, kNameTaken.text));
    return false;
  }
  return true;
}

void SearchWindow::RegisterSourceFromSearch() {
  const std::string name = TypedAnswerName();
  if (name.empty()) {
    return;
  }
  const std::vector<std::string> effects = CheckedEffectNames(form_, "chk_Koka_u");
  const std::string effect1 = effects.size() > 0 ? effects[0] : std::string();
  const std::string effect2 = effects.size() > 1 ? effects[1] : std::string();
  store_.CurrentSourceRow = FindSource(store_, name);
  if (RegisterSourceEffects(store_, name, effect1, effect2)) {
    pick_.SourceRegistered = true;
  }
}

void SearchWindow::HandBackChoice(bool accepted) {
  pick_.Accepted = accepted;
  if (!accepted) {
    return;
  }
  const int option = SelectedOption();
  auto& answer = pick_.Answer;

  Pedigree handed;
  if (option == 0 || option == 1) {
    // The shown horse's own pedigree.
    handed = ShownPedigree(form_, option == 0 ? kStallionSide : kMareSide);
    pick_.AnswerName = handed[0];
  } else if (option == 2 || option == 3) {
    // A foal of the horse shown on the stallion side and the one on the mare side (a side that
    // shows none gives no ancestors).
    const auto parent = [this](const SearchSide& side) {
      return SideHoldsHorse(form_, side) ? ShownPedigree(form_, side) : Pedigree{};
    };
    pick_.AnswerName = TypedAnswerName();
    handed = FoalPedigree(pick_.AnswerName, parent(kStallionSide), parent(kMareSide));
  } else {
    return;
  }
  pick_.AnswerKind = option + 1;
  for (int p = 0; p < kPedigreePositions; ++p) {
    answer[p + 1] = handed[p];
  }
}

void SearchWindow::Decide() {
  if (!ValidateSearchChoice()) {
    return;
  }
  if (SelectedOption() == 2) {
    form_.SetMousePointer(MousePointer::Hourglass);
    RegisterSourceFromSearch();
    form_.SetMousePointer(MousePointer::Default);
  }
  HandBackChoice(true);
  form_.Close();
}

}  // namespace stablora
