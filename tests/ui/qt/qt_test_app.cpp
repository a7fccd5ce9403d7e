/*
 * Keeps one QApplication for the Qt tests and counts the pixels in which two pictures differ. A
 * Google Test environment, registered during static initialization, builds the application in
 * SetUp and destroys it in TearDown, while main is still running.
 */
#include "qt_test_app.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "ui/qt/qt_setup.h"

namespace stablora::test {
namespace {

std::unique_ptr<QApplication> app;

class QtEnvironment : public ::testing::Environment {
 public:
  void SetUp() override { QtTestApp(); }
  void TearDown() override { app.reset(); }
};

const auto* environment = ::testing::AddGlobalTestEnvironment(new QtEnvironment);

}  // namespace

QApplication& QtTestApp() {
  if (!app) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) {
      qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    // QApplication holds on to argc and argv by reference, so both must outlive this call.
    static int argc = 1;
    static char name[] = "qt_tests";
    static char* argv[] = {name, nullptr};
    app = std::make_unique<QApplication>(argc, argv);
    PrepareQtApplication();
  }
  return *app;
}

int DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) {
    // The first picture's area stands in, as pixels cannot be paired.
    return a.width() * a.height();
  }
  const QImage left = a.convertToFormat(QImage::Format_ARGB32);
  const QImage right = b.convertToFormat(QImage::Format_ARGB32);
  int differing = 0;
  for (int y = 0; y < left.height(); ++y) {
    for (int x = 0; x < left.width(); ++x) {
      differing += left.pixel(x, y) != right.pixel(x, y);
    }
  }
  return differing;
}

}  // namespace stablora::test
