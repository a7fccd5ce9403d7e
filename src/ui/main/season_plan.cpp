/*
 * Works on the pair of horses shown in the two search panels: ranks partners for one, adds the
 * pair to the season's plan, copies, saves or prints it. The commands look the horses up again
 * from the panels' name lists instead of relying on the menu's enabled state. Plan edits build a
 * changed copy of store_.Plans and pass it to CommitPlans, which swaps the list, saves it and puts
 * the old one back when saving fails. The plan window edits through callbacks into that same path,
 * and a pair chosen there is brought back into the panels by name.
 */
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "engine/ranking.h"
#include "store/lookups.h"
#include "store/picture_names.h"
#include "store/plans.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/status_texts.h"
#include "ui/plan/pair_sharing.h"
#include "ui/plan/plan_window.h"
#include "ui/plan/rank_window.h"

namespace stablora {
namespace {

/// A pair as the status line names it.
std::string PairName(const PlannedPair& pair) {
  return pair.stallion + " × " + pair.mare;
}

/// The horse a side's panel shows: the row of its list's name, 0 for none. The side's current
/// row (the one the panel was filled from) is taken when it holds that name, so that no search
/// of the table is needed.
int ShownRow(Form& form, Store& store, const PanelSide& side) {
  const std::string shown = Trim(form.Get(side.nameList).text);
  if (shown.empty()) {
    return 0;
  }
  const int current = TableOf(store, side).currentRow;
  // Rows count from 1, and the range is tested before the row is read, so a currentRow of 0 or
  // past the end falls through to the search.
  if (current >= 1 && current <= CountOfSide(store, side) &&
      TableOfSide(store, side)[current][col::HorseName].str() == shown) {
    return current;
  }
  return FindOnSide(store, side, shown, 0);
}

}  // namespace

// Both rows are written even when the result is false: with only a stallion shown, stallionRow is
// set and mareRow is 0, which UpdatePlanMenu relies on. Below mode 3 both are 0.
bool MainWindow::ShownPair(int& stallionRow, int& mareRow) {
  stallionRow = 0;
  mareRow = 0;
  if (ScreenMode < 3) {
    return false;
  }
  stallionRow = ShownRow(form_, store_, kStallionSide);
  mareRow = ShownRow(form_, store_, kMareSide);
  return stallionRow > 0 && mareRow > 0;
}

void MainWindow::UpdatePlanMenu() {
  int s = 0;
  int m = 0;
  const bool pair = ShownPair(s, m);
  // Ranking needs only the horse on the mode's own side: in mode 3 with s = 7 and m = 0 it is
  // enabled while the pair commands are not.
  const bool rankable = (ScreenMode == 3 && s > 0) || (ScreenMode == 4 && m > 0);
  form_.Get("mnu_Plan_Rank").enabled = rankable;
  form_.Get("mnu_Plan_Add").enabled = pair && !store_.PlanFileUnreadable;
  for (const char* item : {"mnu_Plan_Copy", "mnu_Plan_Image", "mnu_Plan_Print"}) {
    form_.Get(item).enabled = pair;
  }
}

// Looks for an exact match among the names now in the list; when there is none, the panel stays as
// it is and the result is false.
bool MainWindow::ChooseListedHorse(const PanelSide& side, const std::string& name) {
  Control& list = form_.Get(side.nameList);
  auto found = std::find(list.items.begin(), list.items.end(), name);
  if (found == list.items.end()) {
    return false;
  }
  form_.SetListIndex(list, static_cast<int>(found - list.items.begin()));
  FollowHorseList(side);
  return true;
}

// Mode 3 ranks mares for the shown stallion, mode 4 stallions for the shown mare. The conditions
// and the filter come from the partners' side, and the row chosen in the window is a row of the
// partners' table.
void MainWindow::OpenRanking() {
  const bool byStallion = ScreenMode == 3;
  const int row =
      byStallion ? ShownRow(form_, store_, kStallionSide) : ShownRow(form_, store_, kMareSide);
  if ((ScreenMode != 3 && ScreenMode != 4) || row == 0) {
    return;
  }
  const PanelSide& partners = byStallion ? kMareSide : kStallionSide;
  Ranking ranking = RankPartners(store_, byStallion, row, ConditionRequest(form_, partners),
                                 TableOf(store_, partners).filter);
  // The qualified name reaches the free function; a plain OpenRanking would find this method
  // instead.
  const int chosen = stablora::OpenRanking(store_, frontEnd_, std::move(ranking));
  if (chosen > 0) {
    ChooseListedHorse(partners, TableOfSide(store_, partners)[chosen][col::HorseName].str());
  }
}

bool MainWindow::CommitPlans(std::vector<PlannedPair> plans, const std::string& status) {
  OpenChange();
  std::vector<PlannedPair> before = std::exchange(store_.Plans, std::move(plans));
  bool saved = SavePlans(store_);
  if (saved) {
    // Noted before the change is closed, so that CloseChange can put the earlier status back when
    // the files turn out not to be written.
    NoteChange(status);
  } else {
    store_.Plans = std::move(before);
  }
  // CloseChange stands first so that it runs after a failed save too; the other way round, &&
  // would skip it and leave the change open.
  saved = CloseChange() && saved;
  return saved;
}

void MainWindow::AddShownPairToPlan() {
  int s = 0;
  int m = 0;
  if (!ShownPair(s, m) || store_.PlanFileUnreadable) {
    return;
  }
  const std::string& stallion = store_.StallionTable[s][col::HorseName].str();
  const std::string& mare = store_.MareTable[m][col::HorseName].str();
  if (FindPlan(store_, stallion, mare) >= 0) {
    frontEnd_.ShowMessage(ErrorMessage(kPairPlannedAlready.title, kPairPlannedAlready.text));
    return;
  }
  std::vector<PlannedPair> plans = store_.Plans;
  plans.push_back({stallion, mare, "", TodayForPlan()});
  // Built before the list is moved away, as plans.back() can't be read afterwards.
  const std::string status = kPlanAddedStatus + PairName(plans.back());
  CommitPlans(std::move(plans), status);
}

void MainWindow::OpenPlanList() {
  PlanChanges changes;
  // Both callbacks take the index as a valid position in store_.Plans and don't check it.
  changes.setNote = [this](int index, const std::string& note) {
    std::vector<PlannedPair> plans = store_.Plans;
    plans[index].note = note;
    const std::string status = kPlanNoteStatus + PairName(plans[index]);
    return CommitPlans(std::move(plans), status);
  };
  changes.remove = [this](int index) {
    std::vector<PlannedPair> plans = store_.Plans;
    // The pair is named before the erase; afterwards the index would mean the next pair, or none.
    const std::string status = kPlanRemovedStatus + PairName(plans[index]);
    plans.erase(plans.begin() + index);
    return CommitPlans(std::move(plans), status);
  };
  PlanWindow window(store_, frontEnd_, std::move(changes));
  // Each change in the plan window is a change of its own, not a part of the one that opened it.
  CloseChange();
  frontEnd_.RunModal(window.form());
  // Runs before the change is reopened, so a note it passes to setNote still becomes a change of
  // its own.
  window.CommitNote();
  OpenChange();
  const int chosen = window.ChosenPlan();
  if (chosen >= 0 && chosen < static_cast<int>(store_.Plans.size())) {
    ShowPlannedPair(store_.Plans[chosen]);
  }
}

void MainWindow::ShowPlannedPair(const PlannedPair& pair) {
  const int s = FindStallion(store_, pair.stallion, 0);
  const int m = FindMare(store_, pair.mare, 0);
  if (s == 0 || m == 0) {
    frontEnd_.ShowMessage(ErrorMessage(kHorseNotFound.title, kHorseNotFound.text));
    return;
  }
  const std::string stallion = store_.StallionTable[s][col::HorseName].str();
  const std::string mare = store_.MareTable[m][col::HorseName].str();
  if (ScreenMode != 3 && ScreenMode != 4) {
    form_.SetValue(form_.Get("opt_Key", 2), 1);
    SwitchWorkMode(3);
  }
  // Clearing the panels and lifting both origin filters comes before the choice, so that a filter
  // set earlier doesn't keep either horse out of its list.
  ClearPanels(PanelSelector::All);
  SetStallionFilter(kEveryOriginFilter);
  SetMareFilter(kEveryOriginFilter);
  ChooseListedHorse(kStallionSide, stallion);
  ChooseListedHorse(kMareSide, mare);
}

void MainWindow::CopyShownPair() {
  int s = 0;
  int m = 0;
  if (ShownPair(s, m)) {
    frontEnd_.SetClipboard(PairText(store_, s, m));
  }
}

void MainWindow::SaveShownPairPicture() {
  int s = 0;
  int m = 0;
  if (!ShownPair(s, m)) {
    return;
  }
  std::optional<std::string> chosen = frontEnd_.AskPath(
      {PathKind::SaveFile, "配合を画像で保存", "PNG 画像 (*.png);;PDF (*.pdf)", ""});
  if (!chosen || chosen->empty()) {
    return;
  }
  // A data file of the folder is refused as named, before the extension is added.
  const std::string path = PictureFileName(*chosen);
  // For "pair" the loop tests "pair" and then "pair.png"; for "pair.PDF" both names are the same.
  for (const std::string& name : {*chosen, path}) {
    if (!MayWritePictureAt(store_.Directory, name, PictureKinds::kPngOrPdf)) {
      frontEnd_.ShowMessage(ErrorMessage(kSaveErrorTitle, RefusedPictureText(name)));
      return;
    }
  }
  if (!frontEnd_.WriteSheet(MakePairSheet(store_, s, m), path)) {
    frontEnd_.ShowMessage(ErrorMessage(kSaveErrorTitle, kSaveFailedText + path));
  }
}

void MainWindow::PrintShownPair() {
  int s = 0;
  int m = 0;
  if (ShownPair(s, m)) {
    frontEnd_.PrintSheet(MakePairSheet(store_, s, m));
  }
}

}  // namespace stablora
