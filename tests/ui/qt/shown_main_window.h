#pragma once

#include <filesystem>
#include <memory>
#include <string>

#include <QApplication>
#include <QTest>
#include <QWidget>

#include "qt_test_app.h"
#include "store/startup.h"
#include "support/fixture_files.h"
#include "ui/main/mod_stablora.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_front_end.h"

namespace stablora::test {

/// The four master files of a small data set, in UTF-8 (written in CP932).
struct MasterTexts {
  std::string stallions;
  std::string mares;
  std::string sources;
  std::string nicks;
};

/// A tiny data set: the stallion ｱｵｲｿﾗ of *ｿﾗ系 and the mare ﾐﾅﾐﾉﾊﾅ of *ﾂｷ系, both with ﾊﾔﾃ in
/// their pedigrees, the source ﾊﾔﾃ, and the nick of the two lines.
inline MasterTexts TinyMasters() {
  return {"ｱｵｲｿﾗ,*ｿﾗ系,ﾊﾔﾃ,ｶｾﾞﾉｵｳ,ｷﾝｲﾛ,,,,,,,,,,,,,400,A,B,C,B,A,S,A,C,B,A,早熟,中\r\n",
          "ﾐﾅﾐﾉﾊﾅ,*ﾂｷ系,ﾂｷｶｹﾞ,,ﾊﾔﾃ,,,,,,,,,,,,,120,A,C,B,C,B,C,B,C,B\r\n",
          "ﾊﾔﾃ,スピード,スタミナ\r\n", "*ｿﾗ系,*ﾂｷ系\r\n"};
}

/// The main window started on a data set of its own and shown by the Qt front end.
struct ShownMainWindow {
  QApplication& app = QtTestApp();
  QtFrontEnd frontEnd;
  Store store;
  std::unique_ptr<MainWindow> window;

  explicit ShownMainWindow(const MasterTexts& masters) {
    std::filesystem::path dir = MakeTempDir();
    WriteCp932File(dir / "Stablora_m.txt", masters.stallions);
    WriteCp932File(dir / "Stablora_f.txt", masters.mares);
    WriteCp932File(dir / "Stablora_i.txt", masters.sources);
    WriteCp932File(dir / "Stablora_n.txt", masters.nicks);
    store.Directory = dir;
    StartUp(store, false);
    window = std::make_unique<MainWindow>(store, frontEnd);
    frontEnd.Show(window->form());
  }
  /// On the tiny data set above.
  ShownMainWindow() : ShownMainWindow(TinyMasters()) {}
  ~ShownMainWindow() { frontEnd.Release(window->form()); }

  FormView& view() { return *frontEnd.ViewOf(window->form()); }
  QWidget* Widget(const char* name, int index = -1) {
    return view().WidgetOf(window->form().Get(name, index));
  }
  /// Makes the window the active one, as a click on it would; false when it did not become so.
  bool Activate() {
    view().window()->activateWindow();
    return QTest::qWaitForWindowActive(view().window());
  }
};

}  // namespace stablora::test
