#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>

#include "store/startup.h"
#include "store/store.h"
#include "support/data_files.h"
#include "support/fake_front_end.h"
#include "support/fixture_files.h"
#include "ui/main/mod_stablora.h"

namespace stablora::test {

/// Appends a horse to a table with its name, line and row number, as start-up leaves them.
inline void AddHorse(HorseGrid& table, int& count, const std::string& name,
                     const std::string& line) {
  ++count;
  EnsureRow(table, count);
  table[count][col::HorseName] = name;
  table[count][col::LineName] = line;
  table[count][col::RowNumber] = FormatRowNumber(count);
}

/// Appends a source row that names a horse and has no effects.
inline void AddSource(Store& store, const std::string& name) {
  ++store.SourceCount;
  EnsureRow(store.InbreedSourceTable, store.SourceCount);
  store.InbreedSourceTable[store.SourceCount][col::SourceName] = name;
}

/// A main window on a store built in memory, opened (its load event run) unless `open` is false.
struct WindowOnStore {
  explicit WindowOnStore(Store built = {}, bool open = true) : store(std::move(built)) {
    if (open) {
      form.Open();
    }
  }

  /// The person clicks the option button of a mode.
  void ClickMode(int mode) { form.UserClick(form.Get("opt_Key", mode - 1)); }

  Store store;
  FakeFrontEnd frontEnd;
  MainWindow window{store, frontEnd};
  Form& form = window.form();
};

/// A main window on a store started from a data folder of the test's own, with the person's
/// actions on it by control name.
class MainWindowTest : public ::testing::Test {
 protected:
  /// Writes the data files into a fresh folder and starts the program on it.
  void StartOn(const DataFiles& files) {
    dir = MakeTempDir();
    WriteDataFiles(dir, files);
    Start();
  }

  /// Starts the program (again) on the folder, as a new session would: a fresh store, start-up,
  /// and the main window opened on it.
  void Start() {
    window.reset();
    store = std::make_unique<Store>();
    store->Directory = dir;
    ASSERT_EQ(StartUp(*store, false).status, StartUpResult::kOk);
    if (reportStoreMessages) {
      messages = std::make_unique<FrontEndStoreMessages>(frontEnd);
      store->Messages = messages.get();
    }
    window = std::make_unique<MainWindow>(*store, frontEnd);
    window->form().Open();
  }

  Control& C(const std::string& name, int index = -1) { return window->form().Get(name, index); }
  void Click(const std::string& name, int index = -1) { window->form().UserClick(C(name, index)); }
  void Type(const std::string& name, const std::string& text) {
    window->form().UserType(C(name), text);
  }
  /// Chooses the first item of a list whose text equals `item`.
  void Select(const std::string& name, const std::string& item, int index = -1) {
    Control& list = C(name, index);
    for (std::size_t i = 0; i < list.items.size(); ++i) {
      if (list.items[i] == item) {
        window->form().UserSelect(list, static_cast<int>(i));
        return;
      }
    }
    FAIL() << name << " has no item " << item;
  }

  /// Set before starting: store messages (a failed save) reach the front end as message boxes.
  bool reportStoreMessages = false;

  std::filesystem::path dir;
  FakeFrontEnd frontEnd;
  std::unique_ptr<FrontEndStoreMessages> messages;
  std::unique_ptr<Store> store;
  std::unique_ptr<MainWindow> window;
};

}  // namespace stablora::test
