/*
 * Ranks the partners of one horse and prints them in place order. OpenPartnerQuery fills the query
 * from the arguments; a nonzero status from it ends the command with that status before anything
 * is ranked.
 */
#include <iostream>
#include <string>

#include "app/command_options.h"
#include "app/commands.h"
#include "app/process_end.h"
#include "engine/ranking.h"

namespace stablora {

int RunRank(const std::filesystem::path& dataDir, const std::string& stallion,
            const std::string& mare, const std::string& require, const std::string& origin) {
  PartnerQuery query;
  if (int status = OpenPartnerQuery(dataDir, stallion, mare, require, true, origin, query)) {
    return EndProcess(status);
  }
  const Store& store = query.store;
  Ranking ranking = RankPartners(store, query.byStallion, query.row, query.request, query.filter);
  std::cout << RankingText(ranking, RankingOrder(store, ranking, kRankPlace, false)) << std::flush;
  return EndProcess(0);
}

}  // namespace stablora
