#pragma once

#include <string>

namespace stablora {

// Texts of messages that the windows show for refused input and the take-over shows for an old
// file it kept (that text is followed by the file name and "（N 件）").
inline constexpr const char* kListNamesAnotherHorse = "一覧の馬名と表示中の馬が一致しません";
inline constexpr const char* kPriceNotANumber = "価格は数字で入力してください";
inline constexpr const char* kImportErrorTitle = "取込エラー";
inline constexpr const char* kOldDataPartlyTaken = "旧データの一部を取り込めませんでした: ";

/// How the store speaks to the person: the few failures a person must hear of and the Yes/No
/// questions of the take-over of old data. The windows implement it; tests fake it.
class StoreMessages {
 public:
  virtual ~StoreMessages() = default;
  /// An error box with an OK button.
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  /// A question box with Yes and No, No the default; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
};

}  // namespace stablora
