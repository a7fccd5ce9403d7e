// The front ends at full table size: start-up until the main window stands drawn on the screen,
// a sync of the drawn window when nothing changed, the heaviest person actions through the Qt
// front end (each with the sync that follows it), and a whole scripted session.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <memory>
#include <sstream>

#include <QApplication>
#include <QCoreApplication>

#include "app/session_start.h"
#include "bench_data.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_setup.h"
#include "ui/script/script_front_end.h"
#include "ui/search/mod_stablora_sel.h"

namespace stablora {
namespace {

QApplication& BenchApp() {
  static std::unique_ptr<QApplication> app = [] {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    static int argc = 1;
    static char name[] = "frontend_bench";
    static char* argv[] = {name, nullptr};
    auto made = std::make_unique<QApplication>(argc, argv);
    PrepareQtApplication();
    return made;
  }();
  return *app;
}

/// The main window on a copy of the full-size store, drawn by the Qt front end.
struct DrawnMainWindow {
  Store store;
  QtFrontEnd frontEnd;
  std::unique_ptr<MainWindow> window;

  explicit DrawnMainWindow(const Store& loaded) : store(loaded) {
    window = std::make_unique<MainWindow>(store, frontEnd);
    frontEnd.Show(window->form());
    QCoreApplication::sendPostedEvents();
  }
  ~DrawnMainWindow() { frontEnd.Release(window->form()); }
  Form& form() { return window->form(); }
  /// A person's action as the widgets deliver it: the model's entry point, then the sync.
  void Act(const std::function<void()>& action) { frontEnd.PersonAction(action); }
};

/// The Qt application made and the drawn main window above, or null after marking the benchmark
/// as skipped.
std::unique_ptr<DrawnMainWindow> DrawnMainWindowOrSkip(benchmark::State& state) {
  BenchApp();
  const Store* loaded = bench::FullSizeStoreOrSkip(state);
  if (loaded == nullptr) {
    return nullptr;
  }
  return std::make_unique<DrawnMainWindow>(*loaded);
}

void BM_StartUpToWindowShown(benchmark::State& state) {
  BenchApp();
  if (bench::FullSizeStoreOrSkip(state) == nullptr) {
    return;
  }
  for (auto _ : state) {
    Store store;
    bench::LoadFullSizeData(store);
    QtFrontEnd frontEnd;
    MainWindow window(store, frontEnd);
    frontEnd.Show(window.form());
    QCoreApplication::sendPostedEvents();
    benchmark::DoNotOptimize(frontEnd.ViewOf(window.form()));
    frontEnd.Release(window.form());
  }
}
BENCHMARK(BM_StartUpToWindowShown)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SyncWithNothingChanged(benchmark::State& state) {
  auto w = DrawnMainWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  for (auto _ : state) {
    w->frontEnd.SyncAll();
  }
}
BENCHMARK(BM_SyncWithNothingChanged)->Unit(benchmark::kMicrosecond)->UseRealTime();

void BM_PersonChoosesStallionInSearchMode(benchmark::State& state) {
  auto w = DrawnMainWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  Control& mares = w->form().Get("cbo_Uma_f");
  w->Act([&] { w->form().UserSelect(mares, 1); });
  // Every mare ticked as a condition: every choice of a stallion rebuilds the mare list.
  w->Act([&] { w->form().UserClick(w->form().Get("chk_Inb_f")); });
  Control& stallions = w->form().Get("cbo_Uma_m");
  int item = 1;
  for (auto _ : state) {
    w->Act([&] { w->form().UserSelect(stallions, item); });
    item = item % (static_cast<int>(stallions.items.size()) - 1) + 1;
  }
}
BENCHMARK(BM_PersonChoosesStallionInSearchMode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PersonSwitchesWorkMode(benchmark::State& state) {
  auto w = DrawnMainWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  int option = 0;
  for (auto _ : state) {
    // 種馬(更新) and 種馬(検索) in turn: every panel cleared, both lists rebuilt and redrawn.
    w->Act([&] { w->form().UserClick(w->form().Get("opt_Key", option)); });
    option = option == 0 ? 2 : 0;
  }
}
BENCHMARK(BM_PersonSwitchesWorkMode)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PersonSortsStallions(benchmark::State& state) {
  auto w = DrawnMainWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  int item = 1;
  for (auto _ : state) {
    // 名前 and 系統 in turn: the table reordered, its list rebuilt and redrawn.
    w->Act([&] { w->form().UserClick(w->form().Get("mnu_Sort_m_chk1", item)); });
    item = item == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_PersonSortsStallions)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWindowOpensDrawn(benchmark::State& state) {
  auto w = DrawnMainWindowOrSkip(state);
  if (w == nullptr) {
    return;
  }
  for (auto _ : state) {
    // What a double click on a pedigree box costs before the dialog waits for the person: the
    // six lists built, the load event, and the dialog's widgets made and brought in line.
    AncestorPick pick;
    pick.PickSlot = 2;
    pick.InitialMode = 1;
    SearchWindow search(w->store, w->frontEnd, pick);
    search.BuildSearchLists();
    search.form().Open();
    FormView view(search.form(), nullptr, FormView::Kind::Dialog,
                  w->frontEnd.ActiveView()->window());
    view.Sync();
    benchmark::DoNotOptimize(view.window());
  }
}
BENCHMARK(BM_SearchWindowOpensDrawn)->Unit(benchmark::kMillisecond)->UseRealTime();

/// A scripted session without drawing: start-up, the load event, and a handful of lines that
/// choose, switch, sort and pick through the search window.
void BM_ScriptedSession(benchmark::State& state) {
  const Store* found = bench::FullSizeStoreOrSkip(state);
  if (found == nullptr) {
    return;
  }
  const Store& loaded = *found;
  std::string stallion = loaded.StallionTable[1][col::HorseName];
  std::string mare = loaded.MareTable[1][col::HorseName];
  std::string script = "select cbo_Uma_m \"" + stallion + "\"\nselect cbo_Uma_f \"" + mare +
                       "\"\nclick chk_Inb_f\nclick mnu_Sort_m_chk1[1]\nclick opt_Key[4]\n"
                       "dblclick txt_Uma_m[1]\npick cbo_Uma_m[0] 1\nclick psh_Yes\n";
  char* previous = getcwd(nullptr, 0);
  if (chdir(bench::FullSizeDataDir().c_str()) != 0) {
    state.SkipWithError("cannot enter the data folder");
    std::free(previous);
    return;
  }
  for (auto _ : state) {
    std::istringstream in(script);
    std::ostringstream out;
    std::ostringstream err;
    SessionStart start;
    start.Claim(".");
    ScriptFrontEnd frontEnd(in, out, err);
    frontEnd.QueueLeadingAnswers();
    if (MainWindow* window = start.OpenMainWindow(frontEnd)) {
      frontEnd.RunMainWindow(window->form());
    }
    benchmark::DoNotOptimize(frontEnd.status());
  }
  if (previous != nullptr && chdir(previous) != 0) {
    state.SkipWithError("cannot return to the working folder");
  }
  std::free(previous);
}
BENCHMARK(BM_ScriptedSession)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
}  // namespace stablora
