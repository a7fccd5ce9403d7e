// The actions that must fit a frame, the start-ups and the saves, each at the full size (1024)
// and at the table limit (9999 rows a table), and next to each the floor it is judged against,
// measured in the same run:
// - Floor_QtWindowProcess: the same as a process of its own (the Qt application made); the floor
//   of the whole program's start-up to its first painted window (stablora --script --screenshot).
// - Floor_QtWindow: a plain QWidget of the main window's size made, shown and painted; the floor
//   of every painted action (the search window, the sorts, choosing).
// - Floor_ReadIconv, Floor_SplitDecode: reading the seven data files with iconv(3) to UTF-8, and
//   one pass that splits the same bytes into fields and decodes them into one buffer; the floors
//   of the store's start-up, and what the start-up to the first window in the process is shown
//   beside (most of it is reading the files).
// - Floor_IconvProcess: the iconv command on the same files, a whole process; the floor of a
//   command-line start-up (stablora --evaluate of one pair).
// - Floor_SafeReplace_*: write, fsync, rename and folder fsync of the very bytes that an action
//   changed on disk, one replace a changed file; the floor of every row that saves.
// "Painted": a person's action through the Qt front end (the model's entry point and the sync of
// every shown window), then the window grabbed into a picture, which paints every widget.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <iconv.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <QApplication>
#include <QCoreApplication>
#include <QMessageBox>
#include <QPixmap>
#include <QPushButton>
#include <QTimer>
#include <QWidget>

#include "bench_data.h"
#include "store/data_file.h"
#include "store/lookups.h"
#include "store/names.h"
#include "store/overlay_save.h"
#include "store/startup.h"
#include "store/table_order.h"
#include "text/cp932.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_front_end.h"
#include "ui/qt/qt_setup.h"

extern char** environ;

