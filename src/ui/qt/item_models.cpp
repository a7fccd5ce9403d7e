/*
 * Shares one Qt list model among the combo boxes that show the same item list, keyed by the list's
 * stamp. Exchange either refills a box's model in place or acquires another and releases the old
 * one. Release only lowers a count; unused models are deleted by Prune when Acquire next has to
 * make one.
 */
#include "ui/qt/item_models.h"

#include <QCoreApplication>
#include <QPointer>
#include <QString>

namespace stablora {

ItemListModel::ItemListModel(ItemList items, QObject* parent)
    : QAbstractListModel(parent), items_(std::move(items)) {}

void ItemListModel::Reset(ItemList items) {
  beginResetModel();
  items_ = std::move(items);
  endResetModel();
}

int ItemListModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(items_.size());
}

// An editable QComboBox reads the edit role and a list-only one the display role, so both give the
// text.
QVariant ItemListModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 || index.row() >= rowCount() ||
      (role != Qt::DisplayRole && role != Qt::EditRole)) {
    return {};
  }
  return QString::fromStdString(items_[static_cast<std::size_t>(index.row())]);
}

ItemModels& ItemModels::Instance() {
  // The QPointer turns null when the application deletes its child, so no dangling instance is
  // returned.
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
    // A list still held outside its model may be shown again, so its model stays.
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

std::unordered_map<std::uint64_t, ItemModels::Entry>::iterator ItemModels::EntryOf(
    const QAbstractItemModel* model) {
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (it->second.model == model) {
      return it;
    }
  }
  return entries_.end();
}

void ItemModels::Release(QAbstractItemModel* model) {
  if (model == nullptr) {
    return;
  }
  auto found = EntryOf(model);
  if (found != entries_.end()) {
    --found->second.users;
  }
}

QAbstractItemModel* ItemModels::Exchange(QAbstractItemModel* shown, const ItemList& items) {
  // A box alone on stamp 7 whose list becomes stamp 8 keeps its model: the entry moves to 8 with
  // users still 1.
  if (shown != nullptr && entries_.count(items.stamp()) == 0) {
    auto own = EntryOf(shown);
    if (own != entries_.end() && own->first != 0 && own->second.users == 1 &&
        own->second.model->items().holders() <= 1) {
      Entry entry = own->second;
      entries_.erase(own);
      entry.model->Reset(items);
      entries_.emplace(items.stamp(), entry);
      return shown;
    }
  }
  // Acquiring first keeps the old model's count above zero while Prune may run.
  QAbstractItemModel* model = Acquire(items);
  Release(shown);
  return model;
}

}  // namespace stablora
