// Rating one partner against every horse of the other table, as the candidate lists do when a
// condition box is ticked: the pair rating of the engine, the prepared partner, and a reference
// that follows the rating rules word by word on the stored texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "bench_data.h"
#include "engine/evaluation.h"
#include "engine/pedigree.h"
#include "store/names.h"

namespace stablora {
namespace {

constexpr int kEveryMark = kNickMark | kInbreedMark | kOutbreedMark | kMiracleMark;

std::string GenerationText(int p) {
  return std::string(kGenerationDigits).substr(p, 1);
}

/// The rating as the rules read: every name copied as its bare name, the nick lines built with
/// their "*", the whole scan with match counts and labels, the miracle read off the labels.
int ReferenceEvaluatePair(Store& store, int s, int m, int request) {
  // Row 0 stands for no horse. This return comes before the nick search, so CurrentNickRow keeps
  // its old value.
  if (request == 0 || s == 0 || m == 0) {
    return 0;
  }
  // The first index is 1 for the stallion and 2 for the mare; index 0 is unused.
  std::string name[3][kPedigreePositions];
  // A nonzero count marks a position already taken into a match, so it neither starts a new label
  // nor joins another one.
  int count[3][kPedigreePositions] = {};
  for (int p = 0; p < kPedigreePositions; ++p) {
    int column = ColumnOfPosition(p);
    name[1][p] = std::string(BareName(store.StallionTable[s][column]));
    name[2][p] = std::string(BareName(store.MareTable[m][column]));
  }
  int found = 0;
  if ((request & kNickMark) != 0) {
    std::string stallionLine = store.StallionTable[s][col::LineName];
    std::string mareLine = store.MareTable[m][col::LineName];
    // A line already starting with "*" stays as it is, so "ABC" and "*ABC" both search as "*ABC".
    if (stallionLine.substr(0, 1) != "*") {
      stallionLine = "*" + stallionLine;
    }
    if (mareLine.substr(0, 1) != "*") {
      mareLine = "*" + mareLine;
    }
    // The search leaves its result in the store: the first fitting row, or 0 when no row fits.
    store.CurrentNickRow = 0;
    for (int r = 1; r <= store.NickCount; ++r) {
      if (store.NickTable[r][col::NickDamLine] == mareLine &&
          store.NickTable[r][col::NickSireLine] == stallionLine) {
        store.CurrentNickRow = r;
        break;
      }
    }
    if (store.CurrentNickRow > 0) {
      found |= kNickMark;
    }
  }
  if ((request & (kInbreedMark | kOutbreedMark | kMiracleMark)) != 0) {
    std::vector<std::string> labels;
    for (int i = 1; i <= 2; ++i) {
      for (int a = 0; a < kPedigreePositions; ++a) {
        if (name[i][a].empty() || count[i][a] != 0) {
          continue;
        }
        std::string label = GenerationText(a);
        bool matched = false;
        // Tries position b of parent j as a further match for position a of parent i. count[i][a]
        // is not tested here, so one position can gather several matches, giving a label such as
        // "3x4x4".
        auto consider = [&](int j, int b) {
          if (name[j][b].empty() || count[j][b] != 0 || name[j][b] != name[i][a]) {
            return;
          }
          // A match between the two parents always counts. A repeat within the stallion counts
          // only if the mare carries the name too, and a repeat within the mare alone does not
          // count.
          bool accepted = j != i;
          if (j == i && i == 1) {
            for (int k = 0; k < kPedigreePositions; ++k) {
              accepted = accepted || name[2][k] == name[i][a];
            }
          }
          if (!accepted) {
            return;
          }
          label += "x" + GenerationText(b);
          ++count[i][a];
          ++count[j][b];
          matched = true;
        };
        for (int b = a + 1; b < kPedigreePositions; ++b) {
          consider(i, b);
        }
        if (i == 1) {
          for (int b = 0; b < kPedigreePositions; ++b) {
            consider(2, b);
          }
        }
        if (matched) {
          labels.push_back(label);
        }
      }
    }
    // One of these two marks is set even when only the miracle was requested, so callers must test
    // the bit they want.
    found |= labels.empty() ? kOutbreedMark : kInbreedMark;
    for (const std::string& label : labels) {
      // The whole label must be equal, so "3x4x4" is no miracle. A label with a single "x" joins
      // one position of each parent, because a repeat within the stallion is accepted only along
      // with the mare's match.
      if (label == "3x4" || label == "4x3") {
        found |= kMiracleMark;
      }
    }
  }
  return found;
}

/// The partner row of one iteration: the rows in turn, spread over the table.
int PartnerRow(int iteration, int count) {
  // Rows start at 1. With 1024 rows the partners run 1, 38, 75 and so on, and since 37 and 1024
  // share no factor, every row comes up once before any repeats. The count must not be 0, which
  // LoadedStore ensures by returning null for an empty table.
  return 1 + (iteration * 37) % count;
}

// Times one pass over the whole opposite table per iteration. `rateTable` gets the store, the
// partner's row and the number of candidates, and returns how many candidates fit.
template <typename RateTable>
void RunTablePasses(benchmark::State& state, bool stallionPartner, RateTable rateTable) {
  Store* store = bench::FullSizeStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  int partners = stallionPartner ? store->StallionCount : store->MareCount;
  int candidates = stallionPartner ? store->MareCount : store->StallionCount;
  int iteration = 0;
  int fitting = 0;
  for (auto _ : state) {
    fitting += rateTable(*store, PartnerRow(iteration++, partners), candidates);
  }
  // Using the sum keeps the compiler from dropping the ratings as unused work.
  benchmark::DoNotOptimize(fitting);
  state.counters["candidates"] = candidates;
  // Items are single pair ratings, so the reported rate can be compared between tables of
  // different length.
  state.SetItemsProcessed(state.iterations() * candidates);
}

void BM_ReferenceRating(benchmark::State& state) {
  bool stallionPartner = state.range(0) != 0;
  RunTablePasses(state, stallionPartner, [&](Store& store, int partner, int candidates) {
    int fitting = 0;
    for (int r = 1; r <= candidates; ++r) {
      // The stallion's row comes first in the call whichever side the partner is on.
      int found = stallionPartner ? ReferenceEvaluatePair(store, partner, r, kEveryMark)
                                  : ReferenceEvaluatePair(store, r, partner, kEveryMark);
      // The comparison adds 0 or 1. All marks are requested so the full work is done, but only
      // inbreeding is counted.
      fitting += (found & kInbreedMark) != 0;
    }
    return fitting;
  });
}

void BM_EvaluatePair(benchmark::State& state) {
  bool stallionPartner = state.range(0) != 0;
  RunTablePasses(state, stallionPartner, [&](Store& store, int partner, int candidates) {
    int fitting = 0;
    for (int r = 1; r <= candidates; ++r) {
      // The nick row goes to the same store field that the reference writes.
      int found = stallionPartner
                      ? EvaluatePair(store, partner, r, kEveryMark, &store.CurrentNickRow)
                      : EvaluatePair(store, r, partner, kEveryMark, &store.CurrentNickRow);
      fitting += (found & kInbreedMark) != 0;
    }
    return fitting;
  });
}

void BM_PreparedPartner(benchmark::State& state) {
  bool stallionPartner = state.range(0) != 0;
  RunTablePasses(state, stallionPartner, [&](Store& store, int partner, int candidates) {
    // Prepared inside the timed pass, once per partner, so its cost is part of the result, spread
    // over all candidates.
    PreparedPartner prepared = PreparePartner(store, stallionPartner, partner);
    int fitting = 0;
    for (int r = 1; r <= candidates; ++r) {
      fitting += (EvaluateCandidate(store, prepared, r, kEveryMark, &store.CurrentNickRow) &
                  kInbreedMark) != 0;
    }
    return fitting;
  });
}

// Argument 1: a stallion against every mare; 0: a mare against every stallion.
BENCHMARK(BM_ReferenceRating)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_EvaluatePair)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PreparedPartner)->Arg(1)->Arg(0)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stablora
