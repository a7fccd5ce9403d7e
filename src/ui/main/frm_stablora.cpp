#include <array>
#include <string>
#include <tuple>
#include <vector>

#include "store/lookups.h"
#include "store/names.h"
#include "ui/controls/colour.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/reading_aids.h"

namespace stablora {
namespace {

constexpr Colour kBlack = Rgb(0, 0, 0);
constexpr int kRowHeight = 300;
constexpr double kCommandFontSize = 11.25;
/// Maximum lengths in bytes of the Shift-JIS form: a typed name (the store's rule); a price holds
/// six digits, half- or full-width.
constexpr int kNameBytes = kTypedNameBytes;
constexpr int kPriceBytes = 12;

/// Grade captions in combo order: 0 スピ .. 9 遺伝.
constexpr std::array<const char*, 10> kGradeCaptions = {"スピ", "スタ", "根性", "気性", "パワ",
                                                        "瞬発", "芝適", "ダ適", "体力", "遺伝"};
/// Captions of the eight effect toggle boxes in element order.
constexpr std::array<const char*, 8> kEffectCaptions = {"スピ", "スタ", "持続", "根性",
                                                        "パワ", "瞬発", "気難", "不明"};
/// The four value labels and their values in box order: SP, ST, 芝, ダ.
constexpr std::array<const char*, 4> kValueCaptions = {"SP値", "ST値", "芝値", "ダ値"};

Control& AddTextBox(Form& form, const std::string& name, int index, TwipRect rect, int maxLength,
                    bool locked) {
  Control& c = form.Add(MakeControl(name, index, ControlKind::TextBox, "Frame2", rect));
  c.maxLength = maxLength;
  c.locked = locked;
  return c;
}

/// A text box used as a label: button-face background and a fixed text.
Control& AddLabelBox(Form& form, const std::string& name, int index, TwipRect rect,
                     const std::string& text, bool locked, int maxLength = 4) {
  Control& c = AddTextBox(form, name, index, rect, maxLength, locked);
  c.text = text;
  c.back = kButtonFaceColour;
  return c;
}

/// A right-aligned number box (price or derived value) of at most six characters.
Control& AddNumberBox(Form& form, const std::string& name, int index, TwipRect rect, bool locked) {
  Control& c = AddTextBox(form, name, index, rect, 6, locked);
  c.rightAlign = true;
  return c;
}

Control& AddCombo(Form& form, const std::string& name, int index, TwipRect rect, bool allowTyping,
                  bool locked) {
  Control& c = form.Add(MakeControl(name, index, ControlKind::ComboBox, "Frame2", rect));
  c.allowTyping = allowTyping;
  c.locked = locked;
  return c;
}

Control& AddCheck(Form& form, const std::string& name, int index, TwipRect rect,
                  const std::string& caption, Colour back) {
  Control& c = form.Add(MakeControl(name, index, ControlKind::CheckBox, "Frame2", rect));
  c.caption = caption;
  c.back = back;
  return c;
}

/// Eight effect boxes drawn as toggle buttons in two rows of four; element 2i stands in the upper
/// row, 2i + 1 below it.
void AddEffectToggles(Form& form, const std::string& name, int left, int top) {
  for (int i = 0; i < 8; ++i) {
    TwipRect rect{left + 520 * (i / 2), top + kRowHeight * (i % 2), 510, kRowHeight};
    Control& c = AddCheck(form, name, i, rect, kEffectCaptions[i], kWindowBackgroundColour);
    c.graphical = true;
    c.fore = kBlack;
  }
}

Control& AddButton(Form& form, const std::string& name, std::string container, TwipRect rect,
                   const std::string& caption) {
  Control& c =
      form.Add(MakeControl(name, -1, ControlKind::CommandButton, std::move(container), rect));
  c.caption = caption;
  return c;
}

void AddFrame(Form& form, const std::string& name, TwipRect rect, const std::string& caption) {
  form.Add(MakeControl(name, -1, ControlKind::Frame, "", rect)).caption = caption;
}

void AddWorkModeButtons(Form& form) {
  AddFrame(form, "Frame1", {180, 150, 11070, 660}, "処理選択");
  struct Option {
    int index;
    int left;
    const char* caption;
  };
  // Left to right: the update modes, the register modes, then the search modes.
  constexpr std::array<Option, 6> options = {{{0, 270, "種馬(更新)"},
                                              {1, 1650, "肌馬(更新)"},
                                              {4, 3030, "種馬(登録)"},
                                              {5, 4410, "肌馬(登録)"},
                                              {2, 5790, "種馬(検索)"},
                                              {3, 7170, "肌馬(検索)"}}};
  for (const Option& o : options) {
    Control& c = form.Add(MakeControl("opt_Key", o.index, ControlKind::OptionButton, "Frame1",
                                      {o.left, 240, 1200, kRowHeight}));
    c.caption = o.caption;
  }
}

void AddEntryRow(Form& form) {
  AddTextBox(form, "txt_Uma_u", -1, {270, 360, 2070, kRowHeight}, kNameBytes, false);
  AddNumberBox(form, "txt_Kin_u", -1, {2340, 360, 630, kRowHeight}, false).maxLength = kPriceBytes;
  AddLabelBox(form, "txt_Kin_u_f", -1, {2970, 360, 270, kRowHeight}, "万", false, 2);
  AddCheck(form, "chk_Own_u", -1, {2400, 690, 660, 240}, "自家", kWindowBackgroundColour);
  AddCombo(form, "cbo_Nix_u", -1, {270, 660, 2070, kRowHeight}, false, false);
  AddEffectToggles(form, "chk_Koka_u", 270, 960);
  AddCombo(form, "cbo_Para_u", 10, {2340, 960, 900, kRowHeight}, false, false);
  AddCombo(form, "cbo_Para_u", 11, {2340, 1260, 900, kRowHeight}, false, false);
  for (int k = 0; k < 10; ++k) {
    int left = 3240 + 540 * (k / 2);
    bool upper = k % 2 == 0;
    AddLabelBox(form, "txt_Para_u_h", k, {left, upper ? 360 : 960, 540, kRowHeight},
                kGradeCaptions[k], false);
    AddCombo(form, "cbo_Para_u", k, {left, upper ? 660 : 1260, 540, kRowHeight}, false, false);
  }
  for (int v = 0; v < 4; ++v) {
    int left = v < 2 ? 5940 : 6390;
    bool upper = v % 2 == 0;
    AddLabelBox(form, "txt_Para_u_h", 10 + v, {left, upper ? 360 : 960, 450, kRowHeight},
                kValueCaptions[v], true);
    AddNumberBox(form, "txt_Para_u", v, {left, upper ? 660 : 1260, 450, kRowHeight}, true);
  }
}

void AddInbreedSourcePanel(Form& form) {
  AddCombo(form, "cbo_Uma_i", -1, {8730, 360, 2070, kRowHeight}, true, false).maxLength =
      kNameBytes;
  AddCheck(form, "chk_Own_i", -1, {8790, 690, 660, 240}, "自家", kWindowBackgroundColour).visible =
      false;
  AddButton(form, "psh_Inb", "Frame2", {9770, 660, 1030, kRowHeight}, "更　新");
  AddEffectToggles(form, "chk_Koka_i", 8730, 960);
  constexpr std::array<const char*, 4> markBoxes = {"txt_Nix", "txt_Otb", "txt_Inb", "txt_Kis"};
  for (int i = 0; i < 4; ++i) {
    Control& c =
        AddTextBox(form, markBoxes[i], -1, {9000 + 450 * i, 1650, 450, kRowHeight}, 38, true);
    c.back = kButtonFaceColour;
    c.multiLine = true;
  }
  form.Add(MakeControl("lst_Inb", -1, ControlKind::ListBox, "Frame2", {9000, 2070, 1800, 4380}))
      .back = kButtonFaceColour;
}

/// The stallion panel (side "m") or the mare panel (side "f", the same layout 2400 twips lower).
/// The mare panel has nine grades, no growth or distance and no 遺伝 label: its value labels are
/// elements 9..12, and two empty boxes Text1 and Text2 fill the gaps.
void AddHorsePanel(Form& form, bool stallion) {
  const std::string s = stallion ? "_m" : "_f";
  const int dy = stallion ? 0 : 2400;
  const int grades = stallion ? 10 : 9;

  // The pedigree boxes come first: the own-bred box and the evaluation boxes stand inside boxes
  // 0 and 2 and must be drawn above them.
  const std::string pedigree = "txt_Uma" + s;
  AddTextBox(form, pedigree, 0, {2340, 1950 + dy, 630, 600}, 6, true);
  AddTextBox(form, pedigree, 1, {270, 1650 + dy, 2700, kRowHeight}, 29, true);
  AddTextBox(form, pedigree, 2, {2970, 1650 + dy, 1800, 1200}, 38, true).multiLine = true;
  AddTextBox(form, pedigree, 3, {2970, 2850 + dy, 1800, 600}, 38, true).multiLine = true;
  for (int k = 4; k <= 7; ++k) {
    AddTextBox(form, pedigree, k, {4770, 1650 + dy + 600 * (k - 4), 1800, 600}, 38, true)
        .multiLine = true;
  }
  for (int k = 8; k <= 15; ++k) {
    AddTextBox(form, pedigree, k, {6570, 1650 + dy + kRowHeight * (k - 8), 2340, kRowHeight}, 25,
               true);
  }

  AddCombo(form, "cbo_Uma" + s, -1, {270, 1950 + dy, 2070, kRowHeight}, true, false).maxLength =
      kNameBytes;
  AddCombo(form, "cbo_Nix" + s, -1, {270, 2250 + dy, 2070, kRowHeight}, false, true);
  AddCheck(form, "chk_Own" + s, -1, {2430, 2280 + dy, 480, 240}, "自", kCaptionTextColour);
  AddCheck(form, "chk_Nix" + s, -1, {3150, 2280 + dy, 660, 240}, "ﾆｯｸｽ", kCaptionTextColour);
  AddCheck(form, "chk_Inb" + s, -1, {3950, 2280 + dy, 660, 240}, "ｲﾝ B", kCaptionTextColour);
  AddCheck(form, "chk_Otb" + s, -1, {3150, 2580 + dy, 660, 240}, "ｱｳﾄB", kCaptionTextColour);
  AddCheck(form, "chk_Kis" + s, -1, {3950, 2580 + dy, 660, 240}, "奇跡", kCaptionTextColour);
  AddNumberBox(form, "txt_Kin" + s, -1, {270, 2550 + dy, 630, kRowHeight}, true).maxLength =
      kPriceBytes;
  AddLabelBox(form, "txt_Kin" + s + "_f", -1, {900, 2550 + dy, 270, kRowHeight}, "万", true, 2);
  if (stallion) {
    AddCombo(form, "cbo_Para_m", 10, {1170, 2550, 900, kRowHeight}, false, true);
    AddCombo(form, "cbo_Para_m", 11, {2070, 2550, 900, kRowHeight}, false, true);
  } else {
    AddTextBox(form, "Text1", -1, {1170, 4950, 1800, kRowHeight}, 6, true);
  }

  for (int k = 0; k < grades; ++k) {
    int left = 270 + 540 * (k / 2);
    bool upper = k % 2 == 0;
    AddLabelBox(form, "txt_Para" + s + "_h", k, {left, (upper ? 2850 : 3450) + dy, 540, kRowHeight},
                kGradeCaptions[k], true);
    AddCombo(form, "cbo_Para" + s, k, {left, (upper ? 3150 : 3750) + dy, 540, kRowHeight}, false,
             true);
  }
  if (!stallion) {
    AddTextBox(form, "Text2", -1, {2430, 5850, 540, 600}, 6, true);
  }
  for (int v = 0; v < 4; ++v) {
    bool upper = v % 2 == 0;
    int top = (upper ? 3450 : 3750) + dy;
    AddLabelBox(form, "txt_Para" + s + "_h", grades + v,
                {v < 2 ? 2970 : 3870, top, 450, kRowHeight}, kValueCaptions[v], true);
    AddNumberBox(form, "txt_Para" + s, v, {v < 2 ? 3420 : 4320, top, 450, kRowHeight}, true);
  }
}

void AddCommandButtons(Form& form) {
  struct Button {
    const char* name;
    int left;
    const char* caption;
  };
  // The captions hold a full-width blank between their two characters.
  constexpr std::array<Button, 4> buttons = {{{"psh_Add", 180, "登　録"},
                                              {"psh_Upd", 1530, "更　新"},
                                              {"psh_Del", 2880, "削　除"},
                                              {"psh_End", 10050, "閉じる"}}};
  for (const Button& b : buttons) {
    AddButton(form, b.name, "", {b.left, 7830, 1200, 600}, b.caption).fontSize = kCommandFontSize;
  }
}

/// Under the button row, the status line: what the last change did, and beside it how many
/// partners the list shows while conditions are ticked.
void AddStatusLine(Form& form) {
  for (auto [name, rect, accessible] :
       {std::tuple<const char*, TwipRect, const char*>{"sts_Status", {0, 8610, 9180, 300}, "状態"},
        std::tuple<const char*, TwipRect, const char*>{
            "sts_Count", {9180, 8610, 2250, 300}, "相手の頭数"}}) {
    Control& line = form.Add(MakeControl(name, -1, ControlKind::Label, "", rect));
    line.tabStop = false;
    line.accessibleName = accessible;
  }
}

void AddMenuTitle(Form& form, const std::string& name, const std::string& caption) {
  form.Add(MakeControl(name, -1, ControlKind::Menu, "", {})).caption = caption;
}

/// A group of checkable menu items as a control array; the first item carries the check mark
/// when `checked` is set.
template <std::size_t N>
void AddMenuGroup(Form& form, const std::string& menu, const std::string& name,
                  const std::array<const char*, N>& captions, std::size_t count, bool checked) {
  for (std::size_t i = 0; i < count && i < N; ++i) {
    Control& c = form.Add(MakeControl(name, static_cast<int>(i), ControlKind::Menu, menu, {}));
    c.caption = captions[i];
    c.value = checked && i == 0 ? 1 : 0;
  }
}

void AddMenuSeparator(Form& form, const std::string& menu, const std::string& name) {
  form.Add(MakeControl(name, -1, ControlKind::Menu, menu, {})).separator = true;
}

/// A sort menu: 初期/名前/系統, the four values, then the grades (all twelve for stallions, the
/// first nine for mares). Only the item 初期 carries the check mark at first: it is the order in
/// force.
void AddSortMenu(Form& form, const std::string& menu, const std::string& caption,
                 std::size_t gradeItems) {
  constexpr std::array<const char*, 3> basic = {"初期", "名前", "系統"};
  constexpr std::array<const char*, 4> values = {"SP値", "ST値", "芝値", "ダ値"};
  constexpr std::array<const char*, 12> grades = {"スピ", "スタ", "根性", "気性", "パワ", "瞬発",
                                                  "芝適", "ダ適", "体力", "遺伝", "成長", "距離"};
  AddMenuTitle(form, menu, caption);
  AddMenuGroup(form, menu, menu + "_chk1", basic, basic.size(), true);
  AddMenuSeparator(form, menu, menu + "_bar1");
  AddMenuGroup(form, menu, menu + "_chk2", values, values.size(), false);
  AddMenuSeparator(form, menu, menu + "_bar2");
  AddMenuGroup(form, menu, menu + "_chk3", grades, gradeItems, false);
}

void AddSelectMenu(Form& form, const std::string& menu, const std::string& caption) {
  constexpr std::array<const char*, 4> origins = {"全部", "シス", "他家", "自家"};
  AddMenuTitle(form, menu, caption);
  AddMenuGroup(form, menu, menu + "_chk1", origins, origins.size(), true);
}

/// A menu item with its key.
Control& AddMenuItem(Form& form, const std::string& menu, const std::string& name,
                     const std::string& caption, const std::string& shortcut) {
  Control& item = form.Add(MakeControl(name, -1, ControlKind::Menu, menu, {}));
  item.caption = caption;
  item.shortcut = shortcut;
  return item;
}

/// ファイル: another data folder, the folders opened last (a submenu of up to eight, each item
/// hidden until a folder is put there), 終了. Its access key is I: F belongs to 肌馬ｿｰﾄ.
void AddFileMenu(Form& form) {
  AddMenuTitle(form, "mnu_File", "ファイル(&I)");
  AddMenuItem(form, "mnu_File", "mnu_File_Open", "データフォルダを開く…(&O)", "Ctrl+O");
  // The submenu's own name differs from its items' so that a click on an item never names it.
  form.Add(MakeControl("mnu_File_RecentList", -1, ControlKind::Menu, "mnu_File", {})).caption =
      "最近使ったフォルダ(&R)";
  for (int i = 0; i < kRecentFolderItems; ++i) {
    form.Add(MakeControl("mnu_File_Recent", i, ControlKind::Menu, "mnu_File_RecentList", {}))
        .visible = false;
  }
  form.Get("mnu_File_RecentList").enabled = false;
  AddMenuSeparator(form, "mnu_File", "mnu_File_bar1");
  AddMenuItem(form, "mnu_File", "mnu_File_Exit", "終了(&X)", "Ctrl+Q");
}

/// 配合: the ranking of the shown horse's partners, the season's plan, and the shown pair as
/// text, picture or print.
void AddPlanMenu(Form& form) {
  AddMenuTitle(form, "mnu_Plan", "配合(&B)");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_Rank", "相手ランキング(&R)", "Ctrl+R");
  AddMenuSeparator(form, "mnu_Plan", "mnu_Plan_bar1");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_Add", "配合予定に追加(&A)", "Ctrl+D");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_List", "配合予定(&L)…", "");
  AddMenuSeparator(form, "mnu_Plan", "mnu_Plan_bar2");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_Copy", "配合をコピー(&C)", "");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_Image", "配合を画像で保存(&S)…", "");
  AddMenuItem(form, "mnu_Plan", "mnu_Plan_Print", "印刷(&P)…", "Ctrl+P");
  // Until a horse or a pair is shown.
  for (const char* item :
       {"mnu_Plan_Rank", "mnu_Plan_Add", "mnu_Plan_Copy", "mnu_Plan_Image", "mnu_Plan_Print"}) {
    form.Get(item).enabled = false;
  }
}

