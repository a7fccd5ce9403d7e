#include <iostream>
#include <string>

#include "app/commands.h"
#include "store/csv_export.h"
#include "store/startup.h"

namespace stablora {

int RunExport(const std::string& dir) {
  Store store;
  store.Directory = ".";
  StartUpResult result = StartUp(store, false);
  if (result.status != StartUpResult::kOk) {
    std::cerr << StartUpErrorText(result) << "\n";
    return 1;
  }
  std::string error;
  if (!ExportTables(store, dir, error)) {
    std::cerr << error << "\n";
    return 1;
  }
  return 0;
}

}  // namespace stablora
