#pragma once

#include <future>
#include <thread>

#include <QFont>
#include <QIcon>
#include <QPoint>
#include <QSize>

namespace stablora {

/// Prepares the running QApplication for the windows: the Fusion style (it honours the windows'
/// own colours on every kind of control), IPAGothic as the stand-in for "ＭＳ ゴシック" where
/// that font is missing, and Qt's own dialogs in Japanese (the Japanese locale, with Qt's
/// translation when it is installed). Call once, after the QApplication exists and before a window
/// is shown.
void PrepareQtApplication();

/// The part of PrepareQtApplication that drawing needs: the form font's stand-in.
void SubstituteFormFont();

/// The program's icon, a horse's head on a green field, drawn at the sizes a window manager asks
/// for (the same drawing as packaging/stablora.svg, which the desktop entry names).
QIcon ProgramIcon();

/// The windows' fonts looked up on a thread of their own while a session starts, so that the
/// first window does not wait for them: from construction the system's font configuration is
/// read; after ApplicationReady the application's font list is filled, the windows' font matched
/// with its stand-ins for every script they show, and the image readers loaded (all of which Qt
/// keeps for every thread; its font database is thread-safe, and the first window waits at most
/// for a lookup in progress). Make one before the QApplication of a session with windows, call
/// ApplicationReady after PrepareQtApplication, and Wait (or destroy it) before the application
/// goes; without ApplicationReady only the configuration is read.
class FontPreload {
 public:
  FontPreload();
  ~FontPreload();
  FontPreload(const FontPreload&) = delete;
  FontPreload& operator=(const FontPreload&) = delete;

  /// The QApplication exists and is prepared: the lookups that need it may start.
  void ApplicationReady();

  /// Waits for the thread to end (at once when the application was never ready).
  void Wait();

 private:
  std::promise<bool> ready_;
  bool told_ = false;
  std::thread worker_;
};

/// The windows' font "ＭＳ ゴシック" at a point size (9 for most controls, 11.25 for the big
/// buttons).
QFont FormFont(double pointSize);

/// Where a window of `size` opens that was last at `saved` (its client area's top-left corner):
/// there when a strip along its top, just under the title bar, lies on a screen (at least 64 by 16
/// pixels of it); otherwise centred on the primary screen (a screen was unplugged, the resolution
/// fell).
QPoint WindowPlace(const QPoint& saved, const QSize& size);

}  // namespace stablora
