// The main window's own user actions at full table size, as the person meets them: the window's
// load event (every list filled), a change of work mode that clears every panel and rebuilds both
// horse lists, a sort menu click that reorders a table and rebuilds its list, an origin filter
// click, and a grade choice that recomputes a panel.
#include "bench_data.h"
#include "store/startup.h"
#include "ui/controls/front_end.h"
#include "ui/main/mod_stablora.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace stablora {
namespace {

/// Answers every message box with its default button and closes every modal window at once.
class SilentFrontEnd : public FrontEnd {
public:
  MsgAnswer ShowMessage(const MessageRequest& request) override { return request.defaultAnswer; }
  void RunModal(Form& form) override {
    form.Open();
    form.Close();
  }
};

/// The full-size data set loaded once; every benchmark works on its own copy.
const Store* FullSizeStore() {
  static const Store* store = []() -> const Store* {
    auto* s = new Store;
    s->Directory = bench::FullSizeDataDir();
    if (StartUp(*s, false).status != StartUpResult::kOk || s->StallionCount == 0) {
      delete s;
      return nullptr;
    }
    return s;
  }();
  return store;
}

/// A main window on a copy of the full-size store, its load event run.
struct FullSizeWindow {
  Store store;
  SilentFrontEnd frontEnd;
  std::unique_ptr<MainWindow> window;

  explicit FullSizeWindow(const Store& loaded) : store(loaded) {
    window = std::make_unique<MainWindow>(store, frontEnd);
    window->form().Open();
  }
  Form& form() { return window->form(); }
};

void BM_LoadEvent(benchmark::State& state) {
  const Store* loaded = FullSizeStore();
  if (loaded == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  FullSizeWindow w(*loaded);
  for (auto _ : state) {
    w.window->DispatchMainEvent("Form_Load", 0);
  }
  state.counters["stallions"] = static_cast<double>(w.form().Get("cbo_Uma_m").items.size() - 1);
}
BENCHMARK(BM_LoadEvent)->Unit(benchmark::kMillisecond);

void BM_SwitchAcrossFamilies(benchmark::State& state) {
  const Store* loaded = FullSizeStore();
  if (loaded == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  FullSizeWindow w(*loaded);
  int option = 0;
  for (auto _ : state) {
    // 種馬(更新) and 種馬(検索) in turn: each click clears every panel and rebuilds both lists.
    w.form().UserClick(w.form().Get("opt_Key", option));
    option = option == 0 ? 2 : 0;
  }
}
BENCHMARK(BM_SwitchAcrossFamilies)->Unit(benchmark::kMillisecond);

void BM_SortMenuClick(benchmark::State& state) {
  const Store* loaded = FullSizeStore();
  if (loaded == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  FullSizeWindow w(*loaded);
  // 名前 and 系統 in turn, so that every click reorders the stallion table.
  int item = 1;
  for (auto _ : state) {
    w.form().UserClick(w.form().Get("mnu_Sort_m_chk1", item));
    item = item == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_SortMenuClick)->Unit(benchmark::kMillisecond);

void BM_FilterMenuClick(benchmark::State& state) {
  const Store* loaded = FullSizeStore();
  if (loaded == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  FullSizeWindow w(*loaded);
  int item = 1;
  for (auto _ : state) {
    w.form().UserClick(w.form().Get("mnu_Sel_f_chk1", item));
    item = item == 1 ? 0 : 1;
  }
}
BENCHMARK(BM_FilterMenuClick)->Unit(benchmark::kMillisecond);

void BM_GradeChoice(benchmark::State& state) {
  const Store* loaded = FullSizeStore();
  if (loaded == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  FullSizeWindow w(*loaded);
  w.form().UserClick(w.form().Get("opt_Key", 0));
  w.form().SetText(w.form().Get("cbo_Para_m", 11), "中");
  int item = 1;
  for (auto _ : state) {
    w.form().UserSelect(w.form().Get("cbo_Para_m", 0), item);
    item = item == 8 ? 1 : item + 1;
  }
}
BENCHMARK(BM_GradeChoice)->Unit(benchmark::kMicrosecond);

} // namespace
} // namespace stablora
