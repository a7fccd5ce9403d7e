// The main window's own user actions at full table size, as the person meets them: the window's
// load event (every list filled), a change of work mode that clears every panel and rebuilds both
// horse lists, a sort menu click that reorders a table and rebuilds its list, an origin filter
// click, and a grade choice that recomputes a panel.
#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

void BM_LoadEvent(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  for (auto _ : state) {
    w->window->DispatchMainEvent("Form_Load", 0);
  }
  state.counters["stallions"] = static_cast<double>(w->form().Get("cbo_Uma_m").items.size() - 1);
}
BENCHMARK(BM_LoadEvent)->Unit(benchmark::kMillisecond);

void BM_SwitchAcrossFamilies(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  int option = 0;
  for (auto _ : state) {
    // 種馬(更新) and 種馬(検索) in turn: each click clears every panel and rebuilds both lists.
    w->Click("opt_Key", option);
    option = option == 0 ? 2 : 0;
  }
}
BENCHMARK(BM_SwitchAcrossFamilies)->Unit(benchmark::kMillisecond);

void BM_SortMenuClick(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  // 名前 and 系統 in turn, so that every click reorders the stallion table.
  int item = 1;
  for (auto _ : state) {
    w->Click("mnu_Sort_m_chk1", item);
    item = item == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_SortMenuClick)->Unit(benchmark::kMillisecond);

void BM_FilterMenuClick(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  int item = 1;
  for (auto _ : state) {
    w->Click("mnu_Sel_f_chk1", item);
    item = item == 1 ? 0 : 1;
  }
}
BENCHMARK(BM_FilterMenuClick)->Unit(benchmark::kMillisecond);

void BM_GradeChoice(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  w->Click("opt_Key", 0);
  w->form().SetText(w->form().Get("cbo_Para_m", 11), "中");
  int item = 1;
  for (auto _ : state) {
    w->form().UserSelect(w->form().Get("cbo_Para_m", 0), item);
    item = item == 8 ? 1 : item + 1;
  }
}
BENCHMARK(BM_GradeChoice)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace stablora
