#pragma once

#include "store/store.h"

#include <string_view>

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

/// The SP and ST weights of a distance index (the digit at the rounded index; 0.75 rounds to 1).
int SpWeight(double distanceIndex);
int StWeight(double distanceIndex);

/// Fills columns 45..48 of a stallion row (row 0 included) from its grades and distance.
void ComputeStallionValues(Store& store, int row);

/// Fills columns 45..48 of a mare row (row 0 included) from its grades.
void ComputeMareValues(Store& store, int row);

} // namespace stablora
