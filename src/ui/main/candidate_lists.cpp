#include <string>
#include <vector>

#include "engine/evaluation.h"
#include "store/lookups.h"
#include "store/names.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {

int ConditionRequest(Form& form, const PanelSide& side) {
  auto box = [&](ConditionBox b) -> Control& {
    return form.Get(side.markBoxes[static_cast<int>(b)]);
  };
  int request = 0;
  if (box(ConditionBox::Nick).value == 1) {
    request |= kNickMark;
  }
  int inbreed = box(ConditionBox::Inbreed).value;
  if (inbreed == 1) {
    request |= kInbreedMark;
  } else if (inbreed == 2) {
    request |= kOutbreedMark;
  }
  if (box(ConditionBox::Miracle).value == 1) {
    request |= kMiracleMark;
  }
  return request;
}

void MainWindow::RebuildList(const PanelSide& side, bool force) {
  Form& form = form_;
  Control& list = form.Get(side.nameList);
  HorseTableRef table = TableOf(store_, side);
  int& chosen = table.currentRow;

  std::string current = Trim(list.text);
  int request = ConditionRequest(form, side);
  if (!force && request == 0) {
    return;
  }
  chosen = 0;
  if (request != 0) {
    const PanelSide& other = OtherSide(side);
    int& partner = TableOf(store_, other).currentRow;
    partner = FindOnSide(store_, other, Trim(form.Get(other.nameList).text), 0);
    // The partner's ancestors and nick rows are read once, not once per candidate.
    PreparedPartner prepared = PreparePartner(store_, other.stallion, partner);
    // The list points to the cells' texts; the same candidates again keep the list as it was.
    static const Cell kEmpty;
    static const std::string kNoMatch(kNoMatchItem);
    std::vector<const std::string*> texts = {&kEmpty.str()};
    const bool everyOrigin = table.filter == kEveryOriginFilter;
    for (int r = 1; partner > 0 && r <= table.count; ++r) {
      const Cell& name = table.table[r][col::HorseName];
      if (!everyOrigin && !PassesOriginFilter(table.filter, name)) {
        continue;
      }
      if ((EvaluateCandidate(store_, prepared, r, request, &store_.CurrentNickRow) & request) !=
          request) {
        continue;
      }
      texts.push_back(&name.str());
      if (chosen == 0 || name == current) {
        chosen = r;
      }
    }
    // How many partners meet the conditions, beside the status line.
    form.Get("sts_Count").caption = "相手 " + std::to_string(texts.size() - 1) + " 頭";
    if (texts.size() == 1) {
      texts = {&kNoMatch};  // the one item, in place of the empty one
    }
    ItemList items = list.items;
    if (items.empty() || !items.HoldsTexts(texts)) {
      items = ItemList::KeptTexts(std::move(texts));
    }
    form.SetItems(list, std::move(items));
  } else {
    if (ConditionRequest(form, OtherSide(side)) == 0) {
      form.Get("sts_Count").caption.clear();
    }
    // Without conditions the list is the table's names as last built (shared, not copied).
    form.SetItems(list, HorseNameItems(side, table.filter));
    // The shown name's row, the last that holds it: cells with one text share one handle, and a
    // text no cell holds is on no row.
    Cell shown;
    if (Cell::FindInterned(current, shown)) {
      for (int r = 1; r <= table.count; ++r) {
        const Cell& name = table.table[r][col::HorseName];
        if (name == shown && PassesOriginFilter(table.filter, name)) {
          chosen = r;
        }
      }
    }
  }
  ShowHorse(side, chosen);
}

void MainWindow::ConditionBoxClicked(const PanelSide& side, ConditionBox box) {
  Form& form = form_;
  auto markBox = [&form](const PanelSide& s, ConditionBox b) -> Control& {
    return form.Get(s.markBoxes[static_cast<int>(b)]);
  };

  // Only one panel filters at a time: conditions on the other panel are dropped first.
  const PanelSide& other = OtherSide(side);
  if (ConditionRequest(form, other) != 0) {
    for (std::string_view name : other.markBoxes) {
      form.SetValue(form.Get(name), 0);
    }
    markBox(other, ConditionBox::Inbreed).caption = std::string(kInbreedCaption);
    RememberedInbreedState[other.index] = 0;
    RebuildList(other, true);
  }

  Control& inbreedBox = markBox(side, ConditionBox::Inbreed);
  Control& miracleBox = markBox(side, ConditionBox::Miracle);
  if (box == ConditionBox::Inbreed) {
    // The box cycles not ticked -> inbreeding -> out-breeding -> not ticked; the click itself
    // can only untick, so the grayed state comes from the remembered one.
    if (inbreedBox.value == 1) {
      inbreedBox.caption = std::string(kInbreedCaption);
    } else {
      if (RememberedInbreedState[side.index] == 1) {
        inbreedBox.caption = std::string(kOutbreedCaption);
        form.SetValue(inbreedBox, 2);
      } else {
        inbreedBox.caption = std::string(kInbreedCaption);
      }
      form.SetValue(miracleBox, 0);
    }
    RememberedInbreedState[side.index] = inbreedBox.value;
  }
  if (box == ConditionBox::Miracle && miracleBox.value == 1) {
    // A miracle cross is an inbreeding.
    inbreedBox.caption = std::string(kInbreedCaption);
    form.SetValue(inbreedBox, 1);
  }
  RebuildList(side, true);
}

}  // namespace stablora
