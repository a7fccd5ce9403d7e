#include "ui/controls/event_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/controls/form.h"

namespace stablora {
namespace {

/// A window with two check boxes whose every event goes through one event table: a click on
/// chk_A ticks chk_B from code, which raises chk_B's Click while chk_A's is being handled.
struct TwoBoxWindow {
  Form form{"frm_Test", "テスト", 3000, 2000};
  int busyFlag = 0;
  std::vector<std::string> handled;  ///< "event flag-on-entry"
  std::vector<std::string> raised;   ///< every event the model raised

  TwoBoxWindow() {
    for (const char* name : {"chk_A", "chk_B"}) {
      Control c;
      c.name = name;
      c.kind = ControlKind::CheckBox;
      form.Add(c);
    }
    form.SetEventHandler([this](const std::string& name, int index) {
      raised.push_back(name);
      Table().Dispatch(*this, name, index, busyFlag);
    });
  }

  static const EventTable<TwoBoxWindow>& Table() {
    static const EventTable<TwoBoxWindow> table{
        {"Form_Load",
         [](TwoBoxWindow& w, int) { w.handled.push_back("load " + std::to_string(w.busyFlag)); }},
        {"chk_A_Click",
         [](TwoBoxWindow& w, int) {
           w.handled.push_back("A " + std::to_string(w.busyFlag));
           w.form.SetValue(w.form.Get("chk_B"), 1);
         }},
        {"chk_B_Click",
         [](TwoBoxWindow& w, int) { w.handled.push_back("B " + std::to_string(w.busyFlag)); }},
    };
    return table;
  }
};

TEST(EventTableTest, EventsRaisedWhileAHandlerRunsAreDropped) {
  TwoBoxWindow w;
  w.form.UserClick(w.form.Get("chk_A"));
  // The model raised chk_B's Click; the guard dropped it.
  EXPECT_EQ(w.raised, (std::vector<std::string>{"chk_A_Click", "chk_B_Click"}));
  EXPECT_EQ(w.handled, (std::vector<std::string>{"A -1"}));
  EXPECT_EQ(w.form.Get("chk_B").value, 1);
  EXPECT_EQ(w.busyFlag, 0);

  // A person's own click on chk_B, with nothing else running, is handled.
  w.form.UserClick(w.form.Get("chk_B"));
  EXPECT_EQ(w.handled.back(), "B -1");
  EXPECT_EQ(w.busyFlag, 0);
}

TEST(EventTableTest, OnlyTheLoadEventPassesABusyFlagAndKeysIgnoreCaseAndBlanks) {
  TwoBoxWindow w;
  w.busyFlag = -1;
  TwoBoxWindow::Table().Dispatch(w, "chk_B_Click", 0, w.busyFlag);
  EXPECT_TRUE(w.handled.empty());
  EXPECT_EQ(w.busyFlag, -1) << "a dropped event leaves the flag alone";

  TwoBoxWindow::Table().Dispatch(w, "  FORM_load ", 0, w.busyFlag);
  EXPECT_EQ(w.handled, (std::vector<std::string>{"load -1"}));
  EXPECT_EQ(w.busyFlag, 0);

  TwoBoxWindow::Table().Dispatch(w, "no_Such_Event", 0, w.busyFlag);
  EXPECT_EQ(w.busyFlag, 0) << "an event without a handler changes nothing";
}

}  // namespace
}  // namespace stablora
