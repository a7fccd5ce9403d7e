// The candidate search at full table size, as the person meets it in mode 3: with conditions
// ticked on the stallion panel, choosing a mare rebuilds the stallion list from every stallion
// that meets them with her (1024 evaluations, the list filled, the kept stallion shown and the
// pair drawn). Also the 名前 sort of the stallion table from the initial order.
#include <benchmark/benchmark.h>

#include "bench_data.h"
#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

using bench::FullSizeWindow;

// The stallion panel's condition boxes clicked for each request: 1 nick, 2 inbreeding,
// 4 out-breeding (the inbreeding box clicked twice), 10 the miracle (which ticks inbreeding too),
// 3 nick and inbreeding.
void TickConditions(FullSizeWindow& w, int request) {
  switch (request) {
    case 1:
      w.Click("chk_Nix_m");
      break;
    case 2:
      w.Click("chk_Inb_m");
      break;
    case 4:
      w.Click("chk_Inb_m");
      w.Click("chk_Inb_m");
      break;
    case 10:
      w.Click("chk_Kis_m");
      break;
    case 3:
      w.Click("chk_Nix_m");
      w.Click("chk_Inb_m");
      break;
  }
}

void BM_ChooseMareWithStallionConditions(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  TickConditions(*w, static_cast<int>(state.range(0)));
  Control& mares = w->form().Get("cbo_Uma_f");
  const int mareItems = static_cast<int>(mares.items.size());
  int item = 1;
  std::size_t listed = 0;
  for (auto _ : state) {
    w->form().UserSelect(mares, item);
    listed += w->form().Get("cbo_Uma_m").items.size();
    item = item + 1 < mareItems ? item + 1 : 1;
  }
  state.counters["listed"] =
      benchmark::Counter(static_cast<double>(listed), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChooseMareWithStallionConditions)
    ->ArgName("request")
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(10)
    ->Arg(3)
    ->Unit(benchmark::kMillisecond);

void BM_SortStallionsByName(benchmark::State& state) {
  auto w = bench::FullSizeWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  for (auto _ : state) {
    state.PauseTiming();
    w->Click("mnu_Sort_m_chk1", 0);  // 初期
    state.ResumeTiming();
    w->Click("mnu_Sort_m_chk1", 1);  // 名前: reorders the table and rebuilds its list
  }
}
BENCHMARK(BM_SortStallionsByName)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace stablora
