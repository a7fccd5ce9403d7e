/*
 * Describes a pair of horses for sharing. MakePairSheet gathers the title, marks, pedigree boxes,
 * crosses and blood share into one sheet, and PairText turns that sheet into lines of text, so
 * both forms carry the same content. Crosses are worked out from the stored rows, and a pedigree
 * box refers to its cross by index.
 */
#include "ui/plan/pair_sharing.h"

#include <algorithm>
#include <vector>

#include "engine/cells.h"
#include "engine/evaluation.h"
#include "engine/pedigree.h"
#include "engine/ranking.h"
#include "store/old_data_import.h"
#include "store/plans.h"
#include "store/startup.h"

namespace stablora {
namespace {

/// The crosses of a pair of stored rows, as `--evaluate` finds them.
std::vector<Cross> CrossesOf(const Store& store, int stallionRow, int mareRow) {
  return FindCrosses(MakeEvalPedigrees(PedigreeOfRow(store.StallionTable[stallionRow]),
                                       PedigreeOfRow(store.MareTable[mareRow])));
}

/// The marks of a rated pair on one line.
std::string MarksLine(const RankedPartner& rated) {
  // An empty cell is written as "-", so each mark keeps its place on the line.
  auto mark = [&](const char* name, int column) {
    return std::string(name) + " " + (rated.cells[column].empty() ? "-" : rated.cells[column]);
  };
  return mark("ﾆｯｸｽ", kRankNick) + "  " + mark("奇跡", kRankMiracle) + "  " +
         mark("ｱｳﾄB", kRankOutbreed);
}

/// One cross as the clipboard and the sheet list it.
std::string CrossLine(const Store& store, const Cross& cross) {
  std::string line = cross.name + " " + cross.label + " " + CrossShare(cross) +
                     " 種馬側=" + CrossPaths(cross, 1) + " 肌馬側=" + CrossPaths(cross, 2);
  const std::string effects = CrossEffects({EffectCode(store, cross.name)});
  if (!effects.empty()) {
    line += " 効果=" + effects;
  }
  return line;
}

/// The cross (index) whose ancestor stands at that side and position, or -1.
int CrossAt(const std::vector<Cross>& crosses, int side, int position) {
  // The first match wins, so a position found in several crosses is tied to the earliest in the
  // list. Sides are 1 for the stallion and 2 for the mare.
  for (std::size_t i = 0; i < crosses.size(); ++i) {
    for (const Occurrence& at : crosses[i].occurrences) {
      if (at.side == side && at.position == position) {
        return static_cast<int>(i);
      }
    }
  }
  return -1;
}

// The ending must be given in lower case, since only the text's letters A to Z are folded: "A.PNG"
// ends with ".png". The size test keeps the iterator from going before the start of the text.
bool EndsWithNoCase(const std::string& text, std::string_view end) {
  if (text.size() < end.size()) {
    return false;
  }
  return std::equal(end.begin(), end.end(), text.end() - static_cast<std::ptrdiff_t>(end.size()),
                    [](char a, char b) {
                      return a == (b >= 'A' && b <= 'Z' ? static_cast<char>(b - 'A' + 'a') : b);
                    });
}

}  // namespace

PairSheet MakePairSheet(const Store& store, int stallionRow, int mareRow) {
  PairSheet sheet;
  const HorseRow& stallion = store.StallionTable[stallionRow];
  const HorseRow& mare = store.MareTable[mareRow];
  sheet.title = stallion[col::HorseName].str() + " × " + mare[col::HorseName].str();
  const RankedPartner rated = RatePair(store, stallionRow, mareRow);
  sheet.marks = MarksLine(rated);
  sheet.headings = {
      "種馬 " + stallion[col::HorseName].str() + "（" + stallion[col::LineName].str() + "）",
      "肌馬 " + mare[col::HorseName].str() + "（" + mare[col::LineName].str() + "）"};
  const std::vector<Cross> crosses = CrossesOf(store, stallionRow, mareRow);
  const Pedigree sides[2] = {PedigreeOfRow(stallion), PedigreeOfRow(mare)};
  for (int side = 0; side < 2; ++side) {
    for (int p = 0; p < kPedigreePositions; ++p) {
      PairSheet::Box& box = sheet.boxes[side][p];
      // The arrays count sides from 0 but FoalPath and CrossAt from 1, hence side + 1.
      box.path = FoalPath(side + 1, p);
      box.name = sides[side][p];
      box.cross = CrossAt(crosses, side + 1, p);
    }
  }
  for (const Cross& cross : crosses) {
    sheet.crosses.push_back(CrossLine(store, cross));
  }
  // The share cell is used only when there is a cross; otherwise the line says there is none.
  sheet.share = crosses.empty() ? "血量 なし" : "血量 " + rated.cells[kRankShare];
  return sheet;
}

std::string PairText(const Store& store, int stallionRow, int mareRow) {
  const PairSheet sheet = MakePairSheet(store, stallionRow, mareRow);
  std::string text = "配合 " + sheet.title + "\n" + sheet.marks + "\n";
  // The sheet keeps crosses only as finished lines, but the boxes need their labels. Finding them
  // again from the same rows gives the list that box.cross indexes; -1 means no cross.
  const std::vector<Cross> crosses = CrossesOf(store, stallionRow, mareRow);
  for (const std::string& line : sheet.crosses) {
    text += "ｸﾛｽ " + line + "\n";
  }
  text += sheet.share + "\n";
  for (int side = 0; side < 2; ++side) {
    text += sheet.headings[side] + "\n";
    for (const PairSheet::Box& box : sheet.boxes[side]) {
      text += "  " + box.path + " " + box.name;
      if (box.cross >= 0) {
        text += " [" + crosses[box.cross].label + "]";
      }
      text += "\n";
    }
  }
  return text;
}

// Keeps a .png or .pdf ending in either case and adds .png to anything else: "pair.PDF" stays,
// "pair.jpg" becomes "pair.jpg.png".
std::string PictureFileName(const std::string& chosen) {
  if (EndsWithNoCase(chosen, ".png") || EndsWithNoCase(chosen, ".pdf")) {
    return chosen;
  }
  return chosen + ".png";
}

}  // namespace stablora
