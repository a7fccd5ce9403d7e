#pragma once

#include <QApplication>

namespace stablora::test {

/// The application of the Qt tests (offscreen platform, prepared as the program prepares it);
/// made before the first test and taken down after the last.
QApplication& QtTestApp();

}  // namespace stablora::test
