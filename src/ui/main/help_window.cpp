/*
 * Fills a form with a fixed Japanese usage text and a close button; the text is a compile-time
 * constant, so the window reads no table and keeps no state.
 */
#include <string>

#include "ui/main/mod_stablora.h"

namespace stablora {
namespace {

/// What the usage window says: the work modes, finding horses, the keys.
constexpr const char* kUsageText =
    "■ 処理選択\r\n"
    "  種馬(更新)・肌馬(更新): 一覧で選んだ馬の価格や能力を直して「更新」、自分で登録した馬は"
    "「削除」もできます。\r\n"
    "  種馬(検索)・肌馬(検索): 種馬と肌馬を選ぶと、ﾆｯｸｽ・クロス・奇跡を表示します。上の段に"
    "馬名と価格を入れて「登録」を押すと、その 2 頭の仔を登録します。\r\n"
    "  種馬(登録)・肌馬(登録): 血統の欄をダブルクリックして血統検索ウィンドウで祖先を選び、"
    "血統を組み立てて登録します。\r\n"
    "\r\n"
    "■ 馬を探す\r\n"
    "  馬名の一覧に先頭の数文字を入力すると候補が出ます（全角でも半角でも）。Enter で選びます。\r\n"
    "  ﾆｯｸｽ・ｲﾝ B・ｱｳﾄB・奇跡 に印を付けると、表示中の相手との配合で条件に合う馬だけが一覧に残り"
    "ます。\r\n"
    "\r\n"
    "■ キー\r\n"
    "  Tab / Shift+Tab: 次・前の入力欄へ　Enter: ボタンを押す・候補を選ぶ　Esc: 検索の取り消し\r\n"
    "  Ctrl+Z / Ctrl+Y: 入力中の欄ではその入力を取り消す・やり直す。それ以外では最後の登録・更新・"
    "削除を元に戻す・やり直す\r\n"
    "  Ctrl+O: ほかのデータフォルダを開く　Ctrl+Q: 終了　F1: この説明\r\n"
    "\r\n"
    "■ データ\r\n"
    "  データフォルダの Stablora_m.txt（種馬）・Stablora_f.txt（肌馬）・Stablora_i.txt（インブリー"
    "ド効果）・Stablora_n.txt（ニックス）を読みます。登録や更新は *_Upd.txt に保存されます。\r\n"
    "  最後の行に何をしたかが表示されます。";

}  // namespace

void BuildHelpForm(Form& form) {
  // Text and button share a right edge (120 + 8160 = 7080 + 1200 = 8280), and the button starts
  // 120 below the text (120 + 5640 = 5760), so resize them together.
  Control& text =
      form.Add(MakeControl("txt_Usage", -1, ControlKind::TextBox, "", {120, 120, 8160, 5640}));
  // The usage text carries its own \r\n line breaks, which need a multi-line box.
  text.multiLine = true;
  text.locked = true;
  text.text = kUsageText;
  text.accessibleName = "使い方";
  Control& close =
      form.Add(MakeControl("psh_End", -1, ControlKind::CommandButton, "", {7080, 5880, 1200, 480}));
  close.caption = "閉じる";
  close.accessibleName = "閉じる";
  // Refers to the button by name, so this string must match the one passed to MakeControl above.
  form.SetCancelButton("psh_End");
}

}  // namespace stablora
