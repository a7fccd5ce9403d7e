// The pedigree search window at full table size: opening it (six lists of up to 1024 entries
// sorted, the list controls filled, the window laid out), searching by a criterion, showing a
// chosen horse, and a whole pick from the main window (the window opened, a stallion chosen,
// 決定, the answer placed into the panel and the evaluation redrawn).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench_data.h"
#include "ui/main/mod_stablora.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {
namespace {

using bench::BenchFrontEnd;

/// A search window on the full-size store for a pick of `slot` opening in `mode`, its lists built
/// and its load event run.
struct OpenedSearchWindow {
  OpenedSearchWindow(Store& store, int slot, int mode)
      : pick(Pick(slot, mode)), window(store, frontEnd, pick) {
    window.BuildSearchLists();
    form.Open();
  }

  static AncestorPick Pick(int slot, int mode) {
    AncestorPick p;
    p.PickSlot = slot;
    p.InitialMode = mode;
    return p;
  }

  BenchFrontEnd frontEnd;
  AncestorPick pick;
  SearchWindow window;
  Form& form = window.form();
};

/// The window above for a pick of slot 2 opening in mode 1 (a stallion's sire), or null after
/// marking the benchmark as skipped.
std::unique_ptr<OpenedSearchWindow> SireSearchOrSkip(benchmark::State& state) {
  Store* store = bench::FullSizeStoreOrSkip(state);
  if (store == nullptr) {
    return nullptr;
  }
  return std::make_unique<OpenedSearchWindow>(*store, 2, 1);
}

/// Every distinct sire of the stallion side's criterion list, in list order.
std::vector<std::string> SireItems(SearchWindow& window) {
  const Control& list = window.form().Get("cbo_Uma_m", 1);
  return {list.items.begin() + 1, list.items.end()};
}

void BM_OpenSearchWindow(benchmark::State& state) {
  Store* store = bench::FullSizeStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick = OpenedSearchWindow::Pick(1, 3);
  for (auto _ : state) {
    SearchWindow window(*store, frontEnd, pick);
    window.BuildSearchLists();
    window.form().Open();
    benchmark::DoNotOptimize(window.form().Get("cbo_Uma_m", 0).items.size());
  }
}
BENCHMARK(BM_OpenSearchWindow)->Unit(benchmark::kMillisecond);

void BM_BuildSearchListsOnly(benchmark::State& state) {
  Store* store = bench::FullSizeStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick;
  SearchWindow window(*store, frontEnd, pick);
  for (auto _ : state) {
    window.BuildSearchLists();
    benchmark::DoNotOptimize(window.Lists.StallionSireCount);
  }
}
BENCHMARK(BM_BuildSearchListsOnly)->Unit(benchmark::kMillisecond);

void BM_SearchBySire(benchmark::State& state) {
  auto opened = SireSearchOrSkip(state);
  if (opened == nullptr) {
    return;
  }
  Form& form = opened->form;
  form.UserClick(form.Get("chk_Sel_m", 1));
  const std::vector<std::string> sires = SireItems(opened->window);
  if (sires.empty()) {
    state.SkipWithError("no sires");
    return;
  }
  std::size_t next = 0;
  for (auto _ : state) {
    form.UserSelect(form.Get("cbo_Uma_m", 1), static_cast<int>(next % sires.size()) + 1);
    ++next;
    benchmark::DoNotOptimize(form.Get("cbo_Uma_m", 0).items.size());
  }
}
BENCHMARK(BM_SearchBySire)->Unit(benchmark::kMicrosecond);

void BM_ToggleCriterionOff(benchmark::State& state) {
  auto opened = SireSearchOrSkip(state);
  if (opened == nullptr) {
    return;
  }
  Form& form = opened->form;
  // Each click turns the sire criterion on or off; off rebuilds the full name list.
  for (auto _ : state) {
    form.UserClick(form.Get("chk_Sel_m", 1));
    benchmark::DoNotOptimize(form.Get("cbo_Uma_m", 0).items.size());
  }
}
BENCHMARK(BM_ToggleCriterionOff)->Unit(benchmark::kMicrosecond);

void BM_ChooseStallionName(benchmark::State& state) {
  auto opened = SireSearchOrSkip(state);
  if (opened == nullptr) {
    return;
  }
  Form& form = opened->form;
  const int names = static_cast<int>(form.Get("cbo_Uma_m", 0).items.size()) - 1;
  int next = 0;
  for (auto _ : state) {
    form.UserSelect(form.Get("cbo_Uma_m", 0), next % names + 1);
    ++next;
    benchmark::DoNotOptimize(form.Get("txt_Uma_m", 15).text.size());
  }
}
BENCHMARK(BM_ChooseStallionName)->Unit(benchmark::kMicrosecond);

void BM_PickSireFromMainWindow(benchmark::State& state) {
  Store* store = bench::FullSizeStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  // A copy: the pick never saves without a registration, but keep the data clean.
  bench::FullSizeWindow w(*store);
  Form& main = w.form();
  main.UserClick(main.Get("opt_Key", 4));  // 種馬(登録)
  int next = 0;
  w.frontEnd.person = [&](Form& search) {
    // Over a filled sire box the window opens on the mare side; the person goes back to sires.
    if (search.Get("opt_Sel", 0).value == 0) {
      search.UserClick(search.Get("opt_Sel", 0));
    }
    const Control& names = search.Get("cbo_Uma_m", 0);
    int count = static_cast<int>(names.items.size()) - 1;
    if (count > 0) {
      search.UserSelect(search.Get("cbo_Uma_m", 0), next % count + 1);
    }
    search.UserClick(search.Get("psh_Yes"));
  };
  for (auto _ : state) {
    ++next;
    main.UserDblClick(main.Get("txt_Uma_m", 1));
    benchmark::DoNotOptimize(main.Get("txt_Uma_m", 2).text.size());
  }
}
BENCHMARK(BM_PickSireFromMainWindow)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stablora
