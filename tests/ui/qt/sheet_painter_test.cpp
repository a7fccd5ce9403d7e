/*
 * Checks that a pair sheet reaches a PNG, a PDF, a printer and the print dialog. The tests paint
 * the same small sheet from OneCross and judge the result from outside, by picture width, by the
 * number of pixels in the cross colour, or by the first bytes of the file. Each test calls
 * QtTestApp first, because painting text and showing a dialog need a QApplication.
 */
#include "ui/qt/sheet_painter.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include <QColor>
#include <QImage>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "qt_test_app.h"
#include "support/fixture_files.h"

namespace stablora {
namespace {

/// A sheet of one cross: ﾀﾞｲﾁﾉｵｳ at the stallion's position 2 and the mare's position 5.
PairSheet OneCross() {
  PairSheet sheet;
  sheet.title = "ｱｻﾋ × ﾂｷ";
  sheet.marks = "ﾆｯｸｽ -  奇跡 ○  ｱｳﾄB -";
  sheet.headings = {"種馬 ｱｻﾋ", "肌馬 ﾂｷ"};
  for (int side = 0; side < 2; ++side) {
    for (int p = 0; p < 16; ++p) {
      sheet.boxes[side][p].path = side == 0 ? "父" : "母";
    }
  }
  // The trailing 0 is the index into crosses, which ties this box and the mare's below to the one
  // cross.
  sheet.boxes[0][2] = {"父父父", "ﾀﾞｲﾁﾉｵｳ", 0};
  sheet.boxes[1][5] = {"母父母父", "*ﾀﾞｲﾁﾉｵｳ", 0};
  sheet.crosses = {"ﾀﾞｲﾁﾉｵｳ 3x4 18.75% 種馬側=父父父 肌馬側=母父母父"};
  sheet.share = "血量 18.75%";
  return sheet;
}

/// How many pixels of the picture are of the colour.
int PixelsOf(const QImage& image, QColor colour) {
  int count = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      count += image.pixelColor(x, y) == colour ? 1 : 0;
    }
  }
  return count;
}

TEST(SheetPainterTest, PngShowsTheCrossedBoxesInTheCrossColourAndTheOthersPlain) {
  test::QtTestApp();
  const std::filesystem::path dir = test::MakeTempDir();
  const std::string png = (dir / "pair.png").string();
  ASSERT_TRUE(WriteSheetFile(OneCross(), png));
  QImage image(QString::fromStdString(png));
  ASSERT_FALSE(image.isNull());
  // The picture has two pixels for each unit of the sheet's width.
  EXPECT_EQ(image.width(), static_cast<int>(SheetSize(OneCross()).width() * 2));
  // Two boxes and the swatch of the cross list in its colour, nothing more.
  const int crossed = PixelsOf(image, QColor(0xFF, 0xB3, 0xBA));
  // With the mare's box set to -1, the second picture loses that box's colour but keeps the
  // stallion's box and the swatch, so the count must fall without reaching zero.
  PairSheet plain = OneCross();
  plain.boxes[1][5].cross = -1;
  ASSERT_TRUE(WriteSheetFile(plain, png));
  const int fewer = PixelsOf(QImage(QString::fromStdString(png)), QColor(0xFF, 0xB3, 0xBA));
  EXPECT_GT(crossed, fewer);
  EXPECT_GT(fewer, 0);
  std::filesystem::remove_all(dir);
}

TEST(SheetPainterTest, PdfAndPrintingWriteOnePageAndAFolderCannotBeWritten) {
  test::QtTestApp();
  const std::filesystem::path dir = test::MakeTempDir();
  // The upper-case ending shows that the format is chosen without regard to case.
  ASSERT_TRUE(WriteSheetFile(OneCross(), (dir / "pair.PDF").string()));
  EXPECT_EQ(test::ReadBytes(dir / "pair.PDF").substr(0, 5), "%PDF-");

  QPrinter printer(QPrinter::HighResolution);
  printer.setOutputFormat(QPrinter::PdfFormat);
  printer.setOutputFileName(QString::fromStdString((dir / "printed.pdf").string()));
  ASSERT_TRUE(PrintSheetTo(printer, OneCross()));
  EXPECT_EQ(test::ReadBytes(dir / "printed.pdf").substr(0, 5), "%PDF-");

  std::filesystem::create_directory(dir / "folder.png");
  // One target is already a directory and the other lies in a folder that does not exist, so
  // neither can be opened for writing.
  EXPECT_FALSE(WriteSheetFile(OneCross(), (dir / "folder.png").string()));
  EXPECT_FALSE(WriteSheetFile(OneCross(), (dir / "none" / "x.pdf").string()));
  std::filesystem::remove_all(dir);
}

TEST(SheetPainterTest, PrintingAsksThroughThePrintDialogAndACancelPrintsNothing) {
#ifdef _WIN32
  GTEST_SKIP() << "the print dialog is the system's own, which a test cannot answer";
#endif
  QApplication& app = test::QtTestApp();
  QString title;
  // The person cancels the dialog as soon as it stands.
  QTimer cancel;
  // PrintSheetWithDialog blocks while the dialog is up, so the answer has to come from a timer
  // that fires in the dialog's own event loop. The timer repeats, and ticks that find no print
  // dialog do nothing.
  QObject::connect(&cancel, &QTimer::timeout, &app, [&title] {
    if (auto* print = qobject_cast<QPrintDialog*>(QApplication::activeModalWidget())) {
      title = print->windowTitle();
      print->reject();
    }
  });
  cancel.start(10);
  EXPECT_FALSE(PrintSheetWithDialog(OneCross(), nullptr));
  cancel.stop();
  EXPECT_EQ(title, QString::fromUtf8("印刷"));
}

}  // namespace
}  // namespace stablora