/// ヘルプ: the usage window and the version box.
void AddHelpMenu(Form& form) {
  AddMenuTitle(form, "mnu_Help", "ヘルプ(&H)");
  AddMenuItem(form, "mnu_Help", "mnu_Help_Usage", "使い方(&U)", "F1");
  AddMenuItem(form, "mnu_Help", "mnu_Help_About", "バージョン情報(&A)", "");
}

void AddStallionSortMenu(Form& form) {
  AddSortMenu(form, "mnu_Sort_m", "種馬ｿｰﾄ(&M)", 12);
}
void AddStallionSelectMenu(Form& form) {
  AddSelectMenu(form, "mnu_Sel_m", "種馬選択(&N)");
}
void AddMareSortMenu(Form& form) {
  AddSortMenu(form, "mnu_Sort_f", "肌馬ｿｰﾄ(&F)", 9);
}
void AddMareSelectMenu(Form& form) {
  AddSelectMenu(form, "mnu_Sel_f", "肌馬選択(&D)");
}

/// 編集: 元に戻す and やり直し with their shortcuts, both disabled until there is something to
/// take back or redo.
void AddEditMenu(Form& form) {
  AddMenuTitle(form, "mnu_Edit", "編集(&E)");
  for (auto [name, caption, shortcut] :
       {std::array<const char*, 3>{"mnu_Edit_Undo", "元に戻す", "Ctrl+Z"},
        std::array<const char*, 3>{"mnu_Edit_Redo", "やり直し", "Ctrl+Y"}}) {
    AddMenuItem(form, "mnu_Edit", name, caption, shortcut).enabled = false;
  }
}

