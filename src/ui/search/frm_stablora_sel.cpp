#include "store/lookups.h"
#include "store/names.h"
#include "ui/controls/colour.h"
#include "ui/main/reading_aids.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {
namespace {

constexpr int kSideOffset = 2400;  // the mare side lies this far below the stallion side
constexpr Colour kBlack = Rgb(0, 0, 0);
// Each input of the first two columns and of the entry row has its label on its left, in a strip
// this wide; the two columns grow by it, and everything to their right moves over by twice it.
constexpr int kLabelWidth = 480;
constexpr int kColumn1 = 270;                            // the horse and its sire
constexpr int kColumn2 = kColumn1 + 2070 + kLabelWidth;  // the dam and her sire
constexpr int kColumn3 = kColumn2 + 2070 + kLabelWidth;  // the third generation
constexpr int kColumn4 = kColumn3 + 1800;                // the fourth generation
constexpr int kColumnWidth = 2070 + kLabelWidth;         // of the first two columns
constexpr int kGrowth = 2 * kLabelWidth;                 // how much wider the window is
static_assert(kSearchFormWidth == 9180 + kGrowth);

/// The label of an input: its caption on the input's left, in the label strip.
void AddLabel(Form& form, const std::string& name, int index, TwipRect rect,
              const std::string& caption) {
  Control c = MakeControl(name, index, ControlKind::Label, "Frame1", rect);
  c.caption = caption;
  c.tabStop = false;
  form.Add(std::move(c));
}

/// A read-only pedigree box of one side.
void AddPedigreeBox(Form& form, const std::string& name, int index, TwipRect rect, int maxLength,
                    bool multiLine) {
  Control c = MakeControl(name, index, ControlKind::TextBox, "Frame1", rect);
  // Locked against typing; the text is set by code as horses are shown.
  c.locked = true;
  c.maxLength = maxLength;
  c.multiLine = multiLine;
  form.Add(std::move(c));
}

/// A list that only offers its items: the name list (index 0) and the two criterion lists, which
/// are locked while their "検索" box is unchecked.
void AddList(Form& form, const std::string& name, int index, TwipRect rect) {
  Control c = MakeControl(name, index, ControlKind::ComboBox, "Frame1", rect);
  c.allowTyping = false;
  // Matches the boxes' starting state: boxes 1 and 2 begin unchecked. ToggleSearchCriterion keeps
  // lock and check mark together from then on.
  c.locked = index != 0;
  form.Add(std::move(c));
}

/// A "検索" box that switches a criterion on; index 0 is the invisible, always checked one.
void AddCriterionBox(Form& form, const std::string& name, int index, TwipRect rect) {
  Control c = MakeControl(name, index, ControlKind::CheckBox, "Frame1", rect);
  c.caption = "検索";
  c.back = kCaptionTextColour;
  // Index 0 exists so that the boxes have the same indexes as the lists.
  if (index == 0) {
    c.visible = false;
    c.value = 1;
  }
  form.Add(std::move(c));
}

/// One side's lists with their labels, check boxes and boxes; dy moves the stallion side's layout
/// down. A list stands after its label; the boxes below take the column's whole width.
void AddSide(Form& form, const std::string& suffix, const std::string& horse, int dy) {
  const std::string list = "cbo_Uma" + suffix;
  const std::string label = "lbl_Uma" + suffix;
  const std::string check = "chk_Sel" + suffix;
  const std::string box = "txt_Uma" + suffix;
  auto addList = [&](int index, int column, int top, const std::string& caption) {
    AddLabel(form, label, index, {column, top + dy, kLabelWidth - 30, 300}, caption);
    AddList(form, list, index, {column + kLabelWidth, top + dy, 2070, 300});
  };
  // The 検索 boxes stand at the right end of the box they lie on.
  const int check1 = kColumn1 + kColumnWidth - 690;
  const int check2 = kColumn2 + kColumnWidth - 690;
  // Added in drawing order: a check box that lies on a box comes after it.
  addList(1, kColumn1, 1350, "父");
  AddPedigreeBox(form, box, 1, {kColumn1, 1650 + dy, kColumnWidth, 300}, 6, false);
  AddCriterionBox(form, check, 1, {check1, 1680 + dy, 660, 240});
  addList(0, kColumn1, 1950, horse);
  AddPedigreeBox(form, box, 0, {kColumn1, 2250 + dy, kColumnWidth, 1500}, 29, false);
  AddCriterionBox(form, check, 0, {check1, 2280 + dy, 660, 240});
  AddPedigreeBox(form, box, 2, {kColumn2, 1350 + dy, kColumnWidth, 1200}, 38, true);
  addList(2, kColumn2, 2550, "母父");
  AddPedigreeBox(form, box, 3, {kColumn2, 2850 + dy, kColumnWidth, 900}, 38, true);
  AddCriterionBox(form, check, 2, {check2, 2880 + dy, 660, 240});
  for (int i = 4; i <= 7; ++i) {
    AddPedigreeBox(form, box, i, {kColumn3, 1350 + 600 * (i - 4) + dy, 1800, 600}, 38, true);
  }
  for (int i = 8; i <= 15; ++i) {
    AddPedigreeBox(form, box, i, {kColumn4, 1350 + 300 * (i - 8) + dy, 2340, 300}, 25, false);
  }
}

/// The panels of the window in reading order: Tab visits them in this order.
enum SearchPanel { kEntryPanel = 1, kModePanel, kStallionSide, kMareSide, kButtons };

/// The panel, Tab stop, accessible name and tooltip of every control, read off the layout.
void DescribeSearchForm(Form& form) {
  // Criterion list and box i of a side stand for pedigree position: 0 the horse, 1 父, 2 母父.
  constexpr int kPositionOfList[] = {0, 1, 3};
  // Works on what the form holds at this moment, so a control added later would get no panel or
  // description.
  for (const auto& owned : form.controls()) {
    Control& c = *owned;
    const std::string& n = c.name;
    // The length test comes first because a shorter name would make the start position wrap round
    // to a huge value.
    const bool stallion = n.size() > 2 && n.compare(n.size() - 2, 2, "_m") == 0;
    const bool mare = n.size() > 2 && n.compare(n.size() - 2, 2, "_f") == 0;
    // Reads as the mare's word for controls of neither side too, but only the branches that check
    // for a side use it.
    const std::string word = stallion ? "種馬" : "肌馬";
    if (stallion || mare) {
      c.panel = stallion ? kStallionSide : kMareSide;
    }
    if (n == "opt_Sel") {
      c.panel = kModePanel;
      Describe(c, c.caption);
    } else if (n == "txt_Uma_u") {
      c.panel = kEntryPanel;
      Describe(c, "登録 馬名");
    } else if (n == "chk_Own_u") {
      c.panel = kEntryPanel;
      Describe(c, "登録 自家", CaptionTip(c.caption));
    } else if (n == "chk_Koka_u") {
      c.panel = kEntryPanel;
      // An effect caption without a longer wording falls back to the caption itself, so the
      // tooltip is not left half empty.
      const std::string words = CaptionTip(c.caption);
      Describe(c, "登録 効果 " + c.caption,
               "インブリードの効果: " + (words.empty() ? c.caption : words));
    } else if (n == "psh_Yes") {
      c.panel = kButtons;
      Describe(c, "決定");
    } else if (n == "psh_Can") {
      c.panel = kButtons;
      Describe(c, "キャンセル", "取り消して閉じる（Esc）");
    } else if ((stallion || mare) && c.kind == ControlKind::ComboBox && c.index >= 0 &&
               c.index <= 2) {
      // Turns on completion for the side lists, which AddList made unable to take free text.
      c.completes = true;
      // List 2 gives position 3, so it is described as the dam's sire; list 0 gives the horse
      // itself and has its own wording.
      const int p = kPositionOfList[c.index];
      Describe(c, word + " " + (p == 0 ? std::string("馬名") : PedigreePositionName(p)),
               p == 0 ? "馬名の先頭を入力すると候補を表示（Enter で選択）"
                      : PedigreePositionName(p) + "で検索する馬（先頭の入力で候補を表示）");
    } else if ((stallion || mare) && c.kind == ControlKind::CheckBox && c.index >= 0 &&
               c.index <= 2) {
      const std::string position = PedigreePositionName(kPositionOfList[c.index]);
      Describe(c, word + " " + position + "で検索", position + "で絞り込む");
    } else if ((stallion || mare) && c.kind == ControlKind::TextBox) {
      // A box's index is already its pedigree position, so no conversion is needed here.
      Describe(c, word + " " + PedigreePositionName(c.index), PedigreePositionTip(c.index));
    }
  }
}

}  // namespace

