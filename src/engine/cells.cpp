#include "engine/cells.h"

#include <array>
#include <utility>

#include "engine/pedigree.h"
#include "store/lookups.h"
#include "store/names.h"
#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {
namespace {

/// The 2-byte abbreviation of an effect, chosen by its first two characters; two blanks for an
/// empty or unknown effect.
std::string_view EffectAbbreviation(std::string_view effect) {
  static constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kAbbreviations{{
      {"スピ", "SP"},
      {"スタ", "ST"},
      {"持続", "持"},
      {"根性", "根"},
      {"パワ", "PW"},
      {"瞬発", "瞬"},
      {"気性", "難"},
      {"不明", "？"},
  }};
  std::string head = LeftChars(effect, 2);
  for (const auto& [start, abbreviation] : kAbbreviations) {
    if (head == start) {
      return abbreviation;
    }
  }
  return "  ";
}

bool IsGradeColumn(bool stallion, int column) {
  return column >= col::GradeSpeed && column <= (stallion ? col::GradeHeredity : col::GradeHealth);
}

/// The full-width form of a one-character grade ("S" -> "Ｓ", "?" -> "？"); any other text as it
/// is, so "SS" and an empty grade stay as stored.
std::string FullWidthGrade(const std::string& grade) {
  if (CharCount(grade) != 1) {
    return grade;
  }
  auto c = static_cast<unsigned char>(grade[0]);
  if (c == ' ') {
    return "\u3000";
  }
  if (c < 0x21 || c > 0x7E) {
    return grade;
  }
  return EncodeUtf8(std::u32string(1, static_cast<char32_t>(0xFF01 + (c - 0x21))));
}

/// The search window's text for a pedigree position: the code alone where the window shows the
/// name in a combo box (0, 1, 3), a 22-byte name slot at 2.
std::string SearchBoxText(int position, std::string_view name, std::string_view code) {
  switch (position) {
    case 0:
    case 1:
    case 3:
      return PadLeft(code, 6);
    case 2:
      return PadLeft(name, 22) + std::string(code);
    default:
      return MainBoxText(position, name, code);
  }
}

}  // namespace

std::string EffectCode(const Store& store, std::string_view name) {
  const int r = FindSource(store, name);
  if (r == 0) {
    return {};
  }
  const SourceRow& source = store.InbreedSourceTable[r];
  std::string code(EffectAbbreviation(source[col::Effect1]));
  code += ' ';
  code += EffectAbbreviation(source[col::Effect2]);
  return code;
}

std::string PadLeft(std::string_view text, int width) {
  std::string filled(text);
  filled.append(width > 0 ? width : 0, ' ');
  return LeftBytes(filled, width);
}

std::string PadRight(std::string_view text, int width) {
  std::string filled(width > 0 ? width : 0, ' ');
  filled += text;
  return RightBytes(filled, width);
}

std::string FormatCell(const Store& store, bool stallion, int row, int column, CellStyle style) {
  const HorseGrid& table = stallion ? store.StallionTable : store.MareTable;
  if (row < 0 || row >= static_cast<int>(table.size()) || column < 0 || column >= kHorseColumns) {
    return {};
  }
  const std::string& cell = table[row][column];
  if (IsGradeColumn(stallion, column)) {
    return FullWidthGrade(cell);
  }
  bool pedigreeColumn = (column == col::HorseName && stallion) ||
                        (column >= col::Pedigree1 && column <= col::Pedigree15);
  if (!pedigreeColumn || (style != kMainWindowBox && style != kSearchWindowBox)) {
    return cell;
  }
  int position = column == col::HorseName ? 0 : column - 2;
  std::string code = EffectCode(store, cell);
  if (style == kMainWindowBox) {
    return MainBoxText(position, cell, code);
  }
  return SearchBoxText(position, cell, code);
}

std::string MainBoxText(int position, std::string_view name, std::string_view code) {
  if (position == 0) {
    return PadRight(code, 6);
  }
  if (position == 1) {
    return PadLeft(name, 19) + PadRight(code, 10);
  }
  if (position >= 2 && position <= 7) {
    return PadLeft(name, 19) + std::string(code);
  }
  if (position >= 8 && position < kPedigreePositions) {
    return PadLeft(name, 19) + PadRight(code, 6);
  }
  return {};
}

std::string NameFromBox(std::string_view boxText) {
  return Trim(LeftBytes(boxText, 19));
}

}  // namespace stablora
