#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include "app/process_end.h"
#include "app/session_folder.h"
#include "app/session_start.h"
#include "app/sessions.h"
#include "app/version.h"
#include "store/data_file.h"
#include "text/utf8.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_setup.h"
#include "ui/qt/sheet_painter.h"
#include "ui/qt/window_image.h"
#include "ui/script/script_front_end.h"
#include "ui/script/script_viewer.h"

namespace stablora {
namespace {

/// Shows a scripted session's windows with the desktop front end's widgets, for the picture at
/// the end. The widgets only show: the script is the person.
class QtScriptViewer : public ScriptViewer {
 public:
  // A window is built when it opens, just before its load event, but shown and synced first
  // after that event has filled it (the next Changed), as the desktop front end does: building
  // it against the still-empty form would fill every widget twice.
  void WindowOpened(Form& form, bool overOwner) override {
    QWidget* owner = nullptr;
    if (overOwner && !order_.empty()) {
      owner = views_[order_.back()]->window();
    }
    views_[&form] = std::make_unique<FormView>(
        form, nullptr, overOwner ? FormView::Kind::Dialog : FormView::Kind::TopLevel, owner, false);
    order_.push_back(&form);
    unshown_.insert(&form);
  }

  void Changed() override {
    for (const auto& [form, view] : views_) {
      if (!ShowFirst(form, *view)) {
        view->Sync();
      }
    }
  }

  void WindowClosed(Form& form) override {
    views_.erase(&form);
    unshown_.erase(&form);
    std::erase(order_, &form);
  }

  bool SaveScreenshot(Form& form, const std::string& pngPath) override {
    auto found = views_.find(&form);
    if (found == views_.end()) {
      return false;
    }
    if (!ShowFirst(&form, *found->second)) {
      found->second->Sync();
    }
    return SaveWindowImage(*found->second->window(), pngPath);
  }

 private:
  /// Shows a window not shown yet: synced, shown, and synced again for what depends on being
  /// shown (the focus). False when it was shown already.
  bool ShowFirst(const Form* form, FormView& view) {
    if (unshown_.erase(form) == 0) {
      return false;
    }
    view.Sync();
    view.window()->show();
    view.Sync();
    return true;
  }

  std::map<const Form*, std::unique_ptr<FormView>> views_;
  std::vector<const Form*> order_;
  std::set<const Form*> unshown_;
};

/// A scripted session's folder: the one named, else the current directory (whose missing file the
/// refusal then names when it holds no data). A remembered folder is never used: a script reads and
/// writes no settings, so it runs the same on every machine.
std::filesystem::path ScriptFolder(const std::filesystem::path& named) {
  std::filesystem::path folder = NamedOrCurrentFolder(named);
  return folder.empty() ? std::filesystem::path(".") : folder;
}

}  // namespace

int RunScriptSession(int argc, char** argv, const std::string& scriptFile,
                     const std::string& screenshotFile, const std::filesystem::path& dataDir) {
  // A session with windows looks its fonts up while it starts.
  std::optional<FontPreload> fonts;
  if (!screenshotFile.empty()) {
    fonts.emplace();
  }
  std::istringstream file;
  std::istream* script = &std::cin;
  if (scriptFile != "-") {
    // A plain file only, read whole: a folder, a pipe, a device or a huge file is refused.
    std::string bytes;
    std::string reason;
    if (!ReadPlainFile(PathFromUtf8(scriptFile), kDataFileLimit, bytes, reason)) {
      std::cerr << "stablora: cannot read the script " << scriptFile << ": " << reason << "\n";
      return 2;
    }
    file.str(std::move(bytes));
    script = &file;
  }
  // The platform is chosen before the reading's thread starts: without a display named the
  // picture is drawn offscreen, unless the person chose a platform. (Windows always has its
  // desktop, whose fonts the picture then shows.)
#ifdef Q_OS_WIN
  const bool noDisplay = false;
#else
  const bool noDisplay =
      std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr;
#endif
  if (!screenshotFile.empty() && noDisplay && !qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  auto start = std::make_unique<SessionStart>();
  start->Claim(ScriptFolder(dataDir));
  std::optional<SessionApplication> app;
  std::optional<QtScriptViewer> viewer;
  if (!screenshotFile.empty()) {
    app.emplace(argc, argv, *fonts);
    viewer.emplace();
  }
  start->TidyFolder();
  ScriptFrontEnd frontEnd(*script, std::cout, std::cerr);
  frontEnd.SetViewer(viewer ? &*viewer : nullptr, screenshotFile);
  frontEnd.SetSheetWriter(WriteSheetFile);
  frontEnd.QueueLeadingAnswers();
  MainWindow* window = start->OpenMainWindow(frontEnd);
  if (window == nullptr) {
    return EndProcess(1);
  }
  for (;;) {
    // Another folder opened through ファイル ends this session and starts one there; the script
    // goes on in it.
    std::unique_ptr<SessionStart> next;
    window->SetProgramVersion(STABLORA_VERSION);
    window->SetFolderOpener([&](const std::string& chosen) {
      OtherFolder other = ClaimOtherFolder(start->folder(), chosen, frontEnd);
      if (other.start != nullptr) {
        next = std::move(other.start);
        window->form().Close();
      }
    });
    frontEnd.RunMainWindow(window->form());
    if (next == nullptr || frontEnd.status() == 2) {
      break;
    }
    start = std::move(next);
    start->TidyFolder();
    window = start->OpenMainWindow(frontEnd);
    if (window == nullptr) {
      return EndProcess(1);
    }
  }
  return EndProcess(frontEnd.status());
}

}  // namespace stablora
