#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <QAbstractListModel>
#include <QObject>

#include "ui/controls/form.h"

namespace stablora {

/// A list control's items as a Qt model: it holds the shared items and turns an item into a
/// QString only when a view asks for it (a combo box shows one item, its open list a screenful),
/// so a list of 10,000 names costs no conversion and no copy. Never changed once made.
class ItemListModel : public QAbstractListModel {
 public:
  /// A model of the items, held until the model goes.
  ItemListModel(ItemList items, QObject* parent);

  /// As many rows as items.
  int rowCount(const QModelIndex& parent = QModelIndex()) const override;
  /// The item's text for the display and edit roles; nothing else.
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  /// The items shown.
  const ItemList& items() const { return items_; }
  /// Shows other items: one model reset, no item converted (the views ask again for what they
  /// show).
  void Reset(ItemList items);

 private:
  ItemList items_;
};

/// The Qt models of the lists the windows show, one per list content (ItemList stamp): combo
/// boxes that show the same items share one model, and a model outlives the widgets that showed
/// it while its items live on in the windows' models, so a window opened again over the same
/// lists makes nothing new.
class ItemModels : public QObject {
 public:
  /// The models of the process, made at first use as a child of the application (taken down
  /// with it); a QCoreApplication must exist.
  static ItemModels& Instance();

  /// A model of the items, made now or shared; counts one more user until Release.
  QAbstractItemModel* Acquire(const ItemList& items);
  /// One user less of a model given by Acquire (null: nothing).
  void Release(QAbstractItemModel* model);
  /// The model for a widget that showed `shown` (given by Acquire; null: none) and is to show
  /// `items`, counted over from `shown`: the model of the items' stamp when there is one, else
  /// `shown` itself reset to the items when nothing else shows it and nothing else holds its
  /// items (so the widget keeps its model and makes nothing new), else a new model.
  QAbstractItemModel* Exchange(QAbstractItemModel* shown, const ItemList& items);

 private:
  struct Entry {
    ItemListModel* model = nullptr;
    int users = 0;
  };
  /// The entry of a model, or end().
  std::unordered_map<std::uint64_t, Entry>::iterator EntryOf(const QAbstractItemModel* model);
  /// Takes down the models nobody shows whose items nothing but the model holds any more.
  void Prune();

  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace stablora
