#include "app/session_start.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <system_error>

#include "app/session_folder.h"
#include "store/overlay_save.h"
#include "store/startup.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr const char* kDisplayFailedText = "stablora: 画面を開けません / cannot open the display";

/// Qt's message handler outside the application's start.
QtMessageHandler ordinaryHandler = nullptr;

/// While the application starts, a fatal message (the display cannot be opened) ends the program
/// with kDisplayFailedText; every other message goes to the ordinary handler.
void StartFailureHandler(QtMsgType type, const QMessageLogContext& context,
                         const QString& message) {
  if (type != QtFatalMsg) {
    if (ordinaryHandler != nullptr) {
      ordinaryHandler(type, context, message);
    }
    return;
  }
  std::cerr << kDisplayFailedText << ": " << message.section('\n', 0, 0).toStdString() << "\n";
  std::fflush(stderr);
  std::_Exit(1);
}

/// Whether the tables are read on a thread of their own while the QApplication is made. Not on
/// Windows: there a session that made its QApplication meanwhile was seen to crash now and then
/// (under wine, more often on a busy processor), so the tables are read first.
#ifdef Q_OS_WIN
constexpr bool kReadBesideTheApplication = false;
#else
constexpr bool kReadBesideTheApplication = true;
#endif

}  // namespace

const std::string& SessionStart::Claim(const std::filesystem::path& folder) {
  folder_ = folder;
  refusal_ = HoldFolder(folder, lock_, tidy_);
  if (refusal_.empty()) {
    reading_.store().Folder = lock_.folder();  // the very folder the lock holds
    reading_.Start(folder, LoadPurpose::kEditing, kReadBesideTheApplication);
  }
  return refusal_;
}

void SessionStart::TidyFolder() {
  if (tidy_) {
    RemoveLeftoverTemporaryFiles(folder_);
    tidy_ = false;
  }
}

MainWindow* SessionStart::OpenMainWindow(FrontEnd& frontEnd) {
  if (!claimed()) {
    frontEnd.ShowMessage(ErrorMessage(kStartUpErrorTitle, refusal_));
    return nullptr;
  }
  messages_ = std::make_unique<FrontEndStoreMessages>(frontEnd);
  if (!StartUpWithFrontEnd(reading_, *messages_, frontEnd)) {
    return nullptr;
  }
  window_ = std::make_unique<MainWindow>(reading_.store(), frontEnd);
  return window_.get();
}

OtherFolder ClaimOtherFolder(const std::filesystem::path& current, const std::string& chosen,
                             FrontEnd& frontEnd) {
  OtherFolder other;
  const std::filesystem::path folder = AbsoluteFolder(NamedOrCurrentFolder(PathFromUtf8(chosen)));
  // The session's own folder, by any name (a link to it; on Windows, other letter case), is
  // already open.
  std::error_code error;
  if (folder == AbsoluteFolder(current) || std::filesystem::equivalent(folder, current, error)) {
    return other;
  }
  auto start = std::make_unique<SessionStart>();
  if (start->Claim(folder).empty()) {
    other.start = std::move(start);
    return other;
  }
  const std::string problem = FolderDataProblem(folder);
  other.withoutData = !problem.empty();
  frontEnd.ShowMessage(
      ErrorMessage(kStartUpErrorTitle, problem.empty() ? start->refusal() : problem));
  return other;
}

SessionApplication::SessionApplication(int& argc, char** argv, FontPreload& fonts) : fonts_(fonts) {
  ordinaryHandler = qInstallMessageHandler(StartFailureHandler);
  app_ = std::make_unique<QApplication>(argc, argv);
  qInstallMessageHandler(ordinaryHandler);
  QApplication::setApplicationName("stablora");
  PrepareQtApplication();
  fonts_.ApplicationReady();
}

SessionApplication::~SessionApplication() {
  // The lookups end before the application does.
  fonts_.Wait();
}

}  // namespace stablora
