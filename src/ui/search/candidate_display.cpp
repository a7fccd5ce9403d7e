/*
 * Fills one side of the search window, stallion or mare, from its table when a list or a criterion
 * box is clicked. A click on a sire or dam's sire list first shows that ancestor's branch, then
 * searches the rows again; a criterion box locks or unlocks its list before the same search. The
 * search refills the name list and ends by showing one row, or by clearing what no longer holds.
 * The controls' texts are both input and output, so the order of reading and writing them matters.
 */
#include <array>

#include "engine/cells.h"
#include "engine/pedigree.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/search/mod_stablora_sel.h"
#include "ui/search/search_side.h"

namespace stablora {
namespace {

// Sixteen entries by pedigree position. A branch mask gives the table column of each position it
// covers; the other masks only say which boxes keep their text.
using BranchMask = std::array<int, 16>;
// In the two branch masks the column is the position plus 2: box 8 of the sire's branch reads
// column 10.
constexpr BranchMask kSireBranchMask = {0, 3, 4, 0, 6, 7, 0, 0, 10, 11, 12, 13, 0, 0, 0, 0};
constexpr BranchMask kDamSireBranchMask = {0, 0, 0, 5, 0, 0, 8, 0, 0, 0, 0, 0, 14, 15, 0, 0};
// Used only to keep boxes, so just zero or non-zero counts here. The non-zero positions are those
// of the two branch masks together.
constexpr BranchMask kBothBranchesMask = {0,  13, 14, 15, 16, 17, 18, 0,
                                          20, 21, 22, 23, 24, 25, 0,  0};
constexpr BranchMask kNoBranchMask = {};

/// The pedigree position whose name a list of a side holds: 0, 1 (sire), 3 (dam's sire).
int PositionOfList(int index) {
  return index == 0 ? 0 : (index == 1 ? 1 : 3);
}

}  // namespace

// The branch views ignore `row` and touch one branch only. The whole view shows `row`, or, when it
// is outside 1 to the side's count, clears the side except for branches whose criterion still
// holds.
void SearchWindow::ShowCandidate(const SearchSide& side, int row, CandidateView view) {
  if (view == CandidateView::SireBranch) {
    ShowBranch(side, 1, kSireBranchMask);
    return;
  }
  if (view == CandidateView::DamSireBranch) {
    ShowBranch(side, 2, kDamSireBranchMask);
    return;
  }

  Control& names = form_.Get(side.nameList, 0);
  Control& sires = form_.Get(side.nameList, 1);
  Control& damSires = form_.Get(side.nameList, 2);
  // These rows matter only when no horse is shown: below 1 means that no horse on this side has
  // that sire or dam's sire.
  const int r1 = FindOnSide(store_, side, sires.text, 1);
  const int r3 = FindOnSide(store_, side, damSires.text, 3);

  if (row >= 1 && row <= CountOfSide(store_, side)) {
    const HorseRow& horse = TableOfSide(store_, side)[row];
    form_.SetText(names, horse[col::HorseName]);
    form_.SetText(sires, horse[col::Pedigree1]);
    form_.SetText(damSires, horse[col::Pedigree3]);
    // Boxes before firstWrittenBox are left as they are on this side.
    const auto boxes = FormatPedigreeCells(store_, side.stallion, row, kSearchWindowBox);
    for (int p = side.firstWrittenBox; p <= 15; ++p) {
      form_.SetText(form_.Get(side.pedigreeBox, p), boxes[p]);
    }
    return;
  }

  form_.SetListIndex(names, 0);
  // A criterion holds only when its box is checked and its name was found; otherwise its list goes
  // back to the first entry.
  const bool sireHolds = form_.Get(side.criterionBox, 1).value != 0 && r1 >= 1;
  const bool damSireHolds = form_.Get(side.criterionBox, 2).value != 0 && r3 >= 1;
  const BranchMask* mask = &kNoBranchMask;
  if (sireHolds && damSireHolds) {
    mask = &kBothBranchesMask;
  } else if (sireHolds) {
    form_.SetListIndex(damSires, 0);
    mask = &kSireBranchMask;
  } else if (damSireHolds) {
    form_.SetListIndex(sires, 0);
    mask = &kDamSireBranchMask;
  } else {
    form_.SetListIndex(sires, 0);
    form_.SetListIndex(damSires, 0);
  }
  // Kept boxes are not rewritten; they still show what was put there earlier. With only the sire
  // holding, boxes 1, 2, 4, 5 and 8 to 11 stay and the rest are emptied.
  for (int p = 0; p <= 15; ++p) {
    if ((*mask)[p] == 0) {
      form_.SetText(form_.Get(side.pedigreeBox, p), "");
    }
  }
}

void SearchWindow::ShowBranch(const SearchSide& side, int criterion, const BranchMask& mask) {
  Control& list = form_.Get(side.nameList, criterion);
  // The branch is copied from a horse found to have this ancestor at the criterion's position. If
  // there is none, the list is reset and the branch's boxes are emptied.
  const int r = FindOnSide(store_, side, list.text, PositionOfList(criterion));
  if (r < 1) {
    form_.SetListIndex(list, 0);
  }
  for (int p = 0; p <= 15; ++p) {
    const int column = mask[p];
    if (column == 0) {
      continue;
    }
    Control& box = form_.Get(side.pedigreeBox, p);
    form_.SetText(box, r < 1 ? std::string()
                             : FormatCell(store_, side.stallion, r, column, kSearchWindowBox));
  }
}

void SearchWindow::SearchSideRows(const SearchSide& side) {
  Control& names = form_.Get(side.nameList, 0);
  // Copied before the list is refilled, because the chosen name is looked for again afterwards.
  const std::string name = Trim(names.text);
  const std::string sire = Trim(form_.Get(side.nameList, 1).text);
  const std::string damSire = Trim(form_.Get(side.nameList, 2).text);
  const bool bySire = form_.Get(side.criterionBox, 1).value != 0;
  const bool byDamSire = form_.Get(side.criterionBox, 2).value != 0;

  // Stays 0 when nothing fits, which makes ShowCandidate take its clearing path.
  int row = 0;
  if (!bySire && !byDamSire) {
    // Every name: the window's sorted list, shared.
    const ItemList& all = Lists.Items[side.stallion ? kStallionNameItems : kMareNameItems];
    form_.SetItems(names, all);
    // Starts at 1 to pass over the first item, which is not taken as a horse.
    for (std::size_t i = 1; i < all.size(); ++i) {
      if (all[i] == name) {
        row = FindOnSide(store_, side, name, 0);
        break;
      }
    }
    ShowCandidate(side, row, CandidateView::Whole);
    return;
  }

  form_.ClearItems(names);
  form_.AddItem(names, "");

  // A criterion that is on but empty matches nothing.
  if ((!bySire || !sire.empty()) && (!byDamSire || !damSire.empty())) {
    const HorseGrid& table = TableOfSide(store_, side);
    const int count = CountOfSide(store_, side);
    for (int r = 1; r <= count; ++r) {
      const HorseRow& horse = table[r];
      if (bySire && horse[col::Pedigree1] != sire) {
        continue;
      }
      if (byDamSire && horse[col::Pedigree3] != damSire) {
        continue;
      }
      form_.AddItem(names, horse[col::HorseName]);
      // The first match is the fallback and the previously chosen name replaces it. With matches
      // in rows 4, 9 and 12 and the name in row 9, row goes 4, then 9, and stays.
      if (row == 0 || horse[col::HorseName] == name) {
        row = r;
      }
    }
  }
  // One item means only the blank entry was added, so no horse matched.
  if (names.items.size() == 1) {
    form_.ClearItems(names);
    form_.AddItem(names, std::string(kNoMatchItem));
  }
  ShowCandidate(side, row, CandidateView::Whole);
}

// Expects the check box to have its new value already. Switching off also resets the list, so that
// a locked list doesn't keep a stale name.
void SearchWindow::ToggleSearchCriterion(const SearchSide& side, int criterion) {
  if (criterion != 1 && criterion != 2) {
    return;
  }
  Control& list = form_.Get(side.nameList, criterion);
  if (form_.Get(side.criterionBox, criterion).value != 0) {
    list.locked = false;
  } else {
    list.locked = true;
    form_.SetListIndex(list, 0);
  }
  SearchSideRows(side);
}

void SearchWindow::ClickNameList(const SearchSide& side, int index) {
  if (index < 0 || index > 2) {
    return;
  }
  const int row =
      FindOnSide(store_, side, form_.Get(side.nameList, index).text, PositionOfList(index));
  // The cast ties list and view by number, index 2 giving the view with value 3, so the
  // enumerators can't be renumbered alone.
  ShowCandidate(side, row, static_cast<CandidateView>(index + 1));
  // Choosing a horse does not change the criteria, so the name list is left as it is; a new sire
  // or dam's sire needs another search.
  if (index >= 1) {
    form_.SetMousePointer(MousePointer::Hourglass);
    SearchSideRows(side);
    form_.SetMousePointer(MousePointer::Default);
  }
}

void SearchWindow::ClickCriterionBox(const SearchSide& side, int index) {
  if (index < 1 || index > 2) {
    return;
  }
  form_.SetMousePointer(MousePointer::Hourglass);
  ToggleSearchCriterion(side, index);
  form_.SetMousePointer(MousePointer::Default);
}

}  // namespace stablora
