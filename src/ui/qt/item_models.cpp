#include "ui/qt/item_models.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

namespace stablora {

ItemListModel::ItemListModel(ItemList items, QObject* parent)
    : QAbstractListModel(parent), items_(std::move(items)) {}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
      (role != Qt::DisplayRole && role != Qt::EditRole)) {
    return {};
  }
  return QString::fromStdString(items_[static_cast<std::size_t>(index.row())]);
}

ItemModels& ItemModels::Instance() {
  static QPointer<ItemModels> instance;
  if (instance.isNull()) {
    instance = new ItemModels;
    instance->setParent(QCoreApplication::instance());
  }
  return *instance;
}

void ItemModels::Prune() {
  for (auto it = entries_.begin(); it != entries_.end();) {
    const Entry& e = it->second;
    if (e.users == 0 && e.model->items().holders() <= 1 && it->first != 0) {
      delete e.model;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

QAbstractItemModel* ItemModels::Acquire(const ItemList& items) {
  auto found = entries_.find(items.stamp());
  if (found == entries_.end()) {
    Prune();
    Entry entry;
    entry.model = new ItemListModel(items, this);
    found = entries_.emplace(items.stamp(), entry).first;
  }
  ++found->second.users;
  return found->second.model;
}

void ItemModels::Release(QAbstractItemModel* model) {
  if (model == nullptr) {
    return;
  }
  for (auto& [stamp, entry] : entries_) {
    if (entry.model == model) {
      --entry.users;
      return;
    }
  }
}

}  // namespace stablora
