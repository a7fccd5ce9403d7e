// The ranking of partners at the full table size (1024) and at the table limit (9999): every
// partner of a stallion rated and ordered; the ranking window opened on a ranking already made,
// until it stands painted (the model filled, its widgets made, brought in line and drawn); and,
// as the floor both stand beside, the candidate list rebuilt over the same number of mares with
// a condition ticked (every mare evaluated, the list filled).
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

#include <QApplication>
#include <QCoreApplication>
#include <QPixmap>

#include "bench_data.h"
#include "engine/ranking.h"
#include "ui/main/mod_stablora.h"
#include "ui/plan/rank_window.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

QApplication& BenchApp() {
  static std::unique_ptr<QApplication> app = [] {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    static int argc = 1;
    static char name[] = "ranking_bench";
    static char* argv[] = {name, nullptr};
    auto made = std::make_unique<QApplication>(argc, argv);
    PrepareQtApplication();
    return made;
  }();
  return *app;
}

void BM_RankPartners(benchmark::State& state) {
  const Store* store = bench::LoadedStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  for (auto _ : state) {
    Ranking ranking = RankPartners(*store, true, 1, 0, 101);
    benchmark::DoNotOptimize(ranking.partners.data());
  }
  state.counters["partners"] = static_cast<double>(store->MareCount);
}
BENCHMARK(BM_RankPartners)
    ->Arg(bench::kFullRows)
    ->Arg(bench::kLimitRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_RankWindowOpensPainted(benchmark::State& state) {
  BenchApp();
  const Store* store = bench::LoadedStoreOrSkip(state);
  if (store == nullptr) {
    return;
  }
  const Ranking ranking = RankPartners(*store, true, 1, 0, 101);
  bench::BenchFrontEnd frontEnd;
  for (auto _ : state) {
    state.PauseTiming();
    Ranking copy = ranking;  // what the evaluation handed over
    state.ResumeTiming();
    RankWindow window(*store, frontEnd, std::move(copy));
    window.form().Open();
    FormView view(window.form(), nullptr, FormView::Kind::Dialog);
    view.Sync();
    QPixmap painted = view.window()->grab();
    benchmark::DoNotOptimize(painted.cacheKey());
  }
  state.counters["rows"] = static_cast<double>(ranking.partners.size());
}
BENCHMARK(BM_RankWindowOpensPainted)
    ->Arg(bench::kFullRows)
    ->Arg(bench::kLimitRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

void BM_CandidateListRebuild(benchmark::State& state) {
  const Store* loaded = bench::LoadedStoreOrSkip(state);
  if (loaded == nullptr) {
    return;
  }
  Store store = *loaded;
  bench::BenchFrontEnd frontEnd;
  MainWindow window(store, frontEnd);
  window.form().Open();
  Form& form = window.form();
  form.UserSelect(form.Get("cbo_Uma_m"), 1);
  form.UserClick(form.Get("chk_Inb_f"));  // the mares that make an inbreeding with him
  for (auto _ : state) {
    window.RebuildMareList(true);
    benchmark::DoNotOptimize(form.Get("cbo_Uma_f").items.size());
  }
  state.counters["listed"] = static_cast<double>(form.Get("cbo_Uma_f").items.size());
}
BENCHMARK(BM_CandidateListRebuild)
    ->Arg(bench::kFullRows)
    ->Arg(bench::kLimitRows)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

}  // namespace
}  // namespace stablora
