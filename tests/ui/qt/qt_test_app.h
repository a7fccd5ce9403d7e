#pragma once

#include <QApplication>
#include <QImage>

namespace stablora::test {

/// The application of the Qt tests (offscreen platform, prepared as the program prepares it);
/// made before the first test and taken down after the last.
QApplication& QtTestApp();

/// How many pixels of two pictures differ (compared as ARGB32); every pixel when their sizes
/// differ.
int DifferingPixels(const QImage& a, const QImage& b);

}  // namespace stablora::test
