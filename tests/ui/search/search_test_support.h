#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "store/startup.h"
#include "store/store.h"
#include "support/data_files.h"
#include "support/fixture_files.h"
#include "ui/controls/form.h"

namespace stablora::test {

/// One horse record: the name, its line and its pedigree positions 1..15 (missing ones empty),
/// then price and grades; stallions also get 遺伝, growth and distance.
inline std::string HorseRecord(bool stallion, const std::string& name, const std::string& line,
                               std::vector<std::string> pedigree) {
  return Record(name, line, std::move(pedigree),
                stallion ? "300,A,B,C,A,B,C,A,B,C,A,普通,中" : "300,A,B,C,A,B,C,A,B,C");
}

/// A small data set of related horses, written in CP932 into `dir`:
///  - stallions ｱｶﾂｷ (by ﾀｲﾖｳ out of a ﾔﾏ mare), ﾀｲﾖｳ (by ｿﾗ), ﾎｼﾉｵｳ (by ﾀｲﾖｳ out of a ｶﾜ
///    mare), ｿﾗ, ﾂｷﾐﾁ (by ｿﾗ out of a ﾔﾏ mare), ﾁｮｳﾒｲ (by ｶｾﾞ, whose sire has a 21-byte name),
///    ﾕｳﾋ (by ﾎｼﾉｵｳ) and the user's +ｼﾝｾｲ (by "+ﾎｼﾉｵｳ");
///  - mares ﾊﾅｺ (by ﾔﾏ out of a ｿﾗ mare), ﾕｷﾉ (by ﾀｲﾖｳ out of a ｶﾜ mare), ﾓﾓ (by ﾔﾏ out of a
///    ﾀｲﾖｳ mare);
///  - sources ﾀｲﾖｳ (スピード, スタミナ), ｿﾗ (根性) and the user's +ﾏｴﾉｳﾏ (持続), who stands in no
///    pedigree;
///  - lines named after sires: ｿﾗ is of "*ｵｵｿﾞﾗ", ﾀｲﾖｳ of "*ｿﾗ", ｱｶﾂｷ and ﾎｼﾉｵｳ of "*ﾀｲﾖｳ".
inline void WritePedigreeDataSet(const std::filesystem::path& dir) {
  const std::string longName = "ｱｲｳｴｵｶｷｸｹｺｻｼｽｾｿﾀﾁﾂﾃﾄﾅ";  // 21 bytes
  std::string stallions;
  stallions += HorseRecord(true, "ｱｶﾂｷ", "*ﾀｲﾖｳ",
                           {"ﾀｲﾖｳ", "ｿﾗ", "ﾔﾏ", "ｵｵｿﾞﾗ", "ｶﾜ", "ﾐﾈ", "ﾉﾊﾗ", "ｱﾏ", "ｳﾐ", "ｲｿ", "ﾊﾏ",
                            "ﾀｷ", "ｻﾜ", "ﾓﾘ", "ﾊﾔｼ"});
  stallions += HorseRecord(true, "ﾀｲﾖｳ", "*ｿﾗ", {"ｿﾗ", "ｵｵｿﾞﾗ", "ｶﾜ", "ｱﾏ", "ｳﾐ", "ｲｿ", "ﾊﾏ"});
  stallions += HorseRecord(true, "ﾎｼﾉｵｳ", "*ﾀｲﾖｳ",
                           {"ﾀｲﾖｳ", "ｿﾗ", "ｶﾜ", "ｵｵｿﾞﾗ", "ｶﾜ", "", "", "ｱﾏ", "ｳﾐ", "ｲｿ", "ﾊﾏ"});
  stallions += HorseRecord(true, "ｿﾗ", "*ｵｵｿﾞﾗ", {"ｵｵｿﾞﾗ", "ｱﾏ", "ｳﾐ"});
  stallions += HorseRecord(true, "ﾂｷﾐﾁ", "*ｿﾗ", {"ｿﾗ", "ｵｵｿﾞﾗ", "ﾔﾏ", "ｱﾏ", "ｳﾐ"});
  stallions += HorseRecord(true, "ﾁｮｳﾒｲ", "*ｶｾﾞ", {"ｶｾﾞ", longName, "ﾔﾏ"});
  stallions += HorseRecord(true, "ﾕｳﾋ", "*ﾎｼﾉｵｳ", {"ﾎｼﾉｵｳ", "ﾀｲﾖｳ", "ﾐﾈ", "ｿﾗ", "ｶﾜ"});

  std::string mares;
  mares += HorseRecord(false, "ﾊﾅｺ", "*ﾔﾏ", {"ﾔﾏ", "ﾐﾈ", "ｿﾗ", "ﾀｷ", "ｻﾜ", "ｵｵｿﾞﾗ", "ｳﾐ"});
  mares += HorseRecord(false, "ﾕｷﾉ", "*ﾀｲﾖｳ", {"ﾀｲﾖｳ", "ｿﾗ", "ｶﾜ", "ｵｵｿﾞﾗ", "ｶﾜ"});
  mares += HorseRecord(false, "ﾓﾓ", "*ﾔﾏ", {"ﾔﾏ", "ﾐﾈ", "ﾀｲﾖｳ", "", "", "ｿﾗ", "ｶﾜ"});

  WriteDataFiles(dir,
                 {.stallions = stallions,
                  .stallionOverlay = HorseRecord(true, "+ｼﾝｾｲ", "*ﾎｼﾉｵｳ", {"+ﾎｼﾉｵｳ", "ﾀｲﾖｳ", "ﾔﾏ"}),
                  .mares = mares,
                  .sources = "ﾀｲﾖｳ,スピード,スタミナ\r\nｿﾗ,根性,\r\n",
                  .sourceOverlay = "+ﾏｴﾉｳﾏ,持続,\r\n",
                  .nicks = "*ｿﾗ,*ﾔﾏ\r\n"});
}

/// A store loaded from the data set above in a fresh folder.
inline void LoadPedigreeDataSet(Store& store) {
  store.Directory = MakeTempDir();
  WritePedigreeDataSet(store.Directory);
  StartUp(store, false);
}

// --- The person in a window ---

/// Clicks a control (an option button, a check box, a button).
inline void Click(Form& form, std::string_view name, int index = -1) {
  form.UserClick(form.Get(name, index));
}

/// Chooses the first item of a list whose text equals `item`.
inline void Choose(Form& form, std::string_view name, int index, std::string_view item) {
  Control& list = form.Get(name, index);
  auto it = std::find(list.items.begin(), list.items.end(), item);
  if (it == list.items.end()) {
    ADD_FAILURE() << list.FullName() << " has no item \"" << item << "\"";
    return;
  }
  form.UserSelect(list, static_cast<int>(it - list.items.begin()));
}

/// Types a text into a text box.
inline void Type(Form& form, std::string_view name, std::string text) {
  form.UserType(form.Get(name), std::move(text));
}

}  // namespace stablora::test
