/*
 * Writes generated data sets to temporary folders and hands out stores and windows built on them,
 * keeping one folder and one loaded store per row count for the life of the process. A request for
 * a store goes through LoadedStore to LoadData, which gets the folder from DataDir before
 * start-up, so the first request for a size pays for both generation and loading. The loaded
 * stores are shared between callers, while FullSizeWindow works on a copy.
 */
#include "bench_data.h"

#include <unistd.h>

#include <map>
#include <vector>

#include "sample_data.h"

namespace stablora::bench {

std::filesystem::path DataDir(int rows) {
  static std::map<int, std::filesystem::path> made;
  auto found = made.find(rows);
  if (found != made.end()) {
    return found->second;
  }
  std::filesystem::path d =
      std::filesystem::temp_directory_path() /
      ("stablora_bench_" + std::to_string(getpid()) + "_" + std::to_string(rows));
  // An earlier process with the same number may have ended without its clean-up, so anything left
  // in this folder goes before the new files are written.
  std::filesystem::remove_all(d);
  std::filesystem::create_directories(d);
  tools::DataSetSize size = rows == kFullRows    ? tools::kFullSize
                            : rows == kLimitRows ? tools::kLimitSize
                                                 : tools::SizeWithRows(rows);
  tools::GenerateDataSet(d, size, 20261220);
  // The folders go when the benchmark program ends.
  struct RemoveAtExit {
    std::vector<std::filesystem::path> folders;
    ~RemoveAtExit() {
      for (const auto& folder : folders) {
        std::filesystem::remove_all(folder);
      }
    }
  };
  static RemoveAtExit removeAtExit;
  removeAtExit.folders.push_back(d);
  made.emplace(rows, d);
  return d;
}

StartUpResult LoadData(Store& store, int rows) {
  store.Directory = DataDir(rows);
  return StartUp(store, false);
}

Store* LoadedStore(int rows) {
  static std::map<int, std::unique_ptr<Store>> loaded;
  auto found = loaded.find(rows);
  if (found == loaded.end()) {
    auto s = std::make_unique<Store>();
    // A failed or empty load is remembered as null too, so later calls for that size return null
    // without trying again.
    if (LoadData(*s, rows).status != StartUpResult::kOk || s->StallionCount == 0 ||
        s->MareCount == 0) {
      s.reset();
    }
    found = loaded.emplace(rows, std::move(s)).first;
  }
  return found->second.get();
}

Store* LoadedStoreOrSkip(benchmark::State& state) {
  Store* store = LoadedStore(static_cast<int>(state.range(0)));
  if (store == nullptr) {
    state.SkipWithError("no data set of that size");
  }
  return store;
}

std::filesystem::path FullSizeDataDir() {
  return DataDir(kFullRows);
}

StartUpResult LoadFullSizeData(Store& store) {
  return LoadData(store, kFullRows);
}

Store* FullSizeStore() {
  return LoadedStore(kFullRows);
}

Store* FullSizeStoreOrSkip(benchmark::State& state) {
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
  }
  return store;
}

void BenchFrontEnd::RunModal(Form& form) {
  form.Open();
  if (person) {
    person(form);
  }
  form.Close();
}

// The window is built on this object's own copy, not on `loaded`. It is declared last, so it is
// destroyed before the store and front end it was given.
FullSizeWindow::FullSizeWindow(const Store& loaded) : store(loaded) {
  window = std::make_unique<MainWindow>(store, frontEnd);
  window->form().Open();
}

std::unique_ptr<FullSizeWindow> FullSizeWindowOrSkip(benchmark::State& state) {
  const Store* loaded = FullSizeStoreOrSkip(state);
  if (loaded == nullptr) {
    return nullptr;
  }
  return std::make_unique<FullSizeWindow>(*loaded);
}

}  // namespace stablora::bench
