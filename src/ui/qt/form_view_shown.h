#pragma once

#include <string>
#include <vector>

#include <QAbstractButton>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTableView>

#include "ui/controls/form.h"
#include "ui/qt/form_view.h"
#include "ui/qt/grid_model.h"

namespace stablora {

/// One control as a view shows it: its widget (or menu action) and what was last shown of the
/// state that a person cannot change, so a sync touches only what changed.
struct FormView::Shown {
  Control* control = nullptr;
  QWidget* widget = nullptr;
  QLineEdit* line = nullptr;
  QPlainTextEdit* plain = nullptr;
  QComboBox* combo = nullptr;
  QAbstractButton* button = nullptr;  ///< check box, toggle button, option button, command button
  QListWidget* list = nullptr;
  QGroupBox* group = nullptr;
  QLabel* label = nullptr;
  QTableView* table = nullptr;  ///< a grid, showing `grid`
  GridModel* grid = nullptr;
  QMenu* menu = nullptr;      ///< a menu title or a submenu
  QAction* action = nullptr;  ///< a menu item, a separator, or a menu's own action

  bool synced = false;
  TwipRect rect;
  std::string caption;
  ItemList items;
  QAbstractItemModel* model = nullptr;  ///< a combo box's shared model (ItemModels)
  std::vector<std::string> itemTips;
  std::string tip;
  std::string plainText;  ///< the text a multi-line box shows, as the model had it
  Colour back = 0;
  Colour fore = 0;
  int paletteValue = 0;
  bool enabled = true;
  bool visible = true;
  bool locked = false;
};

/// Pixels of a length in twips (15 twips a pixel, to the nearest pixel).
inline int Pixels(int twips) {
  return (twips * 2 + (twips >= 0 ? 15 : -15)) / 30;
}

}  // namespace stablora