/// The panels of the window in reading order: Tab visits them in this order.
enum MainPanel { kModePanel = 1, kEntryPanel, kSourcePanel, kStallionPanel, kMarePanel, kButtons };

/// The parts of a control name: "txt_Para_m_h" gives {"txt", "Para", "m", "h"}.
std::vector<std::string> NameParts(const std::string& name) {
  std::vector<std::string> parts(1);
  for (char ch : name) {
    if (ch == '_') {
      parts.emplace_back();
    } else {
      parts.back() += ch;
    }
  }
  return parts;
}

/// A command caption without the full-width blank between its characters ("登　録" → "登録").
std::string WithoutWideBlank(std::string caption) {
  const std::string blank = "　";
  for (std::size_t at = caption.find(blank); at != std::string::npos; at = caption.find(blank)) {
    caption.erase(at, blank.size());
  }
  return caption;
}

/// What a grade combo of index k holds: the grade captions, then 成長 and 距離.
std::string GradeOfCombo(int k) {
  if (k >= 0 && k < static_cast<int>(kGradeCaptions.size())) {
    return kGradeCaptions[k];
  }
  return k == 10 ? "成長" : k == 11 ? "距離" : "";
}

std::string GradeComboTip(int k) {
  if (k == 10) {
    return "成長型";
  }
  if (k == 11) {
    return "距離適性";
  }
  return CaptionTip(GradeOfCombo(k));
}

