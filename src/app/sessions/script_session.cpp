#include <cstdlib>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sstream>

#include <QApplication>
#include <QScopeGuard>

#include "app/process_end.h"
#include "app/sessions/session_folder.h"
#include "app/sessions/sessions.h"
#include "store/data_file.h"
#include "store/startup_reading.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_setup.h"
#include "ui/qt/window_image.h"
#include "ui/script/script_viewer.h"
#include "ui/script/scripted_session.h"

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
    std::unique_ptr<FormView> view;
    if (prepared_ != nullptr && &prepared_->form() == &form && !overOwner) {
      view = std::move(prepared_);
    } else {
      QWidget* owner = nullptr;
      if (overOwner && !order_.empty()) {
        owner = views_[order_.back()]->window();
      }
      view = std::make_unique<FormView>(
          form, nullptr, overOwner ? FormView::Kind::Dialog : FormView::Kind::TopLevel, owner,
          false);
    }
    views_[&form] = std::move(view);
    order_.push_back(&form);
    unshown_.insert(&form);
  }

  void Prepare(Form& form) override {
    prepared_ = std::make_unique<FormView>(form, nullptr, FormView::Kind::TopLevel, nullptr, false);
  }

  void ForgetPrepared(const Form& form) override {
    if (prepared_ != nullptr && &prepared_->form() == &form) {
      prepared_.reset();
    }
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
  std::unique_ptr<FormView> prepared_;  // built by Prepare, not opened yet
};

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
    if (!ReadPlainFile(scriptFile, kDataFileLimit, bytes, reason)) {
      std::cerr << "stablora: cannot read the script " << scriptFile << ": " << reason << "\n";
      return 2;
    }
    file.str(std::move(bytes));
    script = &file;
  }
  // The folder is held from before start-up to the end of the session; once it is held, its
  // tables are read on a worker thread (StartUpReading) while this thread makes the application
  // and the front end, and RunScriptedSession waits for them where start-up runs. Meanwhile this
  // thread touches no cell and not the store: QApplication and PrepareQtApplication are Qt's
  // alone, the font lookups run on a thread of their own and are Qt's alone too, and the front
  // end reads only the script. The environment is set before the worker starts.
  FolderLock lock;
  ScriptedSessionFolder where = ClaimFolderWithoutDialog(dataDir, lock);
  if (!screenshotFile.empty() && std::getenv("DISPLAY") == nullptr &&
      std::getenv("WAYLAND_DISPLAY") == nullptr) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
  }
  StartUpReading reading;
  StartUpReading* started = nullptr;
  if (where.refusal.empty()) {
    reading.store().Folder = lock.folder();  // the very folder the lock holds
    reading.Start(where.folder);
    started = &reading;
  }
  if (screenshotFile.empty()) {
    return EndProcess(
        RunScriptedSession(*script, std::cout, std::cerr, nullptr, "", where, started));
  }
  QApplication app(argc, argv);
  PrepareQtApplication();
  fonts->ApplicationReady();
  // The lookups end before the application does, on every way out.
  auto waitForFonts = qScopeGuard([&fonts] { fonts->Wait(); });
  QtScriptViewer viewer;
  return EndProcess(
      RunScriptedSession(*script, std::cout, std::cerr, &viewer, screenshotFile, where, started));
}

}  // namespace stablora
