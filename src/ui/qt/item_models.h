#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>

#include <QObject>
#include <QStringListModel>

#include "ui/controls/form.h"

namespace stablora {

/// The Qt models of the lists the windows show, one per list content (ItemList stamp): combo
/// boxes that show the same items share one model, and a model outlives the widgets that showed
/// it while its items live on in the windows' models, so a window opened again over the same
/// lists converts nothing. Models are never changed once made.
class ItemModels : public QObject {
 public:
  /// The models of the process, made at first use as a child of the application (taken down
  /// with it); a QCoreApplication must exist.
  static ItemModels& Instance();

  /// A model of the items, made now or shared; counts one more user until Release.
  QStringListModel* Acquire(const ItemList& items);
  /// One user less of a model given by Acquire (null: nothing).
  void Release(QStringListModel* model);
  /// How many models are kept (for tests).
  std::size_t size() const { return entries_.size(); }

 private:
  struct Entry {
    std::weak_ptr<const ItemList::Shared> items;
    QStringListModel* model = nullptr;
    int users = 0;
  };
  /// Takes down the models nobody shows whose items no longer live with their stamp.
  void Prune();

  std::unordered_map<std::uint64_t, Entry> entries_;
};

}  // namespace stablora