constexpr const char* kTypeToFind = "馬名の先頭を入力すると候補を表示（Enter で選択）";

/// The panel, Tab stop, accessible name and tooltip of every control, read off the layout: the
/// name is the panel's word and what stands beside the control ("種馬 スピ", "肌馬 父母父").
void DescribeMainForm(Form& form) {
  for (const auto& owned : form.controls()) {
    Control& c = *owned;
    if (c.kind == ControlKind::Menu || c.kind == ControlKind::Frame ||
        c.kind == ControlKind::Label) {
      continue;
    }
    const std::vector<std::string> parts = NameParts(c.name);
    const std::string subject = parts.size() > 1 ? parts[1] : "";
    const std::string side = parts.size() > 2 ? parts[2] : "";
    const bool label = parts.size() > 3 && (parts[3] == "h" || parts[3] == "f");
    if (c.kind == ControlKind::CommandButton && side.empty() && subject != "Inb") {
      c.panel = kButtons;
      Describe(c, WithoutWideBlank(c.caption));
      continue;
    }
    if (subject == "Key") {
      c.panel = kModePanel;
      Describe(c, c.caption);
      continue;
    }
    std::string word;
    if (side == "u") {
      c.panel = kEntryPanel;
      word = "登録";
    } else if (side == "m") {
      c.panel = kStallionPanel;
      word = "種馬";
    } else if (side == "f" || parts[0] == "Text1" || parts[0] == "Text2") {
      c.panel = kMarePanel;
      word = "肌馬";
    } else {
      c.panel = kSourcePanel;
      word = "インブリード効果";
    }
    if (label) {
      c.tabStop = false;
      c.tip = CaptionTip(c.text);
      continue;
    }
    if (parts[0] == "Text1" || parts[0] == "Text2") {
      c.tabStop = false;
      continue;
    }
    const bool box = parts[0] == "txt";
    if (subject == "Uma") {
      if (c.kind == ControlKind::ComboBox) {
        c.completes = true;
        Describe(c, word + " 馬名", kTypeToFind);
      } else if (side == "u") {
        Describe(c, word + " 馬名");
      } else {
        Describe(c, word + " " + PedigreePositionName(c.index), PedigreePositionTip(c.index));
      }
    } else if (subject == "Nix") {
      if (c.kind == ControlKind::CheckBox) {
        Describe(c, word + " ニックス", CaptionTip(c.caption));
      } else if (box) {
        c.tabStop = false;
        Describe(c, "評価 ニックス", "ﾆｯｸｽ: " + CaptionTip("ﾆｯｸｽ"));
      } else {
        Describe(c, word + " 系統");
      }
    } else if (subject == "Inb") {
      if (c.kind == ControlKind::CheckBox) {
        Describe(c, word + " インブリード", CaptionTip(c.caption));
      } else if (box) {
        c.tabStop = false;
        Describe(c, "評価 インブリード",
                 "ｲﾝ B: " + CaptionTip("ｲﾝ B") + "／ｱｳﾄB: " + CaptionTip("ｱｳﾄB"));
      } else if (c.kind == ControlKind::ListBox) {
        Describe(c, "クロス一覧", "共通の祖先（クロス）の一覧: 祖先名、効果とクロスの形");
      } else {
        Describe(c, word + " 更新");
      }
    } else if (subject == "Otb") {
      if (box) {
        c.tabStop = false;
        Describe(c, "評価 アウトブリード", CaptionTip("ｱｳﾄB"));
      } else {
        Describe(c, word + " アウトブリード", CaptionTip(c.caption));
      }
    } else if (subject == "Kis") {
      if (box) {
        c.tabStop = false;
        Describe(c, "評価 奇跡", "奇跡: " + CaptionTip("奇跡"));
      } else {
        Describe(c, word + " 奇跡", CaptionTip(c.caption));
      }
    } else if (subject == "Kin") {
      Describe(c, word + " 価格", "価格（万）");
    } else if (subject == "Own") {
      Describe(c, word + " 自家", CaptionTip(c.caption));
    } else if (subject == "Koka") {
      const std::string words = CaptionTip(c.caption);
      Describe(c, word + (side == "i" ? " " : " 効果 ") + c.caption,
               "インブリードの効果: " + (words.empty() ? c.caption : words));
    } else if (subject == "Para") {
      if (c.kind == ControlKind::ComboBox) {
        Describe(c, word + " " + GradeOfCombo(c.index), GradeComboTip(c.index));
      } else if (c.index >= 0 && c.index < static_cast<int>(kValueCaptions.size())) {
        Describe(c, word + " " + kValueCaptions[c.index], CaptionTip(kValueCaptions[c.index]));
      }
    }
  }
}

}  // namespace

void BuildMainForm(Form& form) {
  // The menu bar from left to right.
  for (void (*addMenu)(Form&) :
       {AddFileMenu, AddStallionSortMenu, AddStallionSelectMenu, AddMareSortMenu, AddMareSelectMenu,
        AddEditMenu, AddPlanMenu, AddHelpMenu}) {
    addMenu(form);
  }

  AddWorkModeButtons(form);
  AddFrame(form, "Frame2", {180, 960, 11070, 6720}, "馬データ");
  AddEntryRow(form);
  AddInbreedSourcePanel(form);
  AddHorsePanel(form, true);
  AddHorsePanel(form, false);
  AddCommandButtons(form);
  AddStatusLine(form);
  DescribeMainForm(form);
  form.SetCompletionRule(NameCompletes);
}

}  // namespace stablora
