#pragma once

#include <benchmark/benchmark.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "store/startup.h"
#include "store/store.h"
#include "ui/controls/front_end.h"
#include "ui/main/mod_stablora.h"

namespace stablora::bench {

/// The data set sizes the benchmarks take as their argument: the full size (1024 stallions, 1024
/// mares, 2048 sources, 512 nicks) and the table limit (tools::kLimitSize, 9999 rows a table).
constexpr int kFullRows = 1024;
constexpr int kLimitRows = 9999;

/// A folder holding the data set of `rows` (kFullRows, kLimitRows, or else that many rows in every
/// table), written by the sample-data generator's code at the first call for that size and
/// removed when the benchmark program ends.
std::filesystem::path DataDir(int rows);

/// Starts `store` on the data set of `rows` and says how start-up went.
StartUpResult LoadData(Store& store, int rows);

/// The data set of `rows`, loaded once per run; null when it could not be loaded or has no
/// stallions or no mares. A benchmark that must not leave its changes behind works on a copy.
Store* LoadedStore(int rows);

/// The store above for the benchmark's first argument, or null after marking the benchmark as
/// skipped.
Store* LoadedStoreOrSkip(benchmark::State& state);

/// A folder holding the full-size data set (1024 stallions, 1024 mares, 2048 sources, 512 nicks,
/// with overlays), written once per run by the sample-data generator's code.
std::filesystem::path FullSizeDataDir();

/// Starts `store` on the full-size data set and says how start-up went.
StartUpResult LoadFullSizeData(Store& store);

/// The full-size data set, loaded once per run; null when it could not be loaded or has no
/// stallions or no mares. A benchmark that must not leave its changes behind works on a copy.
Store* FullSizeStore();

/// The store above, or null after marking the benchmark as skipped.
Store* FullSizeStoreOrSkip(benchmark::State& state);

/// A front end that answers every message box with its default button, cancels every file
/// dialog, drops what goes to the clipboard and runs a modal window through `person` (when set),
/// closing it at once after that.
class BenchFrontEnd : public FrontEnd {
 public:
  MsgAnswer ShowMessage(const MessageRequest& request) override { return request.defaultAnswer; }
  void RunModal(Form& form) override;
  std::optional<std::string> AskPath(const PathRequest&) override { return std::nullopt; }
  void SetClipboard(const std::string&) override {}

  /// Acts in a modal window while it is open.
  std::function<void(Form&)> person;
};

/// A main window on a copy of the full-size store, its load event run.
struct FullSizeWindow {
  explicit FullSizeWindow(const Store& loaded);

  Form& form() { return window->form(); }
  /// The person clicks a control.
  void Click(const char* name, int index = -1) { form().UserClick(form().Get(name, index)); }

  Store store;
  BenchFrontEnd frontEnd;
  std::unique_ptr<MainWindow> window;
};

/// A main window on a copy of the full-size store, or null after marking the benchmark as
/// skipped.
std::unique_ptr<FullSizeWindow> FullSizeWindowOrSkip(benchmark::State& state);

}  // namespace stablora::bench
