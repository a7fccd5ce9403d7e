#include <array>
#include <string>
#include <vector>

#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// Elements first..last of a control array, or one plain control when both are -1.
struct ControlRange {
  const char* name;
  int first;
  int last;
};

/// What a switch does to the enabled and locked states of a control: kKeep leaves both, kOn
/// enables and leaves the lock, kEdit enables and unlocks, kRead enables and locks, kOff disables.
enum class Access { kKeep, kEdit, kRead, kOn, kOff };

struct AccessRule {
  std::vector<ControlRange> controls;
  std::array<Access, 6> byMode;  ///< modes 1..6
};

struct VisibilityRule {
  std::vector<ControlRange> controls;
  std::array<bool, 6> byMode;  ///< modes 1..6
};

constexpr Access E = Access::kEdit;
constexpr Access R = Access::kRead;
constexpr Access O = Access::kOn;
constexpr Access X = Access::kOff;
constexpr Access K = Access::kKeep;

/// Enabled and locked states, applied on a change of family, in this order: the inbreeding-source
/// panel, the stallion panel, the mare panel, the command buttons.
const std::vector<AccessRule>& AccessRules() {
  static const std::vector<AccessRule> rules = {
      {{{"chk_Own_i", -1, -1}, {"psh_Inb", -1, -1}, {"chk_Koka_i", 0, 7}}, {X, X, X, X, X, X}},
      {{{"cbo_Uma_m", -1, -1}}, {O, X, O, O, O, O}},
      {{{"cbo_Nix_m", -1, -1}}, {E, X, R, R, E, E}},
      {{{"txt_Kin_m", -1, -1}}, {E, X, R, R, X, X}},
      {{{"txt_Kin_m_f", -1, -1}, {"txt_Para_m_h", 0, 13}}, {O, X, O, O, X, X}},
      {{{"cbo_Para_m", 0, 11}}, {E, X, R, R, X, X}},
      {{{"txt_Para_m", 0, 3}}, {O, X, O, O, X, X}},
      {{{"txt_Uma_m", 0, 15}}, {E, X, R, R, R, R}},
      {{{"chk_Nix_m", -1, -1}, {"chk_Otb_m", -1, -1}, {"chk_Inb_m", -1, -1}, {"chk_Kis_m", -1, -1}},
       {K, K, O, O, K, K}},
      {{{"cbo_Uma_f", -1, -1}}, {X, O, O, O, O, O}},
      {{{"cbo_Nix_f", -1, -1}}, {X, E, R, R, E, E}},
      {{{"txt_Kin_f", -1, -1}}, {X, E, R, R, X, X}},
      {{{"txt_Kin_f_f", -1, -1}, {"txt_Para_f_h", 0, 12}}, {X, O, O, O, X, X}},
      {{{"cbo_Para_f", 0, 8}}, {X, E, R, R, X, X}},
      {{{"txt_Para_f", 0, 3}}, {X, O, O, O, X, X}},
      {{{"txt_Uma_f", 0, 15}}, {X, E, R, R, R, R}},
      {{{"chk_Nix_f", -1, -1}, {"chk_Otb_f", -1, -1}, {"chk_Inb_f", -1, -1}, {"chk_Kis_f", -1, -1}},
       {K, K, O, O, K, K}},
      {{{"psh_Add", -1, -1}}, {X, X, O, O, O, O}},
      {{{"psh_Upd", -1, -1}, {"psh_Del", -1, -1}}, {X, X, X, X, X, X}},
  };
  return rules;
}

/// The entry row's visibility, applied on every switch. Its stallion-only part (遺伝, growth,
/// distance, effects) shows only while a stallion is registered.
const std::vector<VisibilityRule>& EntryRowVisibility() {
  static const std::vector<VisibilityRule> rules = {
      {{{"txt_Uma_u", -1, -1},
        {"cbo_Nix_u", -1, -1},
        {"chk_Own_u", -1, -1},
        {"txt_Kin_u", -1, -1},
        {"txt_Kin_u_f", -1, -1},
        {"txt_Para_u_h", 0, 8},
        {"txt_Para_u_h", 10, 13},
        {"cbo_Para_u", 0, 8},
        {"txt_Para_u", 0, 3}},
       {false, false, true, true, true, true}},
      {{{"txt_Para_u_h", 9, 9}, {"cbo_Para_u", 9, 11}, {"chk_Koka_u", 0, 7}},
       {false, false, true, false, true, false}},
  };
  return rules;
}

