#include <string>

#include "engine/evaluation.h"
#include "store/lookups.h"
#include "store/names.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

constexpr const char* kInbreedCaption = "ｲﾝ B";
constexpr const char* kOutbreedCaption = "ｱｳﾄB";
constexpr const char* kNoCandidate = "該当馬なし";

std::string SuffixOf(int side) {
  return side == 1 ? "_m" : "_f";
}

// The conditions ticked on one panel as a request of marks: the nick box, the inbreeding box
// (ticked: inbreeding, grayed: out-breeding) and the miracle box.
int ConditionRequest(Form& form, int side) {
  std::string suffix = SuffixOf(side);
  int request = 0;
  if (form.Get("chk_Nix" + suffix).value == 1) {
    request |= kNickMark;
  }
  int inbreed = form.Get("chk_Inb" + suffix).value;
  if (inbreed == 1) {
    request |= kInbreedMark;
  } else if (inbreed == 2) {
    request |= kOutbreedMark;
  }
  if (form.Get("chk_Kis" + suffix).value == 1) {
    request |= kMiracleMark;
  }
  return request;
}

// Refills the horse list of one panel (side 1 stallions, 2 mares). With conditions ticked on that
// panel it lists only the horses that meet them with the partner chosen on the other panel; the
// horse shown stays chosen while it still qualifies, otherwise the first qualifying one is shown.
void RebuildCandidates(MainWindow& window, int side, int force) {
  Form& form = window.form();
  Store& store = window.store();
  bool stallions = side == 1;
  Control& list = form.Get(stallions ? "cbo_Uma_m" : "cbo_Uma_f");
  const HorseGrid& table = stallions ? store.StallionTable : store.MareTable;
  const int count = stallions ? store.StallionCount : store.MareCount;
  const int filter = stallions ? store.StallionFilter : store.MareFilter;
  int& chosen = stallions ? store.CurrentStallionRow : store.CurrentMareRow;

  std::string current = Trim(list.text);
  int request = ConditionRequest(form, side);
  if (force == 0 && request == 0) {
    return;
  }
  chosen = 0;
  form.ClearItems(list);
  form.AddItem(list, "");
  if (request != 0) {
    int partner = 0;
    if (stallions) {
      store.CurrentMareRow = FindMare(store, Trim(form.Get("cbo_Uma_f").text), 0);
      partner = store.CurrentMareRow;
    } else {
      store.CurrentStallionRow = FindStallion(store, Trim(form.Get("cbo_Uma_m").text), 0);
      partner = store.CurrentStallionRow;
    }
    // The partner's ancestors and nick rows are read once, not once per candidate.
    PreparedPartner prepared = PreparePartner(store, !stallions, partner);
    for (int r = 1; partner > 0 && r <= count; ++r) {
      const std::string& name = table[r][col::HorseName];
      if (!PassesOriginFilter(filter, name)) {
        continue;
      }
      if ((EvaluateCandidate(store, prepared, r, request) & request) != request) {
        continue;
      }
      form.AddItem(list, name);
      if (chosen == 0 || name == current) {
        chosen = r;
      }
    }
    if (list.items.size() == 1) {
      form.ClearItems(list);
      form.AddItem(list, kNoCandidate);
    }
  } else {
    for (int r = 1; r <= count; ++r) {
      const std::string& name = table[r][col::HorseName];
      if (!PassesOriginFilter(filter, name)) {
        continue;
      }
      form.AddItem(list, name);
      if (name == current) {
        chosen = r;
      }
    }
  }
  if (stallions) {
    window.ShowStallion(chosen);
  } else {
    window.ShowMare(chosen);
  }
}

}  // namespace

void MainWindow::ConditionBoxClicked(int code) {
  Form& form = form_;
  int side = code / 10;
  int box = code % 10;
  if (side != 1 && side != 2) {
    return;
  }
  int other = 3 - side;
  auto rebuild = [this](int whichSide) {
    if (whichSide == 1) {
      RebuildStallionList(1);
    } else {
      RebuildMareList(1);
    }
  };

  // Only one panel filters at a time: conditions on the other panel are dropped first.
  if (ConditionRequest(form, other) != 0) {
    std::string suffix = SuffixOf(other);
    form.SetValue(form.Get("chk_Nix" + suffix), 0);
    form.SetValue(form.Get("chk_Otb" + suffix), 0);
    form.SetValue(form.Get("chk_Inb" + suffix), 0);
    form.SetValue(form.Get("chk_Kis" + suffix), 0);
    form.Get("chk_Inb" + suffix).caption = kInbreedCaption;
    RememberedInbreedState[other - 1] = 0;
    rebuild(other);
  }

  std::string suffix = SuffixOf(side);
  Control& inbreedBox = form.Get("chk_Inb" + suffix);
  Control& miracleBox = form.Get("chk_Kis" + suffix);
  if (box == 3) {
    // The box cycles not ticked -> inbreeding -> out-breeding -> not ticked; the click itself
    // can only untick, so the grayed state comes from the remembered one.
    if (inbreedBox.value == 1) {
      inbreedBox.caption = kInbreedCaption;
    } else {
      if (RememberedInbreedState[side - 1] == 1) {
        inbreedBox.caption = kOutbreedCaption;
        form.SetValue(inbreedBox, 2);
      } else {
        inbreedBox.caption = kInbreedCaption;
      }
      form.SetValue(miracleBox, 0);
    }
    RememberedInbreedState[side - 1] = inbreedBox.value;
  }
  if (box == 4 && miracleBox.value == 1) {
    // A miracle cross is an inbreeding.
    inbreedBox.caption = kInbreedCaption;
    form.SetValue(inbreedBox, 1);
  }
  rebuild(side);
}

void MainWindow::RebuildStallionList(int force) {
  RebuildCandidates(*this, 1, force);
}

void MainWindow::RebuildMareList(int force) {
  RebuildCandidates(*this, 2, force);
}

}  // namespace stablora
