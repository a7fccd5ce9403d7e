#pragma once

#include <string>

namespace stablora {

/// The title and text of one message box the program shows.
struct MessageText {
  const char* title;
  const char* text;
};

// Every message box text of the windows and the store, each in one place.
/// A field the mode in force needs is empty.
inline constexpr MessageText kMissingInput{"入力エラー", "未入力の項目があります"};
/// A typed name holds a character the files cannot keep, or an origin mark of its own.
inline constexpr MessageText kBadCharacters{"入力エラー", "使用できない文字が含まれています"};
/// The horse to change, or a parent of the foal, is no row of the tables.
inline constexpr MessageText kHorseNotFound{"入力エラー", "該当馬が見つかりません"};
/// 削除 on a system horse.
inline constexpr MessageText kSystemHorseKept{"入力エラー", "システム馬は削除できません"};
/// A new horse's name is in use already.
inline constexpr MessageText kNameTaken{"関連エラー", "入力した馬名は既に登録されています"};
/// The title of the box that tells of a file that could not be saved (or read back).
inline constexpr const char* kSaveErrorTitle = "保存エラー";
/// The text of that box before the file's name.
inline constexpr const char* kSaveFailedText = "保存できませんでした: ";
/// 元に戻す or やり直し when another program changed an overlay since this session last read or
/// wrote it (the text is followed by the file name; the title is kSaveErrorTitle).
inline constexpr const char* kChangedElsewhereText =
    "上書き用ファイルがほかで変更されたため元に戻せません: ";
/// A table holds kMaxRows rows already.
inline constexpr MessageText kTableFull{"登録エラー", "これ以上登録できません（上限 9999 件）"};
/// 更新 or 削除 while the list names another horse than the panel shows.
inline constexpr MessageText kListNamesAnotherHorse{"入力エラー",
                                                    "一覧の馬名と表示中の馬が一致しません"};
/// A typed price that is no number.
inline constexpr MessageText kPriceNotANumber{"入力エラー", "価格は数字で入力してください"};
/// The take-over of old data kept an old file it could not take whole (the text is followed by
/// the file name and "（N 件）").
inline constexpr const char* kImportErrorTitle = "取込エラー";
inline constexpr const char* kOldDataPartlyTaken = "旧データの一部を取り込めませんでした: ";

/// How the store speaks to the person: the few failures a person must hear of and the Yes/No
/// questions of the take-over of old data. The windows implement it; tests fake it.
class StoreMessages {
 public:
  virtual ~StoreMessages() = default;
  /// An error box with an OK button.
  virtual void ShowError(const std::string& title, const std::string& text) = 0;
  /// ShowError with one of the program's message texts.
  void ShowError(const MessageText& message) { ShowError(message.title, message.text); }
  /// A question box with Yes and No, No the default; true for Yes.
  virtual bool AskYesNo(const std::string& title, const std::string& text) = 0;
};

}  // namespace stablora