/// The panels' own-bred and evaluation boxes, applied on a change of family. The out-breed boxes
/// never show: the inbreeding box stands for both conditions.
const std::vector<VisibilityRule>& PanelBoxVisibility() {
  static const std::vector<VisibilityRule> rules = {
      {{{"chk_Own_m", -1, -1}}, {true, false, false, false, false, false}},
      {{{"chk_Nix_m", -1, -1}, {"chk_Inb_m", -1, -1}, {"chk_Kis_m", -1, -1}},
       {false, false, true, true, false, false}},
      {{{"chk_Otb_m", -1, -1}}, {false, false, false, false, false, false}},
      {{{"chk_Own_f", -1, -1}}, {false, true, false, false, false, false}},
      {{{"chk_Nix_f", -1, -1}, {"chk_Inb_f", -1, -1}, {"chk_Kis_f", -1, -1}},
       {false, false, true, true, false, false}},
      {{{"chk_Otb_f", -1, -1}}, {false, false, false, false, false, false}},
  };
  return rules;
}

template <typename Action>
void ForEachControl(Form& form, const std::vector<ControlRange>& ranges, Action action) {
  for (const ControlRange& r : ranges) {
    for (int i = r.first; i <= r.last; ++i) {
      action(form.Get(r.name, i));
    }
  }
}

void ApplyAccess(Control& c, Access access) {
  switch (access) {
    case Access::kKeep:
      return;
    case Access::kEdit:
      c.enabled = true;
      c.locked = false;
      return;
    case Access::kRead:
      c.enabled = true;
      c.locked = true;
      return;
    case Access::kOn:
      c.enabled = true;
      return;
    case Access::kOff:
      c.enabled = false;
      return;
  }
}

void ApplyVisibility(Form& form, const std::vector<VisibilityRule>& rules, int mode) {
  for (const VisibilityRule& rule : rules) {
    bool shown = rule.byMode[mode - 1];
    ForEachControl(form, rule.controls, [shown](Control& c) { c.visible = shown; });
  }
}

/// The family of a mode: 1 and 2 each their own, 3 and 4 search, 5 and 6 register.
int Family(int mode) {
  if (mode == 3 || mode == 4) {
    return 3;
  }
  if (mode == 5 || mode == 6) {
    return 5;
  }
  return mode;
}

void SelectFirstItem(Form& form, std::string_view name, int index = -1) {
  form.SetListIndex(form.Get(name, index), 0);
}

void EmptyText(Form& form, std::string_view name, int index = -1) {
  form.SetText(form.Get(name, index), "");
}

void Uncheck(Form& form, std::string_view name, int index = -1) {
  form.SetValue(form.Get(name, index), 0);
}

}  // namespace

void MainWindow::SwitchWorkMode(int requestedMode) {
  const int r = requestedMode;
  if (r < 0 || r > 6) {
    return;
  }
  // The start-up call (0) and every choice of an update mode clear everything; a search or
  // register mode clears only when it comes from another family.
  const bool familyChange = r <= 2 || Family(r) != Family(ScreenMode);
  if (familyChange) {
    ClearPanels(PanelSelector::All);
  }
  if (r != 0) {
    ScreenMode = r;
  }
  const int mode = ScreenMode;
  if (mode < 1 || mode > 6) {
    return;
  }

  if (familyChange) {
    for (const AccessRule& rule : AccessRules()) {
      Access access = rule.byMode[mode - 1];
      ForEachControl(form_, rule.controls, [access](Control& c) { ApplyAccess(c, access); });
    }
  }
  ApplyVisibility(form_, EntryRowVisibility(), mode);
  if (familyChange) {
    ApplyVisibility(form_, PanelBoxVisibility(), mode);
  }

  if (r == 1) {
    form_.SetFocus(form_.Get("cbo_Uma_m"));
  } else if (r == 2) {
    form_.SetFocus(form_.Get("cbo_Uma_f"));
  } else if (r >= 3) {
    form_.SetFocus(form_.Get("txt_Uma_u"));
  }
}

