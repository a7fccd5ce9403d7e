/*
 * Ranks the horses of one table as partners for a horse of the other, and can rate a single pair
 * in the same form. A ranking prepares the chosen horse once, rates the candidates that pass the
 * origin filter against it, and turns those with the requested marks into cells of text, which are
 * then sorted and numbered. Re-sorting by a column leaves the ranking as it is and yields indices
 * into its partner list, and the text export takes such a list of indices. The indices therefore
 * fit only the ranking they were made from.
 */
#include "engine/ranking.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include "engine/cells.h"
#include "engine/evaluation.h"
#include "engine/pedigree.h"
#include "store/names.h"
#include "store/table_order.h"

namespace stablora {
namespace {

constexpr int kEveryMark = kNickMark | kInbreedMark | kOutbreedMark | kMiracleMark;
// Sort codes for PrimarySortKey. The first ranking and a later sort by the name column both use
// kNameSort, so they compare names by the same kind of key.
constexpr int kNameSort = 102;
constexpr int kLineSort = 103;

/// A column's cell of a partner row that is its own stored value.
constexpr std::array<std::pair<int, int>, 5> kStoredColumns = {{{kRankSpValue, col::SpValue},
                                                                {kRankStValue, col::StValue},
                                                                {kRankTurfValue, col::TurfValue},
                                                                {kRankDirtValue, col::DirtValue},
                                                                {kRankPrice, col::Price}}};

/// The effect codes of the crossed ancestors met so far, by bare name: a ranking meets the same
/// few ancestors again and again.
using EffectCodes = std::unordered_map<std::string, std::string>;

// The code is worked out on the first meeting of a name only, even when it is empty. The returned
// reference outlives later insertions, because an unordered_map does not move its elements when it
// grows.
const std::string& EffectCodeOf(const Store& store, const std::string& name, EffectCodes& known) {
  auto found = known.find(name);
  if (found == known.end()) {
    found = known.emplace(name, EffectCode(store, name)).first;
  }
  return found->second;
}

/// Fills the cells of one partner from its marks and crosses.
void FillPartner(const Store& store, const HorseRow& partner, int marks,
                 const std::vector<Cross>& crosses, EffectCodes& known, RankedPartner& ranked) {
  auto& cells = ranked.cells;
  cells[kRankName] = partner[col::HorseName].str();
  cells[kRankLine] = partner[col::LineName].str();
  // The sorts read the marks back from these cells: any text counts as ○, so a missing mark must
  // stay empty.
  cells[kRankNick] = (marks & kNickMark) != 0 ? kRankYes : "";
  cells[kRankMiracle] = (marks & kMiracleMark) != 0 ? kRankYes : "";
  cells[kRankOutbreed] = (marks & kOutbreedMark) != 0 ? kRankYes : "";
  std::vector<std::string> effectCodes;
  for (const Cross& cross : crosses) {
    if (!cells[kRankCrosses].empty()) {
      cells[kRankCrosses] += ' ';
    }
    cells[kRankCrosses] += cross.label;
    // Both the label cell and the share add up over the crosses, so `ranked` must come in fresh.
    // Crosses "3x4" and "4x4" give 18750 + 12500 = 31250, shown as "31.25%".
    ranked.shareThousandths += CrossShareThousandths(cross);
    effectCodes.push_back(EffectCodeOf(store, cross.name, known));
  }
  // Without crosses the share cell is left unwritten, as FormatShare would give "0%" for it.
  if (!crosses.empty()) {
    cells[kRankShare] = FormatShare(ranked.shareThousandths);
  }
  cells[kRankEffects] = CrossEffects(effectCodes);
  for (auto [column, stored] : kStoredColumns) {
    cells[column] = partner[stored].str();
  }
}

/// A partner's class in a ○ column: 0 for ○, 1 for empty.
int MarkClass(const std::string& cell) {
  return cell.empty() ? 1 : 0;
}

/// A number cell as a number to sort by, largest first; an empty or unreadable cell last.
double NumberKey(const std::string& cell, bool& empty) {
  char* end = nullptr;
  double value = std::strtod(cell.c_str(), &end);
  // strtod leaves `end` at the start when it reads no number. Text after a leading number is
  // ignored.
  empty = end == cell.c_str();
  return value;
}

}  // namespace

// Splits each code at its blanks and keeps an effect where it is first met: "SP ST" followed by
// "ST 持" gives "SP ST 持".
std::string CrossEffects(const std::vector<std::string>& effectCodes) {
  std::vector<std::string> effects;
  for (const std::string& code : effectCodes) {
    std::size_t from = 0;
    while (from < code.size()) {
      std::size_t blank = code.find(' ', from);
      std::size_t to = blank == std::string::npos ? code.size() : blank;
      std::string effect = code.substr(from, to - from);
      if (!effect.empty() && std::find(effects.begin(), effects.end(), effect) == effects.end()) {
        effects.push_back(std::move(effect));
      }
      // After the last effect this steps past the end of the code, which ends the loop.
      from = to + 1;
    }
  }
  std::string joined;
  for (const std::string& effect : effects) {
    if (!joined.empty()) {
      joined += ' ';
    }
    joined += effect;
  }
  return joined;
}

Ranking RankPartners(const Store& store, bool byStallion, int row, int request, int filter) {
  Ranking ranking;
  ranking.byStallion = byStallion;
  ranking.horseRow = row;
  const HorseGrid& own = byStallion ? store.StallionTable : store.MareTable;
  int ownCount = byStallion ? store.StallionCount : store.MareCount;
  if (row < 1 || row > ownCount || row >= static_cast<int>(own.size())) {
    return ranking;
  }
  const HorseGrid& others = byStallion ? store.MareTable : store.StallionTable;
  int count = byStallion ? store.MareCount : store.StallionCount;
  PreparedPartner partner = PreparePartner(store, byStallion, row);
  const Pedigree horse = PedigreeOfRow(own[row]);
  std::vector<std::string> nameKeys;
  EffectCodes known;
  for (int r = 1; r <= count; ++r) {
    const HorseRow& candidate = others[r];
    if (!PassesOriginFilter(filter, candidate[col::HorseName].str())) {
      continue;
    }
    // All marks are asked for, whatever the request, since the cells show them and the order
    // depends on them.
    int marks = EvaluateCandidate(store, partner, r, kEveryMark, nullptr);
    // A partner needs every requested mark, and a request of 0 admits all. Inbreeding and
    // out-breeding exclude each other, so asking for both leaves no partner.
    if ((marks & request) != request) {
      continue;
    }
    std::vector<Cross> crosses;
    // Finding crosses copies and compares names, so it is done only when the marks already tell of
    // a shared ancestor.
    if ((marks & (kInbreedMark | kMiracleMark)) != 0) {
      const Pedigree other = PedigreeOfRow(candidate);
      // The stallion must be the first side whichever horse is ranked, because labels start on his
      // side: "3x4" and "4x3" are different crosses.
      crosses = FindCrosses(byStallion ? MakeEvalPedigrees(horse, other)
                                       : MakeEvalPedigrees(other, horse));
    }
    RankedPartner ranked;
    ranked.row = r;
    FillPartner(store, candidate, marks, crosses, known, ranked);
    ranking.partners.push_back(std::move(ranked));
    // nameKeys[i] belongs to partners[i], so the two lists must grow together. The sort below
    // moves indices only, which keeps them matched.
    nameKeys.push_back(PrimarySortKey(candidate, kNameSort));
  }
  // The first order; rows whose names share a key keep their table order, as the name sort's
  // position text keeps them.
  std::vector<int> order(ranking.partners.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<int>(i);
  }
  const auto& partners = ranking.partners;
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const RankedPartner& x = partners[a];
    const RankedPartner& y = partners[b];
    int miracleX = MarkClass(x.cells[kRankMiracle]);
    int miracleY = MarkClass(y.cells[kRankMiracle]);
    // Miracle comes before nick, nick before share, and share before name. A miracle partner at
    // 18.75% thus stands above one without it at 37.5%.
    if (miracleX != miracleY) {
      return miracleX < miracleY;
    }
    int nickX = MarkClass(x.cells[kRankNick]);
    int nickY = MarkClass(y.cells[kRankNick]);
    if (nickX != nickY) {
      return nickX < nickY;
    }
    if (x.shareThousandths != y.shareThousandths) {
      return x.shareThousandths > y.shareThousandths;
    }
    return nameKeys[a] < nameKeys[b];
  });
  std::vector<RankedPartner> ordered;
  ordered.reserve(order.size());
  for (int i : order) {
    // The comparison reads the partners through a reference, so they can be moved out only once
    // the sort is done.
    ordered.push_back(std::move(ranking.partners[i]));
    ordered.back().place = static_cast<int>(ordered.size());
    ordered.back().cells[kRankPlace] = std::to_string(ordered.back().place);
  }
  ranking.partners = std::move(ordered);
  return ranking;
}

