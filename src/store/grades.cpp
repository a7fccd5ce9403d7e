#include "store/grades.h"

#include <string>

#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {
namespace {

constexpr std::string_view kGradeScale = "? E D C B A S SS";

/// The digit of a weight table at the distance index rounded to the nearest integer (halves up,
/// as everywhere in the program); 0 outside the table.
int WeightAt(std::string_view weights, double distanceIndex) {
  double position = RoundTo(distanceIndex, 0);
  if (position < 1 || position > static_cast<double>(weights.size())) {
    return 0;
  }
  return weights[static_cast<std::size_t>(position) - 1] - '0';
}

std::string RoundedText(double value) {
  return NumberText(RoundTo(value, 0));
}

/// Columns 45..48 from the speed and stamina values and the grade numbers they are built with.
void WriteValues(HorseRow& row, double sp, double st, int power, int burst, int turf, int dirt) {
  row[col::SpValue] = RoundedText(sp);
  row[col::StValue] = RoundedText(st);
  row[col::TurfValue] = RoundedText((sp / 2 + st / 2 + burst + turf) / 3);
  row[col::DirtValue] = RoundedText((sp / 2 + st / 2 + power + dirt) / 3);
}

}  // namespace

int GradeNumber(std::string_view cell) {
  std::string key = LeftChars(std::string(cell) + "  ", 2);
  std::size_t at = kGradeScale.find(key);
  int position = at == std::string_view::npos ? 0 : static_cast<int>(at) + 1;
  return 10 * (position - 1) / 2;
}

double CodeIndex(std::string_view cell, std::string_view codeTable) {
  std::string key = LeftBytes(std::string(cell) + "    ", 4);
  int at = FindBytes(codeTable, key, 1);
  return (at - 1) / 4.0 + 1;
}

int SpWeight(double distanceIndex) {
  return WeightAt(kSpWeights, distanceIndex);
}

int StWeight(double distanceIndex) {
  return WeightAt(kStWeights, distanceIndex);
}

void ComputeStallionValues(Store& store, int row) {
  if (row < 0 || row >= static_cast<int>(store.StallionTable.size())) {
    return;
  }
  HorseRow& r = store.StallionTable[row];
  double distance = CodeIndex(r[col::Distance], kDistanceCodes);
  double sp = 2.0 * GradeNumber(r[col::GradeSpeed]) * (SpWeight(distance) / 8.0);
  double st = 2.0 * GradeNumber(r[col::GradeStamina]) * (StWeight(distance) / 8.0);
  WriteValues(r, sp, st, GradeNumber(r[col::GradePower]), GradeNumber(r[col::GradeBurst]),
              GradeNumber(r[col::GradeTurf]), GradeNumber(r[col::GradeDirt]));
}

void ComputeMareValues(Store& store, int row) {
  if (row < 0 || row >= static_cast<int>(store.MareTable.size())) {
    return;
  }
  HorseRow& r = store.MareTable[row];
  WriteValues(r, GradeNumber(r[col::GradeSpeed]), GradeNumber(r[col::GradeStamina]),
              GradeNumber(r[col::GradePower]), GradeNumber(r[col::GradeBurst]),
              GradeNumber(r[col::GradeTurf]), GradeNumber(r[col::GradeDirt]));
}

}  // namespace stablora