void MainWindow::ClearPanels(PanelSelector selector) {
  Form& f = form_;
  const bool all = selector == PanelSelector::All;

  if (all || selector == PanelSelector::EntryRow) {
    EmptyText(f, "txt_Uma_u");
    SelectFirstItem(f, "cbo_Nix_u");
    Uncheck(f, "chk_Own_u");
    EmptyText(f, "txt_Kin_u");
    for (int i = 0; i <= 11; ++i) {
      SelectFirstItem(f, "cbo_Para_u", i);
    }
    for (int i = 0; i <= 3; ++i) {
      EmptyText(f, "txt_Para_u", i);
    }
    for (int i = 0; i <= 7; ++i) {
      Uncheck(f, "chk_Koka_u", i);
    }
  }

  if (all || selector == PanelSelector::InbreedSourcePanel) {
    SelectFirstItem(f, "cbo_Uma_i");
    Uncheck(f, "chk_Own_i");
    for (int i = 0; i <= 7; ++i) {
      Uncheck(f, "chk_Koka_i", i);
    }
    ShowInbreedSource("");
  }

  for (const PanelSide* side : {&kStallionSide, &kMareSide}) {
    if (all || selector == side->panel) {
      ClearHorsePanel(*side, all);
    }
  }

  if (all || selector == PanelSelector::EvaluationMarks) {
    const Colour normal = NormalBackground;
    for (int k = 0; k <= 15; ++k) {
      f.Get(kStallionSide.pedigreeBox, k).back = normal;
      f.Get(kMareSide.pedigreeBox, k).back = normal;
    }
    f.Get(kStallionSide.nameList).back = normal;
    RestoreCrossTips();
    for (const PanelSide* side : {&kStallionSide, &kMareSide}) {
      for (std::string_view box : side->markBoxes) {
        f.Get(box).back = normal;
      }
    }
    for (const char* box : {"txt_Nix", "txt_Otb", "txt_Inb", "txt_Kis"}) {
      EmptyText(f, box);
    }
    f.ClearItems(f.Get("lst_Inb"));
  }
}

// One horse panel: its name, line, price, grades, values and pedigree boxes; under All also its
// condition boxes and a full rebuild of its list, which leaves no horse chosen.
void MainWindow::ClearHorsePanel(const PanelSide& side, bool all) {
  Form& f = form_;
  SelectFirstItem(f, side.nameList);
  SelectFirstItem(f, side.lineList);
  EmptyText(f, side.priceBox);
  for (int i = 0; i <= side.lastGradeCombo; ++i) {
    SelectFirstItem(f, side.gradeCombo, i);
  }
  for (int i = 0; i <= 3; ++i) {
    EmptyText(f, side.valueBox, i);
  }
  for (int k = 0; k <= 15; ++k) {
    EmptyText(f, side.pedigreeBox, k);
  }
  if (all) {
    auto markBox = [&](ConditionBox b) { return side.markBoxes[static_cast<int>(b)]; };
    Uncheck(f, markBox(ConditionBox::Nick));
    Uncheck(f, markBox(ConditionBox::Outbreed));
    Uncheck(f, markBox(ConditionBox::Inbreed));
    f.Get(markBox(ConditionBox::Inbreed)).caption = std::string(kInbreedCaption);
    RememberedInbreedState[side.index] = 0;
    Uncheck(f, markBox(ConditionBox::Miracle));
    RebuildList(side, true);
  }
  Uncheck(f, side.ownBox);
}

}  // namespace stablora
