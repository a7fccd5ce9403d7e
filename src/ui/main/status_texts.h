#pragma once

namespace stablora {

/// The beginnings of the status line's texts; the name of the horse or pair concerned follows.
inline constexpr const char* kRegisteredStatus = "登録しました: ";
inline constexpr const char* kUpdatedStatus = "更新しました: ";
inline constexpr const char* kDeletedStatus = "削除しました: ";
/// What follows the name of a deleted horse: how to get it back.
inline constexpr const char* kDeletedStatusHint = "（Ctrl+Z で元に戻せます）";
inline constexpr const char* kSourceUpdatedStatus = "インブリード効果を更新しました: ";
/// The beginnings of the status line after a change of the season's plan; the pair follows
/// ("STALLION × MARE").
inline constexpr const char* kPlanAddedStatus = "配合予定に追加しました: ";
inline constexpr const char* kPlanRemovedStatus = "配合予定から外しました: ";
inline constexpr const char* kPlanNoteStatus = "配合予定のメモを保存しました: ";
/// The beginnings of the status line after 元に戻す and やり直し; the text of the change follows.
inline constexpr const char* kUndoneStatus = "元に戻しました: ";
inline constexpr const char* kRedoneStatus = "やり直しました: ";

}  // namespace stablora
