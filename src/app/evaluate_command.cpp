/*
 * Answers two command-line forms: rating one named pair, and listing the partners of one horse
 * that earn the wanted marks. Both load the tables, work with rows counted from 1, get the marks
 * from the engine as bits of one number, and collect their output in a string that is printed at
 * the end, so each error return comes before this code writes to standard output.
 */
#include <iostream>
#include <string>
#include <string_view>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/data_folder.h"
#include "app/process_end.h"
#include "engine/cells.h"
#include "engine/evaluation.h"
#include "engine/pedigree.h"
#include "store/lookups.h"
#include "store/names.h"
#include "store/startup.h"

namespace stablora {
namespace {

constexpr int kEveryMark = kNickMark | kInbreedMark | kOutbreedMark | kMiracleMark;

const char* YesNo(bool value) {
  return value ? "yes" : "no";
}

}  // namespace

int RunEvaluate(const std::filesystem::path& dataDir, const std::string& stallion,
                const std::string& mare, bool explain) {
  Store store;
  if (!LoadForReading(store, dataDir.empty() ? "." : dataDir)) {
    return EndProcess(1);
  }
  // Row 0 means that no row has the name.
  int s = FindHorseByTypedName(store, true, stallion);
  if (s == 0) {
    return EndProcess(HorseNotFound(stallion));
  }
  int m = FindHorseByTypedName(store, false, mare);
  if (m == 0) {
    return EndProcess(HorseNotFound(mare));
  }
  int marks = EvaluatePair(store, s, m, kEveryMark, nullptr);
  // The bits in `marks` say nothing about which ancestors cross, so the crosses are found
  // separately from both pedigrees.
  std::vector<Cross> crosses = FindCrosses(
      MakeEvalPedigrees(PedigreeOfRow(store.StallionTable[s]), PedigreeOfRow(store.MareTable[m])));
  std::string out;
  out += std::string("nick ") + YesNo(marks & kNickMark) + "\n";
  for (const Cross& cross : crosses) {
    out += "cross \"" + cross.name + "\" " + cross.label + " \"" + EffectCode(store, cross.name) +
           "\"\n";
  }
  out += std::string("inbreed ") + YesNo(marks & kInbreedMark) + "\n";
  out += std::string("outbreed ") + YesNo(marks & kOutbreedMark) + "\n";
  out += std::string("miracle ") + YesNo(marks & kMiracleMark) + "\n";
  if (explain) {
    // Walks the same vector as the cross lines above, so both lists have the same order.
    for (const Cross& cross : crosses) {
      out += "share \"" + cross.name + "\" " + cross.label + " " + CrossShare(cross) +
             " stallion=" + CrossPaths(cross, 1) + " mare=" + CrossPaths(cross, 2) + "\n";
    }
  }
  std::cout << out << std::flush;
  return EndProcess(0);
}

int RunCandidates(const std::filesystem::path& dataDir, const std::string& stallion,
                  const std::string& mare, const std::string& require, const std::string& origin) {
  PartnerQuery query;
  // The `false` refuses an empty mark list; a status other than 0 has been explained on standard
  // error already.
  if (int status = OpenPartnerQuery(dataDir, stallion, mare, require, false, origin, query)) {
    return EndProcess(status);
  }
  const Store& store = query.store;
  const bool byStallion = query.byStallion;
  const int request = query.request;
  // Prepared once, outside the loop, and reused for each candidate.
  PreparedPartner partner = PreparePartner(store, byStallion, query.row);
  const HorseGrid& candidates = byStallion ? store.MareTable : store.StallionTable;
  int count = byStallion ? store.MareCount : store.StallionCount;
  std::string out;
  for (int r = 1; r <= count; ++r) {
    const std::string& candidateName = candidates[r][col::HorseName];
    if (!PassesOriginFilter(query.filter, candidateName)) {
      continue;
    }
    // Extra marks do no harm, but each requested bit must be there: for request 5, a result of 7
    // passes and 4 fails.
    if ((EvaluateCandidate(store, partner, r, request, nullptr) & request) == request) {
      out += candidateName + "\n";
    }
  }
  std::cout << out << std::flush;
  return EndProcess(0);
}

}  // namespace stablora
