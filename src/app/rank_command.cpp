#include <iostream>
#include <string>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/data_folder.h"
#include "app/process_end.h"
#include "engine/ranking.h"
#include "store/lookups.h"

namespace stablora {

int RunRank(const std::filesystem::path& dataDir, const std::string& stallion,
            const std::string& mare, const std::string& require, const std::string& origin) {
  int request = require.empty() ? 0 : ParseRequire(require);
  if (request < 0) {
    return WrongRequire(require);
  }
  int filter = ParseOrigin(origin);
  if (filter == 0) {
    return WrongOrigin(origin);
  }
  Store store;
  if (!LoadForReading(store, dataDir.empty() ? "." : dataDir)) {
    return EndProcess(1);
  }
  bool byStallion = !stallion.empty();
  const std::string& name = byStallion ? stallion : mare;
  int row = FindHorseByTypedName(store, byStallion, name);
  if (row == 0) {
    return EndProcess(HorseNotFound(name));
  }
  Ranking ranking = RankPartners(store, byStallion, row, request, filter);
  std::cout << RankingText(ranking, RankingOrder(store, ranking, kRankPlace, false)) << std::flush;
  return EndProcess(0);
}

}  // namespace stablora
