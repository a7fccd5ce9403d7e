/*
 * Lets the person pick a horse for one pedigree box in the search window and writes the answer
 * into the main window's panel. PickAncestor fills the shared AncestorPick request, opens the
 * search and goes on only when the answer was accepted. PlacePickedPedigree then writes the names,
 * empties stale boxes, sets the line and shows the evaluation, in that order, because each step
 * reads the boxes the earlier ones left.
 */
#include "engine/cells.h"
#include "engine/pedigree.h"
#include "engine/placement_maps.h"
#include "store/lookups.h"
#include "store/names.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"
#include "ui/main/mod_stablora.h"
#include "ui/main/status_texts.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {
namespace {}  // namespace

void MainWindow::PickAncestor(int slot, const PanelSide& panel) {
  if (slot < 1 || slot > 16) {
    return;
  }
  AncestorPick& request = pick();
  request.PickSlot = slot;
  // Slots count from 1 and pedigree boxes from 0: slot 3 is box 2, where the evaluation boxes lie,
  // so they are coloured along with it.
  const int a = slot - 1;

  Control& clicked = form_.Get(panel.pedigreeBox, a);
  const Colour former = clicked.back;
  clicked.back = MagentaHighlight;
  std::string oldText;
  if (slot == 1) {
    Control& names = form_.Get(panel.nameList);
    names.back = MagentaHighlight;
    request.InitialMode = panel.stallion ? 3 : 4;
    oldText = names.text;
  } else if (slot >= 9) {
    request.InitialMode = 1;
    oldText = clicked.text;
  } else {
    if (slot == 3) {
      for (std::string_view mark : panel.markBoxes) {
        form_.Get(mark).back = MagentaHighlight;
      }
    }
    // Over an empty sire box the pick finds the sire; over a filled one, his mate.
    request.InitialMode = NameFromBox(form_.Get(panel.pedigreeBox, SireOf(a)).text).empty() ? 1 : 2;
    oldText = clicked.text;
  }
  // An empty PreviousName later tells PlacePickedPedigree that no horse was replaced, so no box is
  // cleared.
  request.PreviousName = Trim(LeftBytes(oldText, 19));
  request.ResetAnswer();

  OpenPedigreeSearch(store_, frontEnd_, request, &searchLists_);

  // The colours go back before Accepted is looked at, so a pick that was not accepted leaves no
  // highlight behind.
  clicked.back = former;
  if (slot == 1) {
    form_.Get(panel.nameList).back = former;
  } else if (slot == 3) {
    for (std::string_view mark : panel.markBoxes) {
      form_.Get(mark).back = former;
    }
  }

  if (!request.Accepted) {
    return;
  }
  // A stored source row changes effect codes: the source list and every box of both panels
  // that shows the horse are brought up to date before the answer is placed.
  if (request.SourceRegistered) {
    NoteChange(kSourceUpdatedStatus + request.AnswerName);
    FillHorseLists(ListSelector::Sources);
    RefreshHorseInPanels(request.AnswerName);
  }
  PlacePickedPedigree(slot, panel);
}

void MainWindow::PlacePickedPedigree(int slot, const PanelSide& panel) {
  if (slot < 1 || slot > 16) {
    return;
  }
  const AncestorPick& answer = pick();
  const Placements& map = PlacementMap(answer.StallionAnswer(), slot);
  // Whether a descendant box is filled must be found out before ClearStaleBoxes, which empties
  // those boxes too.
  const bool descendantFilled = PlaceAnswerNames(map, panel);
  // Boxes around a replaced ancestor no longer belong to the same horses.
  if (!answer.PreviousName.empty() && descendantFilled) {
    ClearStaleBoxes(map, panel);
  }
  FollowTailMaleLine(panel);
  ShowEvaluation();
}

bool MainWindow::PlaceAnswerNames(const Placements& map, const PanelSide& panel) {
  const AncestorPick& answer = pick();
  Control& names = form_.Get(panel.nameList);
  bool descendantFilled = false;
  for (int k = 0; k <= 15; ++k) {
    Control& box = form_.Get(panel.pedigreeBox, k);
    if (map[k].kind == Placement::kDescendant) {
      // Box 0 stands for the panel's horse itself, whose name is read from the horse list rather
      // than from the box.
      const std::string& shown = k == 0 ? names.text : box.text;
      if (!Trim(shown).empty()) {
        descendantFilled = true;
      }
      continue;
    }
    if (map[k].kind != Placement::kAnswer || map[k].entry > 16) {
      continue;
    }
    const std::string name = Trim(answer.Answer[map[k].entry]);
    // An ancestor the answer does not name leaves its box as it was.
    if (name.empty()) {
      continue;
    }
    const std::string effect = EffectCode(store_, name);
    if (k == 0) {
      form_.SetListIndex(form_.Get(panel.lineList), 0);
      form_.SetText(names, name);
    }
    form_.SetText(box, MainBoxText(k, name, effect));
  }
  return descendantFilled;
}

// Goes by the map alone: a box meant for an answer is left untouched even when its name came back
// empty.
void MainWindow::ClearStaleBoxes(const Placements& map, const PanelSide& panel) {
  for (int k = 0; k <= 15; ++k) {
    if (map[k].kind == Placement::kAnswer) {
      continue;
    }
    if (k == 0) {
      form_.SetListIndex(form_.Get(panel.nameList), 0);
    }
    form_.SetText(form_.Get(panel.pedigreeBox, k), "");
  }
}

void MainWindow::FollowTailMaleLine(const PanelSide& panel) {
  Control& names = form_.Get(panel.nameList);
  Control& line = form_.Get(panel.lineList);
  // The line follows the nearest known horse on the tail-male line.
  for (int i = 0; i < 5; ++i) {
    const int d = kTailMalePositions[i];
    const std::string name =
        d == 0 ? Trim(names.text) : NameFromBox(form_.Get(panel.pedigreeBox, d).text);
    if (name.empty()) {
      continue;
    }
    std::string lineName;
    bool hit = false;
    // Only the mare herself is looked up in the mare table; every other position on this line is a
    // sire, so it is sought among the stallions and then in the line list.
    if (!panel.stallion && d == 0) {
      const int r = FindMare(store_, name, 0);
      if (r > 0) {
        lineName = store_.MareTable[r][col::LineName];
        hit = true;
      }
    } else {
      const int r = FindStallion(store_, name, 0);
      if (r > 0) {
        lineName = store_.StallionTable[r][col::LineName];
        hit = true;
      } else {
        const int l = FindLineOfSire(store_, name);
        // Index 0 counts as no hit, and the upper bound keeps the index inside LineList.
        if (l > 0 && l < static_cast<int>(store_.LineList.size())) {
          lineName = store_.LineList[l];
          hit = true;
        }
      }
    }
    // When no horse on the line is known, the panel's line keeps its text.
    if (!hit) {
      continue;
    }
    form_.SetText(line, lineName);
    if (panel.stallion) {
      form_.SetText(form_.Get("cbo_Nix_u"), lineName);
    }
  }
}

}  // namespace stablora
