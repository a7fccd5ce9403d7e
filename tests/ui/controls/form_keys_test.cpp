#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "ui/controls/form.h"

namespace stablora {
namespace {

/// A prefix rule that ignores an origin mark in front of the item, as the horse lists complete.
bool CompletesWithoutMark(std::string_view item, std::string_view typed) {
  if (!item.empty() && item.front() == '*') {
    item.remove_prefix(1);
  }
  return !typed.empty() && item.starts_with(typed);
}

// Enter on a completing list chooses the item typed in full when there is one, even where a
// longer completion stands first (own-bred "*ABCD" before "ABC" in the 名前 order); otherwise the
// first completion. Both kinds of list: one that is typed into and one that only offers items.
TEST(FormKeysTest, EnterChoosesTheItemTypedInFullElseTheFirstCompletion) {
  struct Case {
    const char* typed;
    const char* chosen;  // nullptr: nothing chosen (the list stays on its empty item)
  };
  const Case cases[] = {
      {"ABC", "ABC"}, {"AB", "*ABCD"}, {"ABCD", "*ABCD"}, {"X", nullptr}, {"ABCDE", nullptr},
  };
  for (bool typing : {true, false}) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(typing ? "typed into: " : "offering only: ") + c.typed);
      Form form{"frm_Test", "テスト", 3000, 2000};
      form.SetCompletionRule(CompletesWithoutMark);
      Control list;
      list.name = "cbo_Uma_m";
      list.kind = ControlKind::ComboBox;
      list.allowTyping = typing;
      list.completes = true;
      Control& added = form.Add(list);
      form.SetItems(added, ItemList{"", "*ABCD", "ABC", "ABCX"});
      form.SetListIndex(added, 0);
      if (typing) {
        form.UserType(added, c.typed);
      } else {
        form.UserTypeInList(added, c.typed);
      }
      form.UserKey(added, Key::Return);
      const std::string chosen =
          added.listIndex > 0 ? std::string(added.items[added.listIndex]) : std::string();
      EXPECT_EQ(chosen, c.chosen == nullptr ? "" : c.chosen);
    }
  }
}

}  // namespace
}  // namespace stablora