// Gives the mare's cells as a stallion's ranking would, but sets no place. Both rows must exist,
// since the tables are indexed without a check.
RankedPartner RatePair(const Store& store, int stallionRow, int mareRow) {
  RankedPartner ranked;
  ranked.row = mareRow;
  int marks = EvaluatePair(store, stallionRow, mareRow, kEveryMark, nullptr);
  std::vector<Cross> crosses = FindCrosses(MakeEvalPedigrees(
      PedigreeOfRow(store.StallionTable[stallionRow]), PedigreeOfRow(store.MareTable[mareRow])));
  EffectCodes known;
  FillPartner(store, store.MareTable[mareRow], marks, crosses, known, ranked);
  return ranked;
}

std::vector<int> RankingOrder(const Store& store, const Ranking& ranking, int column,
                              bool reversed) {
  const auto& partners = ranking.partners;
  std::vector<int> order(partners.size());
  for (std::size_t i = 0; i < order.size(); ++i) {
    order[i] = static_cast<int>(i);
  }
  // The partners already stand in place order, so this column, or one out of range, needs no keys.
  if (column <= kRankPlace || column >= kRankColumns) {
    if (reversed) {
      std::reverse(order.begin(), order.end());
    }
    return order;
  }
  // Each partner's key is made once: its class (0 a value, 1 an empty cell), then a number or a
  // text.
  struct Key {
    int empty = 0;
    double number = 0;
    std::string text;
  };
  const HorseGrid& others = ranking.byStallion ? store.MareTable : store.StallionTable;
  std::vector<Key> keys(partners.size());
  for (std::size_t i = 0; i < partners.size(); ++i) {
    const std::string& cell = partners[i].cells[column];
    Key& key = keys[i];
    key.empty = cell.empty() ? 1 : 0;
    switch (column) {
      case kRankNick:
      case kRankMiracle:
      case kRankOutbreed:
        break;
      case kRankShare:
        // The number is used because the cells would sort wrongly as text, with "6.25%" above
        // "18.75%".
        key.number = partners[i].shareThousandths;
        break;
      case kRankSpValue:
      case kRankStValue:
      case kRankTurfValue:
      case kRankDirtValue:
      case kRankPrice: {
        bool empty = false;
        key.number = NumberKey(cell, empty);
        // Replaces the class set above, so that a cell with text but no number also counts as
        // empty.
        key.empty = empty ? 1 : 0;
        break;
      }
      case kRankName:
      case kRankLine: {
        int row = partners[i].row;
        // A row number outside the table falls back to the cell's text.
        bool stored = row >= 1 && row < static_cast<int>(others.size());
        key.text = stored ? PrimarySortKey(others[row], column == kRankName ? kNameSort : kLineSort)
                          : cell;
        break;
      }
      default:
        key.text = cell;
        break;
    }
  }
  std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
    const Key& x = keys[a];
    const Key& y = keys[b];
    if (x.empty != y.empty) {
      // Empty cells go last, then larger numbers and smaller texts come first. A column fills only
      // one of number and text, so the other always ties, and full ties keep the place order.
      return x.empty < y.empty;
    }
    if (x.number != y.number) {
      return x.number > y.number;
    }
    return x.text < y.text;
  });
  if (reversed) {
    // Reversed, ties still keep the first order among themselves.
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
      const Key& x = keys[a];
      const Key& y = keys[b];
      if (x.empty != y.empty) {
        // Each comparison is turned round, so empty cells now lead. Reversing the list instead
        // would also turn round the partners that tie.
        return x.empty > y.empty;
      }
      if (x.number != y.number) {
        return x.number < y.number;
      }
      return x.text > y.text;
    });
  }
  return order;
}

// Writes a header line and one line per index in `order`, with tabs between cells and a line break
// after each line, the last included. Each index must lie within the ranking's partners.
std::string RankingText(const Ranking& ranking, const std::vector<int>& order) {
  std::string text;
  for (int c = 0; c < kRankColumns; ++c) {
    text += c == 0 ? "" : "\t";
    text += kRankHeaders[c];
  }
  text += '\n';
  for (int i : order) {
    const RankedPartner& partner = ranking.partners[i];
    for (int c = 0; c < kRankColumns; ++c) {
      if (c > 0) {
        text += '\t';
      }
      text += partner.cells[c];
    }
    text += '\n';
  }
  return text;
}

}  // namespace stablora
