#pragma once

#include <string>
#include <string_view>

namespace stablora {

/// The half-width form of a text, as names and grades are stored: full-width ASCII letters,
/// digits and signs become ASCII, the ideographic space a blank, full-width katakana half-width
/// katakana (a voiced or semi-voiced kana becomes the kana followed by its half-width mark), and
/// the Japanese punctuation that has a half-width Shift-JIS form takes it. Everything else
/// (kanji, hiragana, ...) stays as it is.
std::string NarrowText(std::string_view text);

}  // namespace stablora
