#pragma once

#include <string_view>

#include "store/store.h"

namespace stablora {

inline constexpr const char* kGrowthCodes = "超早早熟稍早普早普通稍晩晩成超晩不明";
inline constexpr const char* kDistanceCodes = "短  短中中  中長長  不明";
inline constexpr const char* kSpWeights = "654320";
inline constexpr const char* kStWeights = "234560";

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
