#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/pedigree.h"
#include "store/store.h"

namespace stablora {

/// Marks of a pairing, as a request and as a result.
enum EvalMarks : int { kNickMark = 1, kInbreedMark = 2, kOutbreedMark = 4, kMiracleMark = 8 };

/// The two sides of a pairing: side 1 the stallion, side 2 the mare; sixteen bare names each
/// (empty for a missing ancestor).
struct EvalPedigrees {
  std::array<std::array<std::string, kPedigreePositions>, 2> name;
};

/// One occurrence of a shared ancestor: side 1 or 2 and a position.
struct Occurrence {
  int side;
  int position;
};

/// One ancestor shared by both sides, its occurrences in the order found and its label ("3x4").
struct Cross {
  std::string name;
  std::vector<Occurrence> occurrences;
  std::string label;
};

/// The NickTable row of the ordered pair (stallion line, mare line), each compared with a
/// leading "*"; 0 when none.
int FindNick(const Store& store, std::string_view stallionLine, std::string_view mareLine);

/// The crosses of a pairing, in the order found (each starts on the stallion side). Names are
/// compared exactly as held, so they must come without their mark (MakeEvalPedigrees).
std::vector<Cross> FindCrosses(const EvalPedigrees& pedigrees);

/// Whether a cross's label makes the miracle ("3x4" or "4x3").
bool IsMiracleLabel(std::string_view label);

/// A cross's share of the foal's blood: each occurrence at generation d (its label's digit, as
/// seen from the foal) gives 1/2^d. Written as the shortest exact decimal with a "%": "18.75%"
/// for 3x4, "37.5%" for 2x4x4, "100%" for 1x1.
std::string CrossShare(const Cross& cross);

/// CrossShare as a whole number of thousandths of a percent (18750 for 3x4), for adding shares.
int CrossShareThousandths(const Cross& cross);

/// A share in thousandths of a percent written as CrossShare writes it: "28.125%".
std::string FormatShare(int thousandths);

/// Where a cross stands on one side (1 the stallion, 2 the mare): the paths from the foal to each
/// of its boxes on that side (FoalPath), in position order, joined by `separator`; empty when it
/// does not stand on that side.
std::string CrossPaths(const Cross& cross, int side, std::string_view separator = ",");

/// Rates stallion row s with mare row m for the requested marks; when the nick is asked for, its
/// NickTable row (0 for none) goes to `nickRow` unless that is null (the windows pass the store's
/// CurrentNickRow). Nothing for a row 0 or an empty request.
int EvaluatePair(const Store& store, int stallionRow, int mareRow, int request, int* nickRow);

/// The two sides of a pairing from a stallion's and a mare's sixteen names as stored or shown,
/// each held without its origin mark, ready for FindCrosses.
EvalPedigrees MakeEvalPedigrees(const Pedigree& stallion, const Pedigree& mare);

/// One horse made ready to be rated against every horse of the other table, as the candidate
/// lists do: its distinct bare ancestor names and the nick rows of its line, read once, each
/// held as the cells of the texts a candidate's cell may hold to match it, so that rating a
/// candidate compares cell handles and reads none of its texts. The cells stay valid for the
/// whole process, so it stays safe to use while the tables change, but it describes the horse as
/// it was when prepared.
struct PreparedPartner {
  /// The partner is the stallion (the candidates are mares), or the mare.
  bool stallion = true;
  /// The partner's row when prepared; 0 when it was no stored horse.
  int row = 0;
  /// The distinct bare names of its pedigree, its own name included (entries 0..size-1), with
  /// how often each stands in the pedigree and the generation of its first position.
  struct Ancestors {
    int size = 0;
    std::array<int, kPedigreePositions> occurrences{};
    std::array<int, kPedigreePositions> generation{};
  } ancestors;
  /// An index from the cell handle of every text whose bare name is an ancestor's (see
  /// InternedFormsOfBareName) to that ancestor's entry: open addressing over `kAncestorSlots`
  /// slots, a null handle marking an empty slot.
  static constexpr int kAncestorSlots = 256;
  std::array<const void*, kAncestorSlots> handle{};
  std::array<std::int8_t, kAncestorSlots> entry{};
  /// An index from the cell handle of every candidate line that a NickTable row of the
  /// partner's line fits to the first such row in table order: open addressing over a power of
  /// two of slots (2^(64 - nickShift)), a null handle marking an empty slot; no slots when no row
  /// fits, so that a candidate's nick costs one probe however many nicks the line has.
  std::vector<std::pair<const void*, int>> nickSlots;
  int nickShift = 64;
};

/// Prepares stallion row `row` (stallion = true) or mare row `row` as the partner of
/// EvaluateCandidate; a row that is not a stored horse gives a partner that fits nothing.
PreparedPartner PreparePartner(const Store& store, bool stallion, int row);

/// The same marks, and the same nick row, as EvaluatePair of the partner with row
/// `candidateRow` of the other table, without re-reading the partner: the fast form for rating a
/// whole table against one horse.
int EvaluateCandidate(const Store& store, const PreparedPartner& partner, int candidateRow,
                      int request, int* nickRow);

}  // namespace stablora
