#pragma once

#include <cstdlib>
#include <memory>
#include <string>

#include <QApplication>

#include "ui/qt/qt_setup.h"

namespace stablora::bench {

/// The Qt application of a benchmark program that draws, made at the first call and prepared as
/// the program prepares its own, with `programName` as its first argument (later calls return the
/// same application); on the offscreen platform when there is no display. It goes when the
/// program ends.
inline QApplication& QtApp(const char* programName) {
  static std::string name = programName;
  static int argc = 1;
  static char* argv[] = {name.data(), nullptr};
  static std::unique_ptr<QApplication> app = [] {
    if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
      setenv("QT_QPA_PLATFORM", "offscreen", 0);
    }
    auto made = std::make_unique<QApplication>(argc, argv);
    PrepareQtApplication();
    return made;
  }();
  return *app;
}

}  // namespace stablora::bench
