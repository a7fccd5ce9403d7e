#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "store/store.h"
#include "ui/controls/form.h"
#include "ui/controls/front_end.h"

namespace stablora {

/// The changes the plan window asks of the main window, each one change of the person (saved at
/// once, undoable, told in the status line); each returns whether it was made.
struct PlanChanges {
  /// Gives plan `index` the note `note` (already checked).
  std::function<bool(int index, const std::string& note)> setNote;
  /// Takes plan `index` out of the plan.
  std::function<bool(int index)> remove;
};

/// The plan window frm_Stablora_Plan: the table grd_Plan of every planned pair with its
/// evaluation worked out afresh (a pair whose horse has gone is shown as such), the note box
/// txt_Note of the chosen pair (saved when the focus leaves it, on Enter, and when the window
/// closes), 表示 (or Enter or a double click on the table) to show the pair in the main window,
/// 予定から外す, 閉じる.
class PlanWindow {
 public:
  PlanWindow(Store& store, FrontEnd& frontEnd, PlanChanges changes);
  PlanWindow(const PlanWindow&) = delete;
  PlanWindow& operator=(const PlanWindow&) = delete;

  Form& form() { return form_; }
  /// The plan chosen to be shown (an index into store.Plans); -1 when none was.
  int ChosenPlan() const { return chosen_; }
  /// Saves the note box's text when it was changed since it was shown (the window calls it
  /// wherever the person leaves the box, and it is called once more after the window closed).
  void CommitNote();

 private:
  void Dispatch(std::string_view name, int index);
  /// Fills the table from store.Plans, plan `keep` chosen (the last one when it is past the
  /// end), and shows its note.
  void ShowRows(int keep);
  void ShowNote();
  void Choose();
  void Remove();

  Store& store_;
  FrontEnd& frontEnd_;
  PlanChanges changes_;
  Form form_;
  int noteOf_ = -1;  ///< the plan whose note the box shows
  std::string noteShown_;
  int chosen_ = -1;
  std::int16_t busy_ = 0;
};

/// Builds frm_Stablora_Plan's controls.
void BuildPlanForm(Form& form);

/// The text of a planned pair that its table shows for a horse that has gone.
inline constexpr const char* kPlanHorseGone = "（該当馬なし）";

}  // namespace stablora
