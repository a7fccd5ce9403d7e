#pragma once

#include <array>
#include <string_view>

#include "store/store.h"

namespace stablora {

inline constexpr const char* kGrowthCodes = "超早早熟稍早普早普通稍晩晩成超晩不明";
inline constexpr const char* kDistanceCodes = "短  短中中  中長長  不明";
inline constexpr const char* kSpWeights = "654320";
inline constexpr const char* kStWeights = "234560";

/// The grade scale of the table cells, lowest first, two characters an entry.
inline constexpr std::string_view kGradeScale = "? E D C B A S SS";

/// The grades a grade combo offers, highest first: full width except "SS".
inline constexpr std::array<std::string_view, 8> kGradeItems = {"SS", "Ｓ", "Ａ", "Ｂ",
                                                                "Ｃ", "Ｄ", "Ｅ", "？"};

/// The combo items lowest first, as one text: a panel counts a grade by its place in it.
inline constexpr std::string_view kPanelGradeScale = "？ＥＤＣＢＡＳSS";

/// The grade number a panel counts for a combo text: ten times its character place in
/// kPanelGradeScale ("？" 10, "Ｅ" 20 ... "SS" 80, ten above the table's numbers); 0 for a text
/// not found in it.
int PanelGradeNumber(std::string_view comboText);

/// The grade numbers the four values of a horse are built from.
struct ValueGrades {
  double speed = 0;
  double stamina = 0;
  double power = 0;
  double burst = 0;
  double turf = 0;
  double dirt = 0;
};

/// SP, ST, 芝 and ダ of a horse, not yet rounded: by the stallion rule SP and ST are the speed and
/// stamina grades weighed by the distance index (CodeIndex over kDistanceCodes), by the mare rule
/// the plain grades; 芝 and ダ follow from them with the burst and turf, the power and dirt grades.
std::array<double, 4> HorseValues(const ValueGrades& grades, bool stallionRule,
                                  double distanceIndex);

/// The grade number of a table cell: "?" 0, "E" 10 ... "SS" 70, anything else -5.
int GradeNumber(std::string_view cell);

/// The index of a cell in a code table of 4-byte entries (kGrowthCodes, kDistanceCodes):
/// 1.. for a listed code, 0.75 for an empty or unknown one.
double CodeIndex(std::string_view cell, std::string_view codeTable);

/// The SP weight of a distance index: the digit of kSpWeights at the index rounded to the nearest
/// whole number (halves up; 0.75, an empty or unknown distance, takes the weight of 短); 0 for an
/// index outside the table.
int SpWeight(double distanceIndex);

/// The ST weight of a distance index, from kStWeights in the same way as SpWeight.
int StWeight(double distanceIndex);

/// Fills columns 45..48 of a stallion row (row 0 included) from its grades and distance.
void ComputeStallionValues(Store& store, int row);

/// Fills columns 45..48 of a mare row (row 0 included) from its grades.
void ComputeMareValues(Store& store, int row);

}  // namespace stablora
