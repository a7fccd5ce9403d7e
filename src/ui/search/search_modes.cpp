/*
 * Fills the search window's list controls and lays the window out for its four modes. At load,
 * FillSearchLists puts the opening mode in CurrentSearchMode, and ApplySearchMode(0) then resets
 * everything and lays the window out for that mode; calls with 1 to 4 change the mode. Resets come
 * before enabling, because EnableSide derives each criterion list's lock from its check box.
 */
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_side.h"

namespace stablora {
namespace {

void SetVisible(Form& form, std::string_view name, int index, bool visible) {
  form.Get(name, index).visible = visible;
}

}  // namespace

void SearchWindow::FillSearchLists() {
  // Each list control: the empty item, then the entries of its list (shared, not copied).
  const SearchLists& l = Lists;
  form_.SetItems(form_.Get("cbo_Uma_m", 0), l.Items[kStallionNameItems]);
  form_.SetItems(form_.Get("cbo_Uma_f", 0), l.Items[kMareNameItems]);
  form_.SetItems(form_.Get("cbo_Uma_m", 1), l.Items[kStallionSireItems]);
  form_.SetItems(form_.Get("cbo_Uma_m", 2), l.Items[kStallionDamSireItems]);
  form_.SetItems(form_.Get("cbo_Uma_f", 1), l.Items[kMareSireItems]);
  form_.SetItems(form_.Get("cbo_Uma_f", 2), l.Items[kMareDamSireItems]);

  const int mode = pick_.InitialMode;
  const int slot = pick_.PickSlot;
  if (mode >= 1 && mode <= 4) {
    // The button's own Click is dropped by the busy rule; ApplySearchMode (0) follows.
    form_.SetValue(form_.Get("opt_Sel", mode - 1), 1);
    const bool stallionMode = mode == 1 || mode == 3;
    // Slot 1 fixes the sex in every mode; slots above 8 do so only in mode 1. Mode 1 with slot 9
    // disables options 1 and 3, while mode 2 with slot 9 leaves all four enabled.
    const bool disable = slot == 1 || (mode == 1 && slot > 8);
    if (disable) {
      // The two options of the other sex.
      const int first = stallionMode ? 1 : 0;
      form_.Get("opt_Sel", first).enabled = false;
      form_.Get("opt_Sel", first + 2).enabled = false;
    }
  }
  CurrentSearchMode = mode;
}

void SearchWindow::ApplySearchMode(int mode) {
  switch (mode) {
    case 0:
      ResetSearchSide(SearchPart::All, false);
      break;
    case 1:
      // This mode hands back only the stallion side, which therefore keeps its choice.
      ResetSearchSide(SearchPart::MareSide, false);
      ResetSearchSide(SearchPart::Registration, false);
      CurrentSearchMode = 1;
      break;
    case 2:
      ResetSearchSide(SearchPart::StallionSide, false);
      ResetSearchSide(SearchPart::Registration, false);
      CurrentSearchMode = 2;
      break;
    case 3:
      // Nothing is reset, since the horses shown on both sides become the parents of the typed
      // name.
      CurrentSearchMode = 3;
      break;
    case 4:
      // The typed name survives because this mode can use it too; the effects are stored only in
      // mode 3.
      ResetSearchSide(SearchPart::Registration, true);
      CurrentSearchMode = 4;
      break;
    default:
      return;
  }

  // Reads the stored mode, not the argument, so that a call with 0 lays out the opening mode.
  const int c = CurrentSearchMode;
  if (c >= 1 && c <= 4) {
    EnableSide(kStallionSide, c != 2);
    EnableSide(kMareSide, c != 1);

    const bool nameFields = c == 3 || (c == 4 && pick_.PickSlot == 1);
    SetVisible(form_, "lbl_Uma_u", -1, nameFields);
    SetVisible(form_, "txt_Uma_u", -1, nameFields);
    SetVisible(form_, "chk_Own_u", -1, nameFields);
    SetVisible(form_, "lbl_Koka_u", -1, c == 3);
    for (int i = 0; i <= 7; ++i) {
      SetVisible(form_, "chk_Koka_u", i, c == 3);
    }
  }

  // Switches on the argument, so the load call moves no focus. It comes last, when the target is
  // already enabled and visible.
  switch (mode) {
    case 1:
      form_.SetFocus(form_.Get("cbo_Uma_m", 0));
      break;
    case 2:
      form_.SetFocus(form_.Get("cbo_Uma_f", 0));
      break;
    case 3:
      form_.SetFocus(form_.Get("txt_Uma_u"));
      break;
    case 4:
      form_.SetFocus(pick_.PickSlot == 1 ? form_.Get("txt_Uma_u") : form_.Get("cbo_Uma_m", 0));
      break;
    default:
      break;
  }
}

void SearchWindow::EnableSide(const SearchSide& side, bool enabled) {
  Control& names = form_.Get(side.nameList, 0);
  names.enabled = enabled;
  for (int i = 0; i <= 2; ++i) {
    form_.Get(side.listLabel, i).enabled = enabled;  // a label greys with its list
  }
  form_.Get(side.criterionBox, 0).enabled = false;
  for (int i = 1; i <= 2; ++i) {
    Control& list = form_.Get(side.nameList, i);
    Control& check = form_.Get(side.criterionBox, i);
    list.enabled = enabled;
    check.enabled = enabled;
    if (enabled) {
      // A disabled side keeps its old locks; they are worked out again here when it is next
      // enabled.
      list.locked = check.value == 0;
    }
  }
  if (enabled) {
    names.locked = false;
  }
  for (int p = 0; p <= 15; ++p) {
    form_.Get(side.pedigreeBox, p).enabled = enabled;
  }
}

// Item 0 of each list is the empty one. Locks are left as they are.
void SearchWindow::ResetSide(const SearchSide& side) {
  form_.SetListIndex(form_.Get(side.nameList, 0), 0);
  form_.SetValue(form_.Get(side.criterionBox, 0), 1);
  for (int i = 1; i <= 2; ++i) {
    form_.SetListIndex(form_.Get(side.nameList, i), 0);
    form_.SetValue(form_.Get(side.criterionBox, i), 0);
  }
  for (int p = 0; p <= 15; ++p) {
    form_.SetText(form_.Get(side.pedigreeBox, p), "");
  }
}

void SearchWindow::ResetSearchSide(SearchPart part, bool keepName) {
  const bool all = part == SearchPart::All;
  for (const SearchSide* side : {&kStallionSide, &kMareSide}) {
    const SearchPart own = side->stallion ? SearchPart::StallionSide : SearchPart::MareSide;
    if (all || part == own) {
      ResetSide(*side);
      if (part == own) {
        // The name list may still be narrowed by the criteria just cleared, so it is rebuilt after
        // the reset.
        SearchSideRows(*side);
      }
    }
  }
  if (all || part == SearchPart::Registration) {
    if (!keepName) {
      form_.SetText(form_.Get("txt_Uma_u"), "");
    }
    for (int i = 0; i <= 7; ++i) {
      form_.SetValue(form_.Get("chk_Koka_u", i), 0);
    }
  }
}

}  // namespace stablora
