#include <iostream>
#include <string>

#include "app/commands.h"
#include "app/data_folder.h"
#include "app/process_end.h"
#include "store/csv_export.h"
#include "store/plans.h"
#include "text/utf8.h"

namespace stablora {

int RunExport(const std::filesystem::path& dataDir, const std::string& dir) {
  Store store;
  if (!LoadForReading(store, dataDir.empty() ? "." : dataDir)) {
    return EndProcess(1);
  }
  std::string error;
  if (!ExportTables(store, PathFromUtf8(dir), error)) {
    std::cerr << error << "\n";
    return EndProcess(1);
  }
  // The plan file stops nothing else: the tables are written, plans.csv with its header alone.
  if (store.PlanFileUnreadable) {
    std::cerr << kPlanUnreadableText << FileInFolder(dataDir, kPlanFile) << "\n";
    return EndProcess(1);
  }
  return EndProcess(0);
}

}  // namespace stablora
