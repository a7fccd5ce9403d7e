/*
 * Shows a three-row table through the Qt front end and checks the link between grid control and
 * table widget in both directions. Rows and choice set in the model reach the table at SyncAll,
 * while clicks and keys on the table change the control and raise events named after it. The
 * fixture records those events in order, so a test can compare the whole sequence. Each test
 * builds its own fixture.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include <QHeaderView>
#include <QTableView>
#include <QTest>

#include "qt_test_app.h"
#include "ui/qt/form_view.h"
#include "ui/qt/qt_front_end.h"

namespace stablora {
namespace {

/// A window with one table of three rows under three headers, shown by the Qt front end, and the
/// events its handler saw.
struct ShownGrid {
  QApplication& app = test::QtTestApp();
  QtFrontEnd frontEnd;
  Form form{"frm_Grid", "表", 6000, 3000};
  std::vector<std::string> events;

  // The handler is set before Show, so the recorded events begin with Form_Load.
  ShownGrid() {
    Control& grid =
        form.Add(MakeControl("grd_Rank", -1, ControlKind::Grid, "", {0, 0, 6000, 3000}));
    grid.headers = {"順位", "馬名", "血量"};
    grid.columnWidths = {600, 3000, 1200};
    // Tabs part the cells of a row. The third row ends in a tab, so its last cell is there but
    // empty.
    grid.items = ItemList({"1\tﾂｷ\t18.75%", "2\tﾕｷ\t6.25%", "3\tﾓﾓ\t"});
    grid.listIndex = 0;
    form.SetEventHandler([this](const std::string& name, int) { events.push_back(name); });
    frontEnd.Show(form);
  }
  // Members die in reverse order, the form before the front end, so the view is released here
  // while both still exist.
  ~ShownGrid() { frontEnd.Release(form); }
  QTableView& Table() {
    return *static_cast<QTableView*>(frontEnd.ViewOf(form)->WidgetOf(form.Get("grd_Rank")));
  }
};

TEST(GridViewTest, TableShowsTheRowsCellByCellAndFollowsTheModel) {
  ShownGrid w;
  QTableView& table = w.Table();
  ASSERT_EQ(table.model()->rowCount(), 3);
  ASSERT_EQ(table.model()->columnCount(), 3);
  EXPECT_EQ(table.model()->headerData(1, Qt::Horizontal).toString(), QString::fromUtf8("馬名"));
  EXPECT_EQ(table.model()->index(1, 1).data().toString(), QString::fromUtf8("ﾕｷ"));
  EXPECT_EQ(table.model()->index(2, 2).data().toString(), QString());
  // Widths are given in twips, 15 to a pixel: 3000 / 15 = 200.
  EXPECT_EQ(table.columnWidth(1), 200);
  EXPECT_EQ(table.currentIndex().row(), 0);
  // The program's new rows and choice reach the table.
  Control& grid = w.form.Get("grd_Rank");
  w.form.SetItems(grid, ItemList({"1\tﾓﾓ\t", "2\tﾂｷ\t18.75%"}));
  w.form.SetListIndex(grid, 1);
  w.frontEnd.SyncAll();
  EXPECT_EQ(table.model()->rowCount(), 2);
  EXPECT_EQ(table.model()->index(0, 1).data().toString(), QString::fromUtf8("ﾓﾓ"));
  EXPECT_EQ(table.currentIndex().row(), 1);
}

TEST(GridViewTest, HeaderClicksRowChoicesDoubleClicksAndKeysReachTheModel) {
  ShownGrid w;
  QTableView& table = w.Table();
  Control& grid = w.form.Get("grd_Rank");
  QHeaderView* header = table.horizontalHeader();
  // Mouse events of a header go to its viewport. The point lies 5 pixels inside the left edge of
  // section 2, and that section number becomes the control's value.
  QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                    QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
  EXPECT_EQ(grid.value, 2);
  const QRect second = table.visualRect(table.model()->index(1, 1));
  QTest::mouseClick(table.viewport(), Qt::LeftButton, {}, second.center());
  EXPECT_EQ(grid.listIndex, 1);
  // The row is already chosen, so the double click adds no second Click to the list below. Return
  // on the table raises the same event as a double click.
  QTest::mouseDClick(table.viewport(), Qt::LeftButton, {}, second.center());
  table.setFocus();
  QTest::keyClick(&table, Qt::Key_C, Qt::ControlModifier);
  QTest::keyClick(&table, Qt::Key_Return);
  std::vector<std::string> seen;
  for (const std::string& e : w.events) {
    if (e != "grd_Rank_GotFocus" && e != "Form_Load") {
      seen.push_back(e);
    }
  }
  EXPECT_EQ(seen,
            (std::vector<std::string>{"grd_Rank_HeaderClick", "grd_Rank_Click", "grd_Rank_DblClick",
                                      "grd_Rank_Copy", "grd_Rank_DblClick"}));
}

}  // namespace
}  // namespace stablora
