// The pedigree search window at full table size: opening it (six lists of up to 1024 entries
// sorted, the list controls filled, the window laid out), searching by a criterion, showing a
// chosen horse, and a whole pick from the main window (the window opened, a stallion chosen,
// 決定, the answer placed into the panel and the evaluation redrawn).
#include "bench_data.h"
#include "store/startup.h"
#include "ui/main/mod_stablora.h"
#include "ui/search/mod_stablora_sel.h"

#include <benchmark/benchmark.h>
#include <string>
#include <vector>

namespace stablora {
namespace {

/// The full-size data set, loaded once; null when it could not be loaded.
Store* FullSizeStore() {
  static Store* store = [] {
    auto* s = new Store;
    s->Directory = bench::FullSizeDataDir();
    if (StartUp(*s, false).status != StartUpResult::kOk || s->StallionCount == 0 ||
        s->MareCount == 0) {
      delete s;
      return static_cast<Store*>(nullptr);
    }
    return s;
  }();
  return store;
}

/// A front end that answers every message with its default and runs a modal window through a
/// callback acting as the person.
class BenchFrontEnd : public FrontEnd {
public:
  MsgAnswer ShowMessage(const MessageRequest& request) override { return request.defaultAnswer; }
  void RunModal(Form& form) override {
    form.Open();
    if (person) {
      person(form);
    }
    form.Close();
  }
  std::function<void(Form&)> person;
};

/// Every distinct sire of the stallion side's criterion list, in list order.
std::vector<std::string> SireItems(SearchWindow& window) {
  const Control& list = window.form().Get("cbo_Uma_m", 1);
  return {list.items.begin() + 1, list.items.end()};
}

void BM_OpenSearchWindow(benchmark::State& state) {
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = 1;
  pick.InitialMode = 3;
  for (auto _ : state) {
    SearchWindow window(*store, frontEnd, pick);
    window.BuildSearchLists();
    window.form().Open();
    benchmark::DoNotOptimize(window.form().Get("cbo_Uma_m", 0).items.size());
  }
}
BENCHMARK(BM_OpenSearchWindow)->Unit(benchmark::kMillisecond);

void BM_BuildSearchListsOnly(benchmark::State& state) {
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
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
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = 2;
  pick.InitialMode = 1;
  SearchWindow window(*store, frontEnd, pick);
  window.BuildSearchLists();
  Form& form = window.form();
  form.Open();
  form.UserClick(form.Get("chk_Sel_m", 1));
  const std::vector<std::string> sires = SireItems(window);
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
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = 2;
  pick.InitialMode = 1;
  SearchWindow window(*store, frontEnd, pick);
  window.BuildSearchLists();
  Form& form = window.form();
  form.Open();
  // Each click turns the sire criterion on or off; off rebuilds the full name list.
  for (auto _ : state) {
    form.UserClick(form.Get("chk_Sel_m", 1));
    benchmark::DoNotOptimize(form.Get("cbo_Uma_m", 0).items.size());
  }
}
BENCHMARK(BM_ToggleCriterionOff)->Unit(benchmark::kMicrosecond);

void BM_ChooseStallionName(benchmark::State& state) {
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  BenchFrontEnd frontEnd;
  AncestorPick pick;
  pick.PickSlot = 2;
  pick.InitialMode = 1;
  SearchWindow window(*store, frontEnd, pick);
  window.BuildSearchLists();
  Form& form = window.form();
  form.Open();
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
  Store* store = FullSizeStore();
  if (store == nullptr) {
    state.SkipWithError("no full-size data set");
    return;
  }
  Store copy = *store; // the pick never saves without a registration, but keep the data clean
  BenchFrontEnd frontEnd;
  MainWindow window(copy, frontEnd);
  Form& main = window.form();
  main.Open();
  main.UserClick(main.Get("opt_Key", 4)); // 種馬(登録)
  int next = 0;
  frontEnd.person = [&](Form& search) {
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

} // namespace
} // namespace stablora
