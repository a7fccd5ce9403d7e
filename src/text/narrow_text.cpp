/*
 * Turns text into its half-width form one code point at a time. The UTF-8 input is decoded, each
 * code point is tested against the full-width ASCII range, the ideographic space, a katakana table
 * and a short punctuation list, and the collected result is encoded again. The first test that
 * matches decides, and a code point that matches none is copied. The tables are constant, so one
 * call leaves nothing behind for the next.
 */
#include "text/narrow_text.h"

#include <iterator>

#include "text/utf8.h"

namespace stablora {
namespace {

// The standalone marks U+309B and U+309C map to these same two values, so a mark comes out alike
// whether it stood alone or was split from a kana.
constexpr char32_t kVoicedMark = 0xFF9E;      // ﾞ
constexpr char32_t kSemiVoicedMark = 0xFF9F;  // ﾟ

/// Half-width forms of the katakana U+30A1..U+30FA: the base kana and the mark to add (0: none).
/// A zero base means the kana has no half-width form and stays as it is.
struct KanaForm {
  char32_t base;
  char32_t mark;
};

// Indexed by code point minus U+30A1, so the rows must stay in code point order. U+30AC (ガ) is row
// 11 and gives U+FF76 followed by U+FF9E.
constexpr KanaForm kKatakana[] = {
    {0xFF67, 0},
    {0xFF71, 0},
    {0xFF68, 0},
    {0xFF72, 0},
    {0xFF69, 0},  // ァアィイゥ
    {0xFF73, 0},
    {0xFF6A, 0},
    {0xFF74, 0},
    {0xFF6B, 0},
    {0xFF75, 0},  // ウェエォオ
    {0xFF76, 0},
    {0xFF76, kVoicedMark},
    {0xFF77, 0},
    {0xFF77, kVoicedMark},  // カガキギ
    {0xFF78, 0},
    {0xFF78, kVoicedMark},
    {0xFF79, 0},
    {0xFF79, kVoicedMark},  // クグケゲ
    {0xFF7A, 0},
    {0xFF7A, kVoicedMark},
    {0xFF7B, 0},
    {0xFF7B, kVoicedMark},  // コゴサザ
    {0xFF7C, 0},
    {0xFF7C, kVoicedMark},
    {0xFF7D, 0},
    {0xFF7D, kVoicedMark},  // シジスズ
    {0xFF7E, 0},
    {0xFF7E, kVoicedMark},
    {0xFF7F, 0},
    {0xFF7F, kVoicedMark},  // セゼソゾ
    {0xFF80, 0},
    {0xFF80, kVoicedMark},
    {0xFF81, 0},
    {0xFF81, kVoicedMark},  // タダチヂ
    {0xFF6F, 0},
    {0xFF82, 0},
    {0xFF82, kVoicedMark},
    {0xFF83, 0},  // ッツヅテ
    {0xFF83, kVoicedMark},
    {0xFF84, 0},
    {0xFF84, kVoicedMark},  // デトド
    {0xFF85, 0},
    {0xFF86, 0},
    {0xFF87, 0},
    {0xFF88, 0},
    {0xFF89, 0},  // ナニヌネノ
    {0xFF8A, 0},
    {0xFF8A, kVoicedMark},
    {0xFF8A, kSemiVoicedMark},  // ハバパ
    {0xFF8B, 0},
    {0xFF8B, kVoicedMark},
    {0xFF8B, kSemiVoicedMark},  // ヒビピ
    {0xFF8C, 0},
    {0xFF8C, kVoicedMark},
    {0xFF8C, kSemiVoicedMark},  // フブプ
    {0xFF8D, 0},
    {0xFF8D, kVoicedMark},
    {0xFF8D, kSemiVoicedMark},  // ヘベペ
    {0xFF8E, 0},
    {0xFF8E, kVoicedMark},
    {0xFF8E, kSemiVoicedMark},  // ホボポ
    {0xFF8F, 0},
    {0xFF90, 0},
    {0xFF91, 0},
    {0xFF92, 0},
    {0xFF93, 0},  // マミムメモ
    {0xFF6C, 0},
    {0xFF94, 0},
    {0xFF6D, 0},
    {0xFF95, 0},
    {0xFF6E, 0},
    {0xFF96, 0},  // ャヤュユョヨ
    {0xFF97, 0},
    {0xFF98, 0},
    {0xFF99, 0},
    {0xFF9A, 0},
    {0xFF9B, 0},  // ラリルレロ
    {0, 0},
    {0xFF9C, 0},
    {0, 0},
    {0, 0},
    {0xFF66, 0},
    {0xFF9D, 0},  // ヮワヰヱヲン
    {0xFF73, kVoicedMark},
    {0, 0},
    {0, 0},  // ヴヵヶ
    {0xFF9C, kVoicedMark},
    {0, 0},
    {0, 0},
    {0xFF66, kVoicedMark},  // ヷヸヹヺ
};

// With a row too few, the highest katakana would index past the end of the table. This checks the
// number of rows, not their order.
static_assert(std::size(kKatakana) == 0x30FA - 0x30A1 + 1, "one entry per katakana U+30A1..U+30FA");

/// Japanese punctuation with a half-width Shift-JIS form.
char32_t NarrowPunctuation(char32_t c) {
  // U+30FB and U+30FC lie just past the end of the katakana table, so they are matched here. Zero
  // tells the caller that nothing matched.
  switch (c) {
    case 0x3002:
      return 0xFF61;  // 。
    case 0x300C:
      return 0xFF62;  // 「
    case 0x300D:
      return 0xFF63;  // 」
    case 0x3001:
      return 0xFF64;  // 、
    case 0x30FB:
      return 0xFF65;  // ・
    case 0x30FC:
      return 0xFF70;  // ー
    case 0x309B:
      return kVoicedMark;  // ゛
    case 0x309C:
      return kSemiVoicedMark;  // ゜
    default:
      return 0;
  }
}

}  // namespace

std::string NarrowText(std::string_view text) {
  std::u32string out;
  for (char32_t c : DecodeUtf8(text)) {
    // Both ranges run in the same order, so one offset serves: U+FF21 (Ａ) gives 0x20 + 0x21 =
    // 0x41.
    if (c >= 0xFF01 && c <= 0xFF5E) {
      out.push_back(c - 0xFF01 + 0x21);
    } else if (c == 0x3000) {
      out.push_back(U' ');
    } else if (c >= 0x30A1 && c <= 0x30FA && kKatakana[c - 0x30A1].base != 0) {
      // A row with a zero base does not get here: U+30EE (ヮ) falls through to the last branch and
      // is copied.
      const KanaForm& form = kKatakana[c - 0x30A1];
      out.push_back(form.base);
      // One code point becomes two here, so the result can hold more characters than the input.
      if (form.mark != 0) {
        out.push_back(form.mark);
      }
    } else if (char32_t p = NarrowPunctuation(c); p != 0) {
      out.push_back(p);
    } else {
      out.push_back(c);
    }
  }
  return EncodeUtf8(out);
}

}  // namespace stablora
