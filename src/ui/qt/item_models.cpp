#include "ui/qt/item_models.h"

#include <QCoreApplication>
#include <QPointer>
#include <QStringList>

namespace stablora {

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
    std::shared_ptr<const ItemList::Shared> items = e.items.lock();
    const bool alive = it->first == 0 || (items != nullptr && items->stamp == it->first);
    if (e.users == 0 && !alive) {
      delete e.model;
      it = entries_.erase(it);
    } else {
      ++it;
    }
  }
}

QStringListModel* ItemModels::Acquire(const ItemList& items) {
  auto found = entries_.find(items.stamp());
  if (found == entries_.end()) {
    Prune();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(items.size()));
    for (const std::string& item : items) {
      texts.append(QString::fromStdString(item));
    }
    Entry entry;
    entry.items = items.shared();
    entry.model = new QStringListModel(texts, this);
    found = entries_.emplace(items.stamp(), entry).first;
  }
  ++found->second.users;
  return found->second.model;
}

void ItemModels::Release(QStringListModel* model) {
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