namespace stablora {
namespace {

namespace fs = std::filesystem;

const char* const kDataFiles[] = {kStallionMasterFile, kStallionOverlayFile, kMareMasterFile,
                                  kMareOverlayFile,    kSourceMasterFile,    kSourceOverlayFile,
                                  kNickMasterFile};
const char* const kOverlayFiles[] = {kStallionOverlayFile, kMareOverlayFile, kSourceOverlayFile};

void BothSizes(benchmark::internal::Benchmark* b) {
  b->ArgName("rows")->Arg(bench::kFullRows)->Arg(bench::kLimitRows);
  b->Unit(benchmark::kMillisecond)->UseRealTime();
}

QApplication& BenchApp() {
  // Never destroyed: at exit Qt's own globals may already be gone.
  static QApplication* app = [] {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    static int argc = 1;
    static char name[] = "goals_bench";
    static char* argv[] = {name, nullptr};
    auto* made = new QApplication(argc, argv);
    PrepareQtApplication();
    return made;
  }();
  return *app;
}

int RunProcess(const std::vector<std::string>& args, const fs::path& folder = {});

/// Paints every widget of `window` into a picture, as a screen update would.
void Paint(QWidget* window) {
  QPixmap picture = window->grab();
  benchmark::DoNotOptimize(picture.cacheKey());
}

// ---- Files ------------------------------------------------------------------------------------

std::string ReadBytes(const fs::path& path) {
  std::string bytes;
  ReadWholeFile(path, bytes);
  return bytes;
}

/// A folder of its own for a store that saves, holding copies of the data files of `from`;
/// removed when the program ends.
fs::path OwnFolderCopy(const fs::path& from, const std::string& prefix) {
  static std::vector<fs::path> made;
  struct RemoveAtExit {
    ~RemoveAtExit() {
      for (const fs::path& folder : made) {
        fs::remove_all(folder);
      }
    }
  };
  static RemoveAtExit removeAtExit;
  fs::path dir = fs::temp_directory_path() /
                 (prefix + std::to_string(getpid()) + "_" + std::to_string(made.size()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  for (const char* file : kDataFiles) {
    std::error_code error;
    fs::copy_file(from / file, dir / file, fs::copy_options::overwrite_existing, error);
  }
  made.push_back(dir);
  return dir;
}

using FileBytes = std::map<std::string, std::string>;

FileBytes ReadOverlays(const fs::path& dir) {
  FileBytes files;
  for (const char* file : kOverlayFiles) {
    files[file] = ReadBytes(dir / file);
  }
  return files;
}

/// The overlays whose bytes differ between `before` and `after`, with their bytes after.
FileBytes ChangedFiles(const FileBytes& before, const FileBytes& after) {
  FileBytes changed;
  for (const auto& [name, bytes] : after) {
    auto old = before.find(name);
    if (old == before.end() || old->second != bytes) {
      changed[name] = bytes;
    }
  }
  return changed;
}

/// The whole safe replace of `path` by `bytes`: a new file written and synced, renamed over the
/// old one, the folder synced.
void SafeReplace(const fs::path& path, const std::string& bytes) {
  fs::path temporary = path;
  temporary += ".floor";
  int fd = open(temporary.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0666);
  benchmark::DoNotOptimize(write(fd, bytes.data(), bytes.size()));
  fsync(fd);
  close(fd);
  rename(temporary.c_str(), path.c_str());
  int folder = open(path.parent_path().c_str(), O_RDONLY | O_DIRECTORY);
  fsync(folder);
  close(folder);
}

/// Safe replaces of `files` into a folder of their own, over and over: the floor of a save.
void SafeReplaceLoop(benchmark::State& state, const FileBytes& files, const std::string& prefix) {
  if (files.empty()) {
    state.SkipWithError("the action changed no file");
    return;
  }
  fs::path dir = fs::temp_directory_path() / (prefix + std::to_string(getpid()));
  fs::create_directories(dir);
  double bytes = 0;
  for (const auto& [name, content] : files) {
    bytes += static_cast<double>(content.size());
  }
  for (auto _ : state) {
    for (const auto& [name, content] : files) {
      SafeReplace(dir / name, content);
    }
  }
  fs::remove_all(dir);
  state.counters["files"] = static_cast<double>(files.size());
  state.counters["bytes"] = bytes;
}

// ---- Windows ----------------------------------------------------------------------------------

/// The Qt front end with message boxes answered by their default button (counted) instead of
/// waiting for a person.
struct AnsweringFrontEnd : QtFrontEnd {
  AnsweringFrontEnd() {
    SetMessageBoxRunner([this](QMessageBox& box) {
      ++messages;
      if (std::getenv("GOALS_BENCH_SHOW_MESSAGES") != nullptr) {
        std::fprintf(stderr, "message: %s\n", box.text().toStdString().c_str());
      }
      QAbstractButton* button = box.defaultButton();
      return static_cast<int>(button != nullptr ? box.standardButton(button) : QMessageBox::Ok);
    });
  }
  int messages = 0;
};

/// The main window on a copy of the loaded data set of `rows`, drawn by the Qt front end; a
/// window that saves gets a folder of its own (`ownFolder`).
struct DrawnWindow {
  Store store;
  AnsweringFrontEnd frontEnd;
  std::unique_ptr<MainWindow> window;

  DrawnWindow(const Store& loaded, bool ownFolder) : store(loaded) {
    if (ownFolder) {
      store.Directory = OwnFolderCopy(loaded.Directory, "stablora_goals_");
      // The copied overlays noted as start-up notes the files it read, so that a save whose bytes
      // a file already holds leaves it, as in the program; the notes of the loaded store are of
      // the files of its own folder.
      store.OverlaysOnDisk.clear();
      for (const char* file : kOverlayFiles) {
        std::string bytes;
        if (fs::is_regular_file(store.Directory / file) &&
            ReadWholeFile(store.Directory / file, bytes)) {
          NoteOverlayOnDisk(store, file, std::move(bytes));
        }
      }
    }
    window = std::make_unique<MainWindow>(store, frontEnd);
    frontEnd.Show(window->form());
    QCoreApplication::sendPostedEvents();
  }
  ~DrawnWindow() { frontEnd.Release(window->form()); }
  Form& form() { return window->form(); }
  /// A person's action as the widgets deliver it: the model's entry point, then the sync.
  void Act(const std::function<void()>& action) { frontEnd.PersonAction(action); }
  /// The action above, then the main window painted.
  void ActPainted(const std::function<void()>& action) {
    Act(action);
    Paint(frontEnd.ViewOf(form())->window());
  }
  /// The index of the list item `name` in `list`, or -1.
  int ItemOf(const char* list, const std::string& name) {
    const auto& items = form().Get(list).items;
    for (std::size_t i = 1; i < items.size(); ++i) {
      if (items[i] == name) {
        return static_cast<int>(i);
      }
    }
    return -1;
  }
};

std::unique_ptr<DrawnWindow> DrawnWindowOrSkip(benchmark::State& state, bool ownFolder) {
  BenchApp();
  const Store* loaded = bench::LoadedStoreOrSkip(state);
  if (loaded == nullptr) {
    return nullptr;
  }
  return std::make_unique<DrawnWindow>(*loaded, ownFolder);
}

/// The main window's size, for the floor window.
QSize MainWindowSize(int rows) {
  static std::map<int, QSize> sizes;
  if (sizes.count(rows) == 0) {
    const Store* loaded = bench::LoadedStore(rows);
    if (loaded == nullptr) {
      return {800, 600};
    }
    DrawnWindow w(*loaded, false);
    sizes[rows] = w.frontEnd.ViewOf(w.form())->window()->size();
  }
  return sizes[rows];
}

void BM_Floor_QtWindow(benchmark::State& state) {
  BenchApp();
  QSize size = MainWindowSize(bench::kFullRows);
  for (auto _ : state) {
    // A window that does nothing: made, shown, painted, taken down.
    QWidget window;
    window.resize(size);
    window.show();
    QCoreApplication::sendPostedEvents();
    Paint(&window);
  }
}
BENCHMARK(BM_Floor_QtWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_SearchWindowOpenPainted(benchmark::State& state) {
  auto w = DrawnWindowOrSkip(state, false);
  if (w == nullptr) {
    return;
  }
  w->Act([&] { w->form().UserClick(w->form().Get("opt_Key", 4)); });  // 種馬(登録)
  int opened = 0;
  std::function<void()> paintAndCancel = [&] {
    FormView* view = w->frontEnd.ActiveView();
    if (view == nullptr || view->dialog() == nullptr) {
      QTimer::singleShot(0, paintAndCancel);  // the dialog's loop has not started yet
      return;
    }
    Paint(view->window());
    ++opened;
    view->form().UserClick(view->form().Get("psh_Can"));
  };
  for (auto _ : state) {
    // The double click on the sire box: the search window made, loaded, synced, shown and
    // painted, then cancelled (its close and the main window's sync included).
    QTimer::singleShot(0, paintAndCancel);
    w->Act([&] { w->form().UserDblClick(w->form().Get("txt_Uma_m", 1)); });
  }
  state.counters["opened"] = benchmark::Counter(opened, benchmark::Counter::kAvgIterations);
  state.counters["messages"] = w->frontEnd.messages;
}
BENCHMARK(BM_SearchWindowOpenPainted)->Apply(BothSizes);

// ---- Registration and update ----------------------------------------------------------------

/// The name of the k-th foal the benchmark registers, as typed.
std::string FoalName(int k) {
  return "ﾍﾞﾝﾁ" + std::to_string(k);
}

/// In 種馬(検索): a pair chosen, the foal's name and price typed, the first effect ticked.
void PrepareFoal(DrawnWindow& w, int k) {
  Form& f = w.form();
  // A pair whose foal gets every value a registration needs (a line, every grade).
  auto filled = [&] {
    bool all = !f.Get("cbo_Nix_u").text.empty();
    for (int i = 0; i <= 11; ++i) {
      all = all && !f.Get("cbo_Para_u", i).text.empty();
    }
    return all;
  };
  for (int pair = k; pair < k + 50; ++pair) {
    w.Act([&] { f.UserSelect(f.Get("cbo_Uma_m"), 1 + pair % 50); });
    w.Act([&] { f.UserSelect(f.Get("cbo_Uma_f"), 1 + pair % 70); });
    if (filled()) {
      break;
    }
  }
  w.Act([&] { f.UserType(f.Get("txt_Uma_u"), FoalName(k)); });
  w.Act([&] { f.UserType(f.Get("txt_Kin_u"), "300"); });
  w.Act([&] { f.UserClick(f.Get("chk_Koka_u", 0)); });
}

/// The foal registered by PrepareFoal deleted again in 種馬(更新), and 種馬(検索) back.
void DeleteFoal(DrawnWindow& w, int k) {
  Form& f = w.form();
  w.Act([&] { f.UserClick(f.Get("opt_Key", 0)); });
  int item = w.ItemOf("cbo_Uma_m", "+" + FoalName(k));
  if (item > 0) {
    w.Act([&] { f.UserSelect(f.Get("cbo_Uma_m"), item); });
    w.Act([&] { f.UserClick(f.Get("psh_Del")); });
  }
  w.Act([&] { f.UserClick(f.Get("opt_Key", 2)); });
}

/// Registrations of a foal with an effect, each timed from the click on 登録 to the main window
/// painted; the pair chosen before and the foal deleted after are not timed.
void RegisterFoals(benchmark::State& state, bool nameSorted) {
  auto w = DrawnWindowOrSkip(state, true);
  if (w == nullptr) {
    return;
  }
  if (nameSorted) {
    w->Act([&] { w->form().UserClick(w->form().Get("mnu_Sort_m_chk1", 1)); });  // 名前
  }
  int k = 0;
  int registered = 0;
  const int stallions = w->store.StallionCount;
  for (auto _ : state) {
    state.PauseTiming();
    ++k;
    PrepareFoal(*w, k);
    state.ResumeTiming();
    w->ActPainted([&] { w->form().UserClick(w->form().Get("psh_Add")); });  // 登録
    state.PauseTiming();
    registered += w->store.StallionCount > stallions ? 1 : 0;
    DeleteFoal(*w, k);
    state.ResumeTiming();
  }
  state.counters["registered"] = benchmark::Counter(registered, benchmark::Counter::kAvgIterations);
  state.counters["messages"] = w->frontEnd.messages;
  state.counters["stallions"] = w->store.StallionCount;
}

void BM_RegisterFoalWithEffect(benchmark::State& state) {
  RegisterFoals(state, false);
}
BENCHMARK(BM_RegisterFoalWithEffect)->Apply(BothSizes)->Iterations(8);

void BM_RegisterFoalWithEffectNameSorted(benchmark::State& state) {
  RegisterFoals(state, true);
}
BENCHMARK(BM_RegisterFoalWithEffectNameSorted)->Apply(BothSizes)->Iterations(8);

void BM_Floor_SafeReplace_Register(benchmark::State& state) {
  FileBytes changed;
  {
    auto w = DrawnWindowOrSkip(state, true);
    if (w == nullptr) {
      return;
    }
    PrepareFoal(*w, 0);
    FileBytes before = ReadOverlays(w->store.Directory);
    w->Act([&] { w->form().UserClick(w->form().Get("psh_Add")); });
    changed = ChangedFiles(before, ReadOverlays(w->store.Directory));
  }
  SafeReplaceLoop(state, changed, "stablora_floor_register_");
}
BENCHMARK(BM_Floor_SafeReplace_Register)->Apply(BothSizes);

/// The row of a user stallion that has a source row, or 0.
int UserStallionWithSource(const Store& store) {
  for (int r = 1; r <= store.StallionCount; ++r) {
    const std::string& name = store.StallionTable[r][col::HorseName];
    if (HasOriginMark(name) && FindSource(store, name) > 0) {
      return r;
    }
  }
  return 0;
}

/// In 種馬(更新): the user stallion of `row` chosen and its own-bred box turned over, so that 更新
/// gives it the other mark (its source row, its descendants' pedigrees and its row change).
bool PrepareUpdate(DrawnWindow& w, const std::string& name) {
  int item = w.ItemOf("cbo_Uma_m", name);
  if (item < 0) {
    return false;
  }
  Form& f = w.form();
  w.Act([&] { f.UserSelect(f.Get("cbo_Uma_m"), item); });
  w.Act([&] { f.UserClick(f.Get("chk_Own_m")); });
  return true;
}

std::string OtherMark(const std::string& name) {
  return (name[0] == '*' ? "+" : "*") + name.substr(1);
}

void BM_UpdateUserStallionWithSource(benchmark::State& state) {
  auto w = DrawnWindowOrSkip(state, true);
  if (w == nullptr) {
    return;
  }
  int row = UserStallionWithSource(w->store);
  if (row == 0) {
    state.SkipWithError("no user stallion with a source row");
    return;
  }
  std::string name = w->store.StallionTable[row][col::HorseName];
  w->Act([&] { w->form().UserClick(w->form().Get("opt_Key", 0)); });  // 種馬(更新)
  int updated = 0;
  for (auto _ : state) {
    state.PauseTiming();
    bool ready = PrepareUpdate(*w, name);
    state.ResumeTiming();
    w->ActPainted([&] { w->form().UserClick(w->form().Get("psh_Upd")); });  // 更新
    state.PauseTiming();
    // The stallion is found by its name without the mark; it now has the other one.
    int now = FindStallion(w->store, name, 0);
    std::string stored = now > 0 ? w->store.StallionTable[now][col::HorseName].str() : name;
    if (ready && stored == OtherMark(name)) {
      ++updated;
    }
    name = stored;
    state.ResumeTiming();
  }
  state.counters["updated"] = benchmark::Counter(updated, benchmark::Counter::kAvgIterations);
  state.counters["messages"] = w->frontEnd.messages;
}
BENCHMARK(BM_UpdateUserStallionWithSource)->Apply(BothSizes)->Iterations(8);

void BM_Floor_SafeReplace_Update(benchmark::State& state) {
  FileBytes changed;
  {
    auto w = DrawnWindowOrSkip(state, true);
    if (w == nullptr) {
      return;
    }
    int row = UserStallionWithSource(w->store);
    w->Act([&] { w->form().UserClick(w->form().Get("opt_Key", 0)); });
    if (row == 0 || !PrepareUpdate(*w, w->store.StallionTable[row][col::HorseName])) {
      state.SkipWithError("no user stallion with a source row");
      return;
    }
    FileBytes before = ReadOverlays(w->store.Directory);
    w->Act([&] { w->form().UserClick(w->form().Get("psh_Upd")); });
    changed = ChangedFiles(before, ReadOverlays(w->store.Directory));
  }
  SafeReplaceLoop(state, changed, "stablora_floor_update_");
}
BENCHMARK(BM_Floor_SafeReplace_Update)->Apply(BothSizes);

// ---- Actions on the shown window --------------------------------------------------------------

void BM_SortNameLinePainted(benchmark::State& state) {
  auto w = DrawnWindowOrSkip(state, false);
  if (w == nullptr) {
    return;
  }
  int item = 1;
  for (auto _ : state) {
    // 名前 and 系統 in turn: the table reordered, its list rebuilt, synced and painted.
    w->ActPainted([&] { w->form().UserClick(w->form().Get("mnu_Sort_m_chk1", item)); });
    item = item == 1 ? 2 : 1;
  }
}
BENCHMARK(BM_SortNameLinePainted)->Apply(BothSizes);

void BM_ChooseWithEveryConditionPainted(benchmark::State& state) {
  auto w = DrawnWindowOrSkip(state, false);
  if (w == nullptr) {
    return;
  }
  Form& f = w->form();
  w->Act([&] { f.UserSelect(f.Get("cbo_Uma_f"), 1); });
  // Every condition box of the mare panel ticked: each stallion chosen rates every mare with
  // him and rebuilds the mare list from those that meet them all.
  int ticked = 0;
  for (const char* box : {"chk_Nix_f", "chk_Inb_f", "chk_Otb_f", "chk_Kis_f"}) {
    if (f.Get(box).value == 0) {
      w->Act([&] { f.UserClick(f.Get(box)); });
    }
  }
  for (const char* box : {"chk_Nix_f", "chk_Inb_f", "chk_Otb_f", "chk_Kis_f"}) {
    ticked += f.Get(box).value != 0 ? 1 : 0;
  }
  Control& stallions = f.Get("cbo_Uma_m");
  int item = 1;
  double listed = 0;
  for (auto _ : state) {
    w->ActPainted([&] { f.UserSelect(stallions, item); });
    listed += static_cast<double>(f.Get("cbo_Uma_f").items.size() - 1);
    item = item % (static_cast<int>(stallions.items.size()) - 1) + 1;
  }
  state.counters["ticked"] = ticked;
  state.counters["mares_listed"] = benchmark::Counter(listed, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_ChooseWithEveryConditionPainted)->Apply(BothSizes);

void BM_StartUpToFirstPaint(benchmark::State& state) {
  BenchApp();
  const int rows = static_cast<int>(state.range(0));
  if (bench::LoadedStoreOrSkip(state) == nullptr) {
    return;
  }
  for (auto _ : state) {
    // The store started on the files, the main window made, loaded, shown and painted.
    Store store;
    bench::LoadData(store, rows);
    QtFrontEnd frontEnd;
    MainWindow window(store, frontEnd);
    frontEnd.Show(window.form());
    QCoreApplication::sendPostedEvents();
    Paint(frontEnd.ViewOf(window.form())->window());
    frontEnd.Release(window.form());
  }
}
BENCHMARK(BM_StartUpToFirstPaint)->Apply(BothSizes);

/// Run as the floor process (GOALS_BENCH_QT_WINDOW set to a PNG path): the Qt application made,
/// a window that does nothing of the main window's size shown, painted and saved, and the
/// process ended, before the benchmark library starts.
const bool kIsFloorProcess = [] {
  const char* png = std::getenv("GOALS_BENCH_QT_WINDOW");
  if (png == nullptr) {
    return false;
  }
  BenchApp();
  QWidget window;
  window.resize(QSize(std::atoi(std::getenv("GOALS_BENCH_QT_WIDTH")),
                      std::atoi(std::getenv("GOALS_BENCH_QT_HEIGHT"))));
  window.show();
  QCoreApplication::sendPostedEvents();
  bool saved = window.grab().save(QString::fromLocal8Bit(png));
  std::fflush(nullptr);
  _exit(saved ? 0 : 1);
}();

void BM_StartUpProcessToPaint(benchmark::State& state) {
  const Store* loaded = bench::LoadedStoreOrSkip(state);
  if (loaded == nullptr) {
    return;
  }
  fs::path script = loaded->Directory / "goals_empty.script";
  std::ofstream(script) << "# nothing: the session ends after the first window is drawn\n";
  fs::path png =
      fs::temp_directory_path() / ("stablora_goals_" + std::to_string(getpid()) + ".png");
  std::vector<std::string> args = {STABLORA_PROGRAM, "--script", script.string(), "--screenshot",
                                   png.string()};
  if (RunProcess(args, loaded->Directory) != 0) {
    state.SkipWithError("stablora --script --screenshot failed");
    return;
  }
  for (auto _ : state) {
    // The whole program: start-up, the main window made, shown, painted into a picture, exit.
    benchmark::DoNotOptimize(RunProcess(args, loaded->Directory));
  }
  fs::remove(png);
  fs::remove(script);
}
BENCHMARK(BM_StartUpProcessToPaint)->Apply(BothSizes);

void BM_Floor_QtWindowProcess(benchmark::State& state) {
  BenchApp();
  QSize size = MainWindowSize(bench::kFullRows);
  fs::path png =
      fs::temp_directory_path() / ("stablora_goals_floor_" + std::to_string(getpid()) + ".png");
  setenv("GOALS_BENCH_QT_WINDOW", png.c_str(), 1);
  setenv("GOALS_BENCH_QT_WIDTH", std::to_string(size.width()).c_str(), 1);
  setenv("GOALS_BENCH_QT_HEIGHT", std::to_string(size.height()).c_str(), 1);
  std::vector<std::string> args = {"/proc/self/exe"};
  args[0] = fs::read_symlink("/proc/self/exe").string();
  int first = RunProcess(args);
  for (auto _ : state) {
    // A process of its own: the Qt application, a plain window shown, painted and saved, exit.
    benchmark::DoNotOptimize(RunProcess(args));
  }
  unsetenv("GOALS_BENCH_QT_WINDOW");
  fs::remove(png);
  if (first != 0) {
    state.SkipWithError("the floor process failed");
  }
}
BENCHMARK(BM_Floor_QtWindowProcess)->Unit(benchmark::kMillisecond)->UseRealTime();

// ---- Start-up in the store and on the command line --------------------------------------------

void BM_StoreStartUp(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  if (bench::LoadedStoreOrSkip(state) == nullptr) {
    return;
  }
  for (auto _ : state) {
    // The store started on the files and freed again, as a process that ends frees it.
    Store store;
    StartUpResult result = bench::LoadData(store, rows);
    benchmark::DoNotOptimize(result.status);
  }
}
BENCHMARK(BM_StoreStartUp)->Apply(BothSizes);

void BM_Floor_ReadIconv(benchmark::State& state) {
  const fs::path dir = bench::DataDir(static_cast<int>(state.range(0)));
  std::string out;
  for (auto _ : state) {
    std::size_t total = 0;
    for (const char* file : kDataFiles) {
      std::string bytes;
      ReadWholeFile(dir / file, bytes);
      iconv_t codec = iconv_open("UTF-8", "CP932");
      out.resize(bytes.size() * 3 / 2 + 16);
      char* in = bytes.data();
      std::size_t inLeft = bytes.size();
      char* to = out.data();
      std::size_t toLeft = out.size();
      iconv(codec, &in, &inLeft, &to, &toLeft);
      iconv_close(codec);
      total += out.size() - toLeft;
    }
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Floor_ReadIconv)->Apply(BothSizes);

/// UTF-8 of every CP932 character, one byte or a lead and a trail byte, made once with iconv.
struct Cp932Table {
  std::array<std::string, 256> single;
  std::vector<std::string> pair = std::vector<std::string>(65536);

  Cp932Table() {
    iconv_t codec = iconv_open("UTF-8", "CP932");
    auto decode = [&](const char* bytes, std::size_t length) {
      char out[8];
      char* in = const_cast<char*>(bytes);
      char* to = out;
      std::size_t inLeft = length;
      std::size_t toLeft = sizeof out;
      iconv(codec, nullptr, nullptr, nullptr, nullptr);
      if (iconv(codec, &in, &inLeft, &to, &toLeft) == static_cast<std::size_t>(-1)) {
        return std::string("?");
      }
      return std::string(out, to);
    };
    for (int b = 0; b < 256; ++b) {
      char c = static_cast<char>(b);
      single[b] = decode(&c, 1);
    }
    for (int lead = 0x81; lead <= 0xFC; ++lead) {
      for (int trail = 0x40; trail <= 0xFC; ++trail) {
        char two[2] = {static_cast<char>(lead), static_cast<char>(trail)};
        pair[lead << 8 | trail] = decode(two, 2);
      }
    }
    iconv_close(codec);
  }
};

bool IsLead(unsigned char b) {
  return (b >= 0x81 && b <= 0x9F) || (b >= 0xE0 && b <= 0xFC);
}

void BM_Floor_SplitDecode(benchmark::State& state) {
  const fs::path dir = bench::DataDir(static_cast<int>(state.range(0)));
  static const Cp932Table table;
  std::string text;
  std::vector<std::uint32_t> fieldEnds;
  for (auto _ : state) {
    // One pass over the bytes of every file: fields split at commas and line ends (quotes
    // dropped), their characters decoded into one buffer, the end of each field noted.
    text.clear();
    fieldEnds.clear();
    for (const char* file : kDataFiles) {
      std::string bytes;
      ReadWholeFile(dir / file, bytes);
      bool quoted = false;
      for (std::size_t i = 0; i < bytes.size(); ++i) {
        auto b = static_cast<unsigned char>(bytes[i]);
        if (b < 0x80) {
          if (b == '"') {
            quoted = !quoted;
          } else if (!quoted && (b == ',' || b == '\n')) {
            fieldEnds.push_back(static_cast<std::uint32_t>(text.size()));
          } else if (b != '\r') {
            text += static_cast<char>(b);
          }
        } else if (IsLead(b) && i + 1 < bytes.size()) {
          text += table.pair[b << 8 | static_cast<unsigned char>(bytes[i + 1])];
          ++i;
        } else {
          text += table.single[b];
        }
      }
    }
    benchmark::DoNotOptimize(text.data());
    benchmark::DoNotOptimize(fieldEnds.data());
  }
  state.counters["fields"] = static_cast<double>(fieldEnds.size());
}
BENCHMARK(BM_Floor_SplitDecode)->Apply(BothSizes);

/// Runs `argv` as a process of its own with its output thrown away and waits for it; its exit
/// status, or -1 when it could not start.
int RunProcess(const std::vector<std::string>& args, const fs::path& folder) {
  std::vector<char*> argv;
  for (const std::string& arg : args) {
    argv.push_back(const_cast<char*>(arg.c_str()));
  }
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  if (!folder.empty()) {
    posix_spawn_file_actions_addchdir_np(&actions, folder.c_str());
  }
  pid_t pid = 0;
  int started = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  if (started != 0) {
    return -1;
  }
  int status = 0;
  waitpid(pid, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

void BM_CommandLineEvaluate(benchmark::State& state) {
  const Store* loaded = bench::LoadedStoreOrSkip(state);
  if (loaded == nullptr) {
    return;
  }
  std::vector<std::string> args = {STABLORA_PROGRAM, "--evaluate",
                                   loaded->StallionTable[1][col::HorseName],
                                   loaded->MareTable[1][col::HorseName]};
  if (RunProcess(args, loaded->Directory) != 0) {
    state.SkipWithError("stablora --evaluate failed");
    return;
  }
  for (auto _ : state) {
    // The whole process in the data folder: start, start-up on the files, one rating printed,
    // exit.
    benchmark::DoNotOptimize(RunProcess(args, loaded->Directory));
  }
}
BENCHMARK(BM_CommandLineEvaluate)->Apply(BothSizes);

void BM_Floor_IconvProcess(benchmark::State& state) {
  const fs::path dir = bench::DataDir(static_cast<int>(state.range(0)));
  std::vector<std::string> args = {"/usr/bin/iconv", "-f", "CP932", "-t", "UTF-8"};
  for (const char* file : kDataFiles) {
    args.push_back((dir / file).string());
  }
  if (RunProcess(args) != 0) {
    state.SkipWithError("iconv failed");
    return;
  }
  for (auto _ : state) {
    benchmark::DoNotOptimize(RunProcess(args));
  }
}
BENCHMARK(BM_Floor_IconvProcess)->Apply(BothSizes);

// ---- Saves ------------------------------------------------------------------------------------

/// A copy of the loaded set of `rows` saving into a folder of its own, its stallions in 名前
/// order (so that a save reorders the table and back, as after a person's sort).
Store& SavingStore(int rows) {
  static std::map<int, std::unique_ptr<Store>> stores;
  auto& store = stores[rows];
  if (store == nullptr) {
    store = std::make_unique<Store>(*bench::LoadedStore(rows));
    store->Directory = OwnFolderCopy(store->Directory, "stablora_goals_save_");
    store->StallionSortKey = 101;
    OrderHorseTable(*store, kStallionKind, 102);
  }
  return *store;
}

void BM_SaveStallionOverlay(benchmark::State& state) {
  if (bench::LoadedStoreOrSkip(state) == nullptr) {
    return;
  }
  Store& store = SavingStore(static_cast<int>(state.range(0)));
  // Every save writes: the price of one changed row goes back and forth between two values of
  // the same width, so the file on disk never already holds the bytes to save.
  int changed = 1;
  while (changed < store.StallionCount && store.StallionTable[changed][col::RowStatus].empty()) {
    ++changed;
  }
  const std::string prices[2] = {"111", "112"};
  int turn = 0;
  for (auto _ : state) {
    store.StallionTable[changed][col::Price] = prices[turn ^= 1];
    benchmark::DoNotOptimize(SaveOverlay(store, kStallionKind, 0));
  }
  state.counters["bytes"] =
      static_cast<double>(fs::file_size(store.Directory / kStallionOverlayFile));
}
BENCHMARK(BM_SaveStallionOverlay)->Apply(BothSizes);

// The same save when the file already holds its bytes: the replace is skipped, so this is the
// program's own work of a save.
void BM_SaveStallionOverlayUnchanged(benchmark::State& state) {
  if (bench::LoadedStoreOrSkip(state) == nullptr) {
    return;
  }
  Store& store = SavingStore(static_cast<int>(state.range(0)));
  for (auto _ : state) {
    benchmark::DoNotOptimize(SaveOverlay(store, kStallionKind, 0));
  }
}
BENCHMARK(BM_SaveStallionOverlayUnchanged)->Apply(BothSizes);

void BM_Floor_SafeReplace_Save(benchmark::State& state) {
  if (bench::LoadedStoreOrSkip(state) == nullptr) {
    return;
  }
  Store& store = SavingStore(static_cast<int>(state.range(0)));
  SaveOverlay(store, kStallionKind, 0);
  FileBytes files = {{kStallionOverlayFile, ReadBytes(store.Directory / kStallionOverlayFile)}};
  SafeReplaceLoop(state, files, "stablora_floor_save_");
}
BENCHMARK(BM_Floor_SafeReplace_Save)->Apply(BothSizes);

}  // namespace
}  // namespace stablora
