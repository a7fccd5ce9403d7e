/*
 * Fills a grid's table from its control, setting rows and column widths together when the items
 * change, then marking the chosen row, whose index is valid only once the rows are there.
 */
#include <QHeaderView>
#include <QItemSelectionModel>

#include "ui/qt/form_view.h"
#include "ui/qt/form_view_shown.h"

namespace stablora {

void FormView::SyncGrid(Shown& shown, bool first) {
  const Control& c = *shown.control;
  QTableView& table = *shown.table;
  if (ItemsChanged(shown, c, first) || first) {
    shown.grid->SetRows(c.headers, c.items);
    for (std::size_t column = 0; column < c.columnWidths.size(); ++column) {
      table.setColumnWidth(static_cast<int>(column), Pixels(c.columnWidths[column]));
    }
  }
  const int row = c.listIndex < static_cast<int>(c.items.size()) ? c.listIndex : -1;
  QItemSelectionModel& selection = *table.selectionModel();
  QSignalBlocker block(selection);
  if (row < 0) {
    selection.clear();
    return;
  }
  // Qt keeps the current row and the selection apart, so both must match. A row that already does
  // is not scrolled to again.
  if (selection.currentIndex().row() != row || !selection.isRowSelected(row, QModelIndex())) {
    const QModelIndex at = shown.grid->index(row, 0);
    selection.setCurrentIndex(at, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table.scrollTo(at);
  }
}

}  // namespace stablora
