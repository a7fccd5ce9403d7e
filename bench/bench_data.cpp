#include "bench_data.h"

#include <unistd.h>

#include "sample_data.h"

namespace stablora::bench {

std::filesystem::path FullSizeDataDir() {
  static const std::filesystem::path dir = [] {
    std::filesystem::path d =
        std::filesystem::temp_directory_path() / ("stablora_bench_" + std::to_string(getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    tools::GenerateDataSet(d, tools::kFullSize, 20261220);
    // The folder goes when the benchmark program ends.
    struct RemoveAtExit {
      std::filesystem::path folder;
      ~RemoveAtExit() { std::filesystem::remove_all(folder); }
    };
    static RemoveAtExit removeAtExit{d};
    return d;
  }();
  return dir;
}

StartUpResult LoadFullSizeData(Store& store) {
  store.Directory = FullSizeDataDir();
  return StartUp(store, false);
}

Store* FullSizeStore() {
  static Store* store = []() -> Store* {
    auto* s = new Store;
    if (LoadFullSizeData(*s).status != StartUpResult::kOk || s->StallionCount == 0 ||
        s->MareCount == 0) {
      delete s;
      return nullptr;
    }
    return s;
  }();
  return store;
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
