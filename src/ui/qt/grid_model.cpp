/*
 * Cuts table cells out of tab-joined row strings on demand: SetRows swaps in headers and rows
 * within one model reset, after which the attached views pull counts, captions and cell texts
 * through the overrides.
 */
#include "ui/qt/grid_model.h"

#include <string_view>

namespace stablora {

void GridModel::SetRows(const std::vector<std::string>& headers, const ItemList& rows) {
  // The reset encloses both assignments, so a view never pairs new headers with old rows or keeps
  // indexes into replaced ones.
  beginResetModel();
  headers_ = headers;
  rows_ = rows;
  endResetModel();
}

int GridModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int GridModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(headers_.size());
}

QVariant GridModel::data(const QModelIndex& index, int role) const {
  if (role != Qt::DisplayRole || !index.isValid() ||
      index.row() >= static_cast<int>(rows_.size())) {
    return {};
  }
  std::string_view row = rows_[static_cast<std::size_t>(index.row())];
  // Each pass drops one leading cell: for "a\tb\tc" and column 2, "a\t" and "b\t" go and "c"
  // stays. A row with too few tabs gives an empty text.
  for (int column = 0; column < index.column(); ++column) {
    std::size_t tab = row.find('\t');
    if (tab == std::string_view::npos) {
      return QString();
    }
    row.remove_prefix(tab + 1);
  }
  row = row.substr(0, row.find('\t'));
  return QString::fromUtf8(row.data(), static_cast<qsizetype>(row.size()));
}

QVariant GridModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
      section >= static_cast<int>(headers_.size())) {
    return {};
  }
  return QString::fromStdString(headers_[static_cast<std::size_t>(section)]);
}

}  // namespace stablora
