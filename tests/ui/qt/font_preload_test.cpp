#include <gtest/gtest.h>

#include <QFontInfo>
#include <QFontMetrics>

#include "qt_test_app.h"
#include "ui/qt/qt_setup.h"

namespace stablora {
namespace {

// The lookups ahead of the first window change nothing that a window sees, and a session that
// ends early (no application, or a window made while the lookups run) neither waits forever nor
// crashes.
TEST(FontPreloadTest, EndsWithOrWithoutTheApplicationAndLeavesTheFontsAsTheyWere) {
  test::QtTestApp();
  { FontPreload unused; }
  {
    FontPreload early;
    early.Wait();
    early.ApplicationReady();  // too late: nothing more starts
  }
  for (int round = 0; round < 3; ++round) {
    FontPreload fonts;
    fonts.ApplicationReady();
    // The main thread looks the same fonts up at the same time.
    QFont font = FormFont(9);
    EXPECT_EQ(QFontInfo(font).family(), QStringLiteral("IPAGothic"));
    QFontMetrics metrics(font);
    EXPECT_EQ(2 * metrics.horizontalAdvance(QString::fromUtf8("ｱ")),
              metrics.horizontalAdvance(QString::fromUtf8("ア")));
    fonts.Wait();
    EXPECT_EQ(QFontInfo(FormFont(11.25)).family(), QStringLiteral("IPAGothic"));
  }
}

}  // namespace
}  // namespace stablora
