/*
 * Writes images with WritePngFile, reads them back through Qt's own PNG reader and expects the
 * same pixels, alpha and resolution. The images cover odd widths, straight and premultiplied
 * alpha, a single pixel and drawn text. Writing must report failure for an empty image and for a
 * folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <QColor>
#include <QImage>
#include <QPainter>

#include "qt_test_app.h"
#include "support/fixture_files.h"
#include "ui/qt/window_image.h"

namespace stablora {
namespace {

/// An image of every pixel different enough that a wrong channel order, a row shifted or a
/// lost alpha shows: colours from the position, and (when it has one) alpha in steps.
QImage Pattern(int width, int height, QImage::Format format) {
  QImage image(width, height, format);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // The remainder keeps the value within 0 to 255: at x 7, y 0 it is 259 % 256 = 3.
      int alpha = image.hasAlphaChannel() ? (x * 37 + y * 11) % 256 : 255;
      image.setPixelColor(x, y, QColor((x * 7) % 256, (y * 13) % 256, (x + y) % 256, alpha));
    }
  }
  // The two resolutions differ so that swapping them would show.
  image.setDotsPerMeterX(3780);
  image.setDotsPerMeterY(2835);
  return image;
}

TEST(PngFileTest, PicturesReadBackPixelForPixel) {
  test::QtTestApp();
  struct Case {
    const char* what;
    QImage image;
  };
  QImage drawn(301, 77, QImage::Format_RGB32);
  drawn.fill(Qt::white);
  {
    // The painter has to end before `drawn` is copied into the cases.
    QPainter painter(&drawn);
    painter.drawText(drawn.rect(), Qt::AlignCenter, QString::fromUtf8("種馬 ﾍﾞﾝﾁ 系統"));
    painter.drawLine(0, 0, 300, 76);
  }
  const Case cases[] = {
      {"opaque, odd width", Pattern(333, 41, QImage::Format_RGB32)},
      {"alpha, premultiplied", Pattern(64, 65, QImage::Format_ARGB32_Premultiplied)},
      {"alpha, straight", Pattern(17, 3, QImage::Format_ARGB32)},
      {"one pixel", Pattern(1, 1, QImage::Format_RGB32)},
      {"text drawn", drawn},
  };
  const std::filesystem::path folder = test::MakeTempDir();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = (folder / "picture.png").string();
    // An older, longer file at the place is replaced whole.
    std::ofstream(path) << std::string(2'000'000, 'x');
    ASSERT_TRUE(WritePngFile(c.image, path));
    QImage read(QString::fromStdString(path), "PNG");
    ASSERT_FALSE(read.isNull());
    EXPECT_EQ(read.hasAlphaChannel(), c.image.hasAlphaChannel());
    EXPECT_EQ(read.dotsPerMeterX(), c.image.dotsPerMeterX());
    EXPECT_EQ(read.dotsPerMeterY(), c.image.dotsPerMeterY());
    // Bringing both images to one format compares colours, not storage: the premultiplied source
    // may read back in another format.
    const QImage want = c.image.convertToFormat(QImage::Format_ARGB32);
    const QImage got = read.convertToFormat(QImage::Format_ARGB32);
    // The loops below take their bounds from `want`, so `got` must not be smaller.
    ASSERT_EQ(got.size(), want.size());
    int differing = 0;
    for (int y = 0; y < want.height(); ++y) {
      for (int x = 0; x < want.width(); ++x) {
        // Each differing pixel adds 1, so a bad picture gives one failure with a count, not
        // thousands of failures.
        differing += got.pixel(x, y) != want.pixel(x, y);
      }
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST(PngFileTest, NothingIsWrittenForAnEmptyImageOrAMissingFolder) {
  test::QtTestApp();
  const std::filesystem::path folder = test::MakeTempDir();
  // A default QImage is null. The call must also leave no empty file behind.
  EXPECT_FALSE(WritePngFile(QImage(), (folder / "empty.png").string()));
  EXPECT_FALSE(std::filesystem::exists(folder / "empty.png"));
  EXPECT_FALSE(
      WritePngFile(Pattern(4, 4, QImage::Format_RGB32), (folder / "missing" / "x.png").string()));
}

}  // namespace
}  // namespace stablora
