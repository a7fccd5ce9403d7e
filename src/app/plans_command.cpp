/*
 * Prints the saved plans as tab-separated lines under a heading, rating each pair against the
 * loaded tables. The text is gathered whole and written after the loop, so a failed load or an
 * unreadable plan file ends with status 1 and no table.
 */
#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/data_folder.h"
#include "app/process_end.h"
#include "engine/ranking.h"
#include "store/lookups.h"
#include "store/plans.h"

namespace stablora {

int RunPlans(const std::filesystem::path& dataDir) {
  Store store;
  if (!LoadForReading(store, dataDir.empty() ? "." : dataDir)) {
    return EndProcess(1);
  }
  if (store.PlanFileUnreadable) {
    std::cerr << kPlanUnreadableText << FileInFolder(dataDir, kPlanFile) << "\n";
    return EndProcess(1);
  }
  std::string out = "種馬\t肌馬\tメモ\t追加日\tﾆｯｸｽ\tｸﾛｽ\t奇跡\t血量\n";
  for (const PlannedPair& pair : store.Plans) {
    out += pair.stallion + "\t" + pair.mare + "\t" + pair.note + "\t" + pair.added;
    int s = FindStallion(store, pair.stallion, 0);
    int m = FindMare(store, pair.mare, 0);
    if (s == 0 || m == 0) {
      // Four tabs after the four saved fields keep the heading's eight columns, the rating cells
      // empty.
      out += "\t\t\t\t\n";
      continue;
    }
    RankedPartner rated = RatePair(store, s, m);
    out += "\t" + rated.cells[kRankNick] + "\t" + rated.cells[kRankCrosses] + "\t" +
           rated.cells[kRankMiracle] + "\t" + rated.cells[kRankShare] + "\n";
  }
  std::cout << out << std::flush;
  return EndProcess(0);
}

}  // namespace stablora
