/*
 * Builds small forms by hand and asks PersonReach whether a person gets to a control, expecting
 * Ok, Hidden, Disabled or Locked. Controls name their container by string, and the answer draws on
 * the control's own flags, the containers above it and the intent. The tests change flags through
 * the references Add returned and then ask again.
 */
#include "ui/controls/person_reach.h"

#include <gtest/gtest.h>

#include <string>

namespace stablora {
namespace {

struct ReachForm {
  Form form{"frm_Test", "テスト", 3000, 2000};

  // The returned reference must stay good while more controls are added: the first test changes
  // outer after adding two more.
  Control& Add(const std::string& name, ControlKind kind, const std::string& container = "") {
    Control c;
    c.name = name;
    c.kind = kind;
    c.container = container;
    return form.Add(c);
  }
};

TEST(PersonReachTest, HiddenOrDisabledContainersRefuseTheirControls) {
  ReachForm f;
  Control& outer = f.Add("Frame1", ControlKind::Frame);
  Control& inner = f.Add("Frame2", ControlKind::Frame, "Frame1");
  Control& option = f.Add("opt_Sel", ControlKind::OptionButton, "Frame2");
  EXPECT_EQ(PersonReach(f.form, option, PersonIntent::Use), Reach::Ok);

  outer.enabled = false;
  EXPECT_EQ(PersonReach(f.form, option, PersonIntent::Use), Reach::Disabled);
  inner.visible = false;  // hidden is told before disabled
  EXPECT_EQ(PersonReach(f.form, option, PersonIntent::Use), Reach::Hidden);
  // Flags pass downwards only: the hidden Frame2 inside it leaves Frame1 merely disabled.
  EXPECT_EQ(PersonReach(f.form, outer, PersonIntent::Use), Reach::Disabled);
}

TEST(PersonReachTest, LockedBoxesRefuseChangesButNotUse) {
  ReachForm f;
  Control& box = f.Add("txt_Uma_m", ControlKind::TextBox);
  Control& combo = f.Add("cbo_Nix_m", ControlKind::ComboBox);
  box.locked = true;
  combo.locked = true;
  EXPECT_EQ(PersonReach(f.form, box, PersonIntent::Change), Reach::Locked);
  EXPECT_EQ(PersonReach(f.form, box, PersonIntent::Use), Reach::Ok);
  EXPECT_EQ(PersonReach(f.form, combo, PersonIntent::Change), Reach::Locked);
  // Disabled outranks Locked, as the box is both now.
  combo.enabled = false;
  EXPECT_EQ(PersonReach(f.form, combo, PersonIntent::Change), Reach::Disabled);
}

TEST(PersonReachTest, MenuItemsFollowTheirMenuAndSeparatorsCannotBeClicked) {
  ReachForm f;
  Control& title = f.Add("mnu_Sort_m", ControlKind::Menu);
  Control& item = f.Add("mnu_Sort_m_chk1", ControlKind::Menu, "mnu_Sort_m");
  Control& bar = f.Add("mnu_Sort_m_bar1", ControlKind::Menu, "mnu_Sort_m");
  bar.separator = true;
  EXPECT_EQ(PersonReach(f.form, item, PersonIntent::Use), Reach::Ok);
  EXPECT_EQ(PersonReach(f.form, bar, PersonIntent::Use), Reach::Disabled);
  title.enabled = false;
  EXPECT_EQ(PersonReach(f.form, item, PersonIntent::Use), Reach::Disabled);
}

TEST(PersonReachTest, ContainersNamingEachOtherDoNotLoop) {
  ReachForm f;
  // Walking up gives FrameB, FrameA, FrameB and so on; with nothing hidden or disabled the walk
  // has to end in Ok.
  f.Add("FrameA", ControlKind::Frame, "FrameB");
  Control& b = f.Add("FrameB", ControlKind::Frame, "FrameA");
  EXPECT_EQ(PersonReach(f.form, b, PersonIntent::Use), Reach::Ok);
}

}  // namespace
}  // namespace stablora
