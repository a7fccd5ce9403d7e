#pragma once

#include <string>
#include <vector>

#include <QAbstractTableModel>

#include "ui/controls/form.h"

namespace stablora {

/// The rows of a grid control for a QTableView: each row's cells are cut out of its item (cells
/// joined by tabs) only when the view asks for them, so a table of 10,000 rows is shown by
/// reading the few rows that are painted.
class GridModel : public QAbstractTableModel {
 public:
  explicit GridModel(QObject* parent) : QAbstractTableModel(parent) {}

  /// Shows these headers and rows (shared, not copied) from now on.
  void SetRows(const std::vector<std::string>& headers, const ItemList& rows);

  int rowCount(const QModelIndex& parent) const override;
  int columnCount(const QModelIndex& parent) const override;
  QVariant data(const QModelIndex& index, int role) const override;
  QVariant headerData(int section, Qt::Orientation orientation, int role) const override;

 private:
  std::vector<std::string> headers_;
  ItemList rows_;
};

}  // namespace stablora
