#pragma once

#include <array>
#include <string>
#include <string_view>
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

/// The crosses of a pairing, in the order found (each starts on the stallion side).
std::vector<Cross> FindCrosses(const EvalPedigrees& pedigrees);

/// Whether a cross's label makes the miracle ("3x4" or "4x3").
bool IsMiracleLabel(std::string_view label);

/// Rates stallion row s with mare row m for the requested marks; sets CurrentNickRow when the
/// nick is asked for. Nothing for a row 0 or an empty request.
int EvaluatePair(Store& store, int stallionRow, int mareRow, int request);

}  // namespace stablora