void BuildSearchForm(Form& form) {
  form.caption = "Gallopia 配合検索ツール（血統検索）";
  form.width = kSearchFormWidth;
  form.height = kSearchFormHeight;

  Control frame1 =
      MakeControl("Frame1", -1, ControlKind::Frame, "", {180, 180, 8820 + kGrowth, 6420});
  frame1.caption = "馬データ";
  form.Add(std::move(frame1));
  form.Add(
      MakeControl("Frame2", -1, ControlKind::Frame, "Frame1", {5430 + kGrowth, 270, 3120, 990}));

  struct OptionLayout {
    int index;
    const char* caption;
    int left;
    int top;
  };
  const OptionLayout options[] = {{2, "種馬(登録)", 270, 240},
                                  {3, "肌馬(登録)", 270, 570},
                                  {0, "種馬(検索)", 1650, 240},
                                  {1, "肌馬(検索)", 1650, 570}};
  for (const OptionLayout& o : options) {
    Control c = MakeControl("opt_Sel", o.index, ControlKind::OptionButton, "Frame2",
                            {o.left, o.top, 1200, 270});
    c.caption = o.caption;
    c.value = o.index == 0 ? 1 : 0;
    form.Add(std::move(c));
  }

  const int entry = kColumn1 + kLabelWidth;
  AddLabel(form, "lbl_Uma_u", -1, {kColumn1, 360, kLabelWidth - 30, 300}, "馬名");
  Control name =
      MakeControl("txt_Uma_u", -1, ControlKind::TextBox, "Frame1", {entry, 360, 2070, 300});
  name.maxLength = kTypedNameBytes;
  form.Add(std::move(name));
  Control own =
      MakeControl("chk_Own_u", -1, ControlKind::CheckBox, "Frame1", {entry + 2130, 390, 660, 240});
  own.caption = "自家";
  form.Add(std::move(own));

  AddLabel(form, "lbl_Koka_u", -1, {kColumn1, 660, kLabelWidth - 30, 300}, "効果");
  const char* effectCaptions[] = {"スピ", "スタ", "持続", "根性", "パワ", "瞬発", "気難", "不明"};
  for (int i = 0; i <= 7; ++i) {
    Control c = MakeControl("chk_Koka_u", i, ControlKind::CheckBox, "Frame1",
                            {entry + 520 * (i / 2), 660 + 300 * (i % 2), 510, 300});
    c.caption = effectCaptions[i];
    c.graphical = true;
    c.fore = kBlack;
    form.Add(std::move(c));
  }

  AddSide(form, "_m", "種馬", 0);
  AddSide(form, "_f", "肌馬", kSideOffset);

  Control yes =
      MakeControl("psh_Yes", -1, ControlKind::CommandButton, "", {6450 + kGrowth, 6750, 1200, 600});
  yes.caption = "決　定";
  yes.fontSize = 11.25;
  form.Add(std::move(yes));
  Control cancel =
      MakeControl("psh_Can", -1, ControlKind::CommandButton, "", {7800 + kGrowth, 6750, 1200, 600});
  cancel.caption = "ｷｬﾝｾﾙ";
  cancel.fontSize = 11.25;
  form.Add(std::move(cancel));

  DescribeSearchForm(form);
  form.SetCompletionRule(NameCompletes);
  form.SetCancelButton("psh_Can");
  form.SetDefaultButton("psh_Yes");
}

SearchWindow::SearchWindow(Store& store, FrontEnd& frontEnd, AncestorPick& pick, SearchLists* kept)
    : Lists(kept != nullptr ? *kept : ownLists_),
      store_(store),
      frontEnd_(frontEnd),
      pick_(pick),
      form_("frm_Stablora_Sel", "Gallopia 配合検索ツール（血統検索）", kSearchFormWidth,
            kSearchFormHeight) {
  BuildSearchForm(form_);
  form_.SetEventHandler(
      [this](const std::string& name, int index) { SearchDispatch(name, index); });
}

}  // namespace stablora
