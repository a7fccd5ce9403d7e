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

/// The effect code of source row r (1..SourceCount), or the empty text for row 0.
std::string EffectCodeOfRow(const Store& store, int r) {
  if (r == 0) {
    return {};
  }
  const SourceRow& source = store.InbreedSourceTable[r];
  std::string code(EffectAbbreviation(source[col::Effect1]));
  code += ' ';
  code += EffectAbbreviation(source[col::Effect2]);
  return code;
}

/// Whether a column of a horse table shows a box text with an effect code in the box styles.
bool IsPedigreeColumn(bool stallion, int column) {
  return (column == col::HorseName && stallion) ||
         (column >= col::Pedigree1 && column <= col::Pedigree15);
}

/// The box text of a pedigree cell of position p (0..15) with its effect code.
std::string BoxText(CellStyle style, int position, std::string_view name, std::string_view code) {
  if (style == kMainWindowBox) {
    return MainBoxText(position, name, code);
  }
  return SearchBoxText(position, name, code);
}

}  // namespace

std::string EffectCode(const Store& store, std::string_view name) {
  return EffectCodeOfRow(store, FindSource(store, name));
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
  if (!IsPedigreeColumn(stallion, column) ||
      (style != kMainWindowBox && style != kSearchWindowBox)) {
    return cell;
  }
  int position = column == col::HorseName ? 0 : column - 2;
  return BoxText(style, position, cell, EffectCode(store, cell));
}

std::array<std::string, kPedigreePositions> FormatPedigreeCells(const Store& store, bool stallion,
                                                                int row, CellStyle style) {
  std::array<std::string, kPedigreePositions> texts;
  const HorseGrid& table = stallion ? store.StallionTable : store.MareTable;
  if (row < 0 || row >= static_cast<int>(table.size())) {
    return texts;
  }
  const HorseRow& cells = table[row];
  const bool boxes = style == kMainWindowBox || style == kSearchWindowBox;
  std::array<std::string_view, kPedigreePositions> names;
  std::array<int, kPedigreePositions> sources{};
  int asked = 0;
  std::array<int, kPedigreePositions> positionOf{};
  for (int p = 0; p < kPedigreePositions; ++p) {
    if (boxes && IsPedigreeColumn(stallion, ColumnOfPosition(p))) {
      positionOf[asked] = p;
      names[asked++] = cells[ColumnOfPosition(p)];
    } else {
      texts[p] = cells[ColumnOfPosition(p)];
    }
  }
  FindSources(store, std::span(names.data(), asked), std::span(sources.data(), asked));
  for (int i = 0; i < asked; ++i) {
    const int p = positionOf[i];
    texts[p] = BoxText(style, p, names[i], EffectCodeOfRow(store, sources[i]));
  }
  return texts;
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
