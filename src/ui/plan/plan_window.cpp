/*
 * Runs a dialog over the planned pairs: a table, a box for the chosen pair's note and three
 * buttons. The constructor builds the controls and routes the form's events to Dispatch, whose
 * table calls the private steps. Row n of the table stands for store_.Plans[n], so a change to the
 * plans has to be followed by ShowRows. noteOf_ and noteShown_ remember which note the box was
 * filled with, and CommitNote compares against them before another row is shown or acted on. Edits
 * go out through changes_, not straight into the store.
 */
#include "ui/plan/plan_window.h"

#include <array>
#include <utility>
#include <vector>

#include "engine/ranking.h"
#include "store/lookups.h"
#include "store/messages.h"
#include "store/plans.h"
#include "ui/controls/event_table.h"

namespace stablora {
namespace {

constexpr int kPlanFormWidth = 12420;
constexpr int kPlanFormHeight = 6600;
// Headers, widths and the cells RowText joins share one column order, so a new column goes into
// all three. The widths add up to 11940 of the grid's 12180.
constexpr std::array<const char*, 8> kPlanHeaders = {"種馬", "肌馬", "メモ", "追加日",
                                                     "ﾆｯｸｽ", "ｸﾛｽ",  "奇跡", "血量"};
constexpr int kPlanWidths[8] = {2100, 2100, 2700, 1200, 600, 1800, 540, 900};

/// One row of the table: the pair, its note and date, and its evaluation as it stands now.
std::string RowText(const Store& store, const PlannedPair& pair) {
  std::string row = pair.stallion + "\t" + pair.mare + "\t" + pair.note + "\t" + pair.added;
  const int s = FindStallion(store, pair.stallion, 0);
  const int m = FindMare(store, pair.mare, 0);
  if (s == 0 || m == 0) {
    // The text lands in the sixth cell, the widest of the four evaluation columns; cells 5, 7 and
    // 8 stay empty, so the row still has eight.
    return row + "\t\t" + kPlanHorseGone + "\t\t";
  }
  const RankedPartner rated = RatePair(store, s, m);
  for (int column : {kRankNick, kRankCrosses, kRankMiracle, kRankShare}) {
    row += "\t" + rated.cells[column];
  }
  return row;
}

using PlanEvents = EventTable<PlanWindow>;

}  // namespace

void BuildPlanForm(Form& form) {
  Control& grid = form.Add(MakeControl("grd_Plan", -1, ControlKind::Grid, "",
                                       {120, 120, kPlanFormWidth - 240, kPlanFormHeight - 1020}));
  grid.headers.assign(kPlanHeaders.begin(), kPlanHeaders.end());
  grid.columnWidths.assign(std::begin(kPlanWidths), std::end(kPlanWidths));
  grid.value = -1;
  grid.accessibleName = "配合予定";
  const int row = kPlanFormHeight - 780;
  Control& label =
      form.Add(MakeControl("lbl_Note", -1, ControlKind::Label, "", {120, row + 60, 600, 300}));
  label.caption = "メモ";
  label.tabStop = false;
  Control& note =
      form.Add(MakeControl("txt_Note", -1, ControlKind::TextBox, "", {780, row, 5400, 360}));
  note.maxLength = kPlanNoteBytes;
  note.accessibleName = "メモ";
  note.tip = "一行 60 バイトまで。Enter かほかの欄へ移ると保存します";
  const std::array<std::pair<const char*, const char*>, 3> buttons = {
      {{"psh_Show", "表示(&S)"}, {"psh_Remove", "予定から外す(&R)"}, {"psh_Close", "閉じる"}}};
  // The buttons start at 6420, 8160 and 9900, each 1650 wide with a gap of 90, and the last ends
  // at 11550.
  int left = 6420;
  for (const auto& [name, caption] : buttons) {
    Control& button =
        form.Add(MakeControl(name, -1, ControlKind::CommandButton, "", {left, row, 1650, 390}));
    button.caption = caption;
    left += 1740;
  }
  form.SetCancelButton("psh_Close");
}

PlanWindow::PlanWindow(Store& store, FrontEnd& frontEnd, PlanChanges changes)
    : store_(store),
      frontEnd_(frontEnd),
      changes_(std::move(changes)),
      form_("frm_Stablora_Plan", "配合予定", kPlanFormWidth, kPlanFormHeight) {
  BuildPlanForm(form_);
  form_.SetEventHandler([this](const std::string& name, int index) { Dispatch(name, index); });
}

void PlanWindow::ShowRows(int keep) {
  std::vector<std::string> rows;
  rows.reserve(store_.Plans.size());
  for (const PlannedPair& pair : store_.Plans) {
    rows.push_back(RowText(store_, pair));
  }
  Control& grid = form_.Get("grd_Plan");
  form_.SetItems(grid, ItemList(std::move(rows)));
  const int count = static_cast<int>(store_.Plans.size());
  // With three plans, a keep of 3 becomes 2 and a keep of -1 becomes 0; an empty table gets -1.
  form_.SetListIndex(grid, count == 0 ? -1 : std::min(std::max(keep, 0), count - 1));
  ShowNote();
}

void PlanWindow::ShowNote() {
  const Control& grid = form_.Get("grd_Plan");
  Control& note = form_.Get("txt_Note");
  noteOf_ = grid.listIndex;
  noteShown_ = noteOf_ >= 0 ? store_.Plans[noteOf_].note : std::string();
  form_.SetText(note, noteShown_);
  const bool chosen = noteOf_ >= 0;
  // A plan file that could not be read is left as it is: nothing here writes it.
  note.enabled = chosen && !store_.PlanFileUnreadable;
  form_.Get("psh_Remove").enabled = chosen && !store_.PlanFileUnreadable;
  form_.Get("psh_Show").enabled = chosen;
}

void PlanWindow::CommitNote() {
  const std::string typed = form_.Get("txt_Note").text;
  // The upper bound matters when the list has become shorter since the box was filled.
  if (noteOf_ < 0 || noteOf_ >= static_cast<int>(store_.Plans.size()) || typed == noteShown_) {
    return;
  }
  if (!IsStorableNote(typed)) {
    frontEnd_.ShowMessage(ErrorMessage(kBadCharacters.title, kBadCharacters.text));
    form_.SetText(form_.Get("txt_Note"), noteShown_);
    return;
  }
  const int at = noteOf_;
  if (changes_.setNote(at, typed)) {
    // Once the form is closed no ShowRows follows, so this assignment is what makes a further
    // CommitNote find nothing to save.
    noteShown_ = typed;
  } else {
    form_.SetText(form_.Get("txt_Note"), noteShown_);
  }
  if (form_.isOpen()) {
    ShowRows(form_.Get("grd_Plan").listIndex);
  }
}

void PlanWindow::Choose() {
  CommitNote();
  const int row = form_.Get("grd_Plan").listIndex;
  if (row < 0) {
    return;
  }
  chosen_ = row;
  form_.Close();
}

void PlanWindow::Remove() {
  // The note is saved while noteOf_ still points at its plan; a removal shifts the indices after
  // it.
  CommitNote();
  const int row = form_.Get("grd_Plan").listIndex;
  if (row < 0) {
    return;
  }
  changes_.remove(row);
  // The next plan has moved up to this index. After removing row 3 of four plans, ShowRows brings
  // 3 down to 2, the new last row.
  ShowRows(row);
}

void PlanWindow::Dispatch(std::string_view name, int index) {
  static const PlanEvents table{
      {"Form_Load",
       [](PlanWindow& w, int) {
         w.ShowRows(0);
         w.form_.SetFocus(w.form_.Get("grd_Plan"));
       }},
      {"grd_Plan_Click",
       [](PlanWindow& w, int) {
         // The note typed for the plan chosen before belongs to that plan.
         const int now = w.form_.Get("grd_Plan").listIndex;
         // The grid already points at the new row while noteOf_ still names the old one. Saving
         // refills the table, so the clicked row is set again afterwards.
         w.CommitNote();
         w.form_.SetListIndex(w.form_.Get("grd_Plan"), now);
         // CommitNote returns early when the text is unchanged, so the new plan's note has to be
         // loaded here.
         w.ShowNote();
       }},
      {"grd_Plan_GotFocus", [](PlanWindow& w, int) { w.CommitNote(); }},
      {"grd_Plan_DblClick", [](PlanWindow& w, int) { w.Choose(); }},
      {"txt_Note_KeyReturn", [](PlanWindow& w, int) { w.CommitNote(); }},
      {"psh_Show_GotFocus", [](PlanWindow& w, int) { w.CommitNote(); }},
      {"psh_Remove_GotFocus", [](PlanWindow& w, int) { w.CommitNote(); }},
      {"psh_Close_GotFocus", [](PlanWindow& w, int) { w.CommitNote(); }},
      {"psh_Show_Click", [](PlanWindow& w, int) { w.Choose(); }},
      {"psh_Remove_Click", [](PlanWindow& w, int) { w.Remove(); }},
      {"psh_Close_Click",
       [](PlanWindow& w, int) {
         // The click saves by itself and does not rely on the button having received the focus
         // first.
         w.CommitNote();
         w.form_.Close();
       }},
  };
  table.Dispatch(*this, name, index, busy_);
}

}  // namespace stablora
