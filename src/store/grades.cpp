#include "store/grades.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <string>

#include "text/kwxcom00.h"
#include "text/utf8.h"

namespace stablora {
namespace {

/// The digit of a weight table at the distance index rounded to the nearest integer (halves up,
/// as everywhere in the program); 0 outside the table.
int WeightAt(std::string_view weights, double distanceIndex) {
  double position = RoundTo(distanceIndex, 0);
  if (position < 1 || position > static_cast<double>(weights.size())) {
    return 0;
  }
  return weights[static_cast<std::size_t>(position) - 1] - '0';
}

/// Cells of the rounded values met lately, by the rounded value: a table's values come from a
/// short list. Used on the thread that makes cells (Cell).
class RoundedCells {
 public:
  const Cell& Of(double value) {
    const double rounded = RoundTo(value, 0);
    // Values far outside a grade's range (none are) all share the first entry.
    const std::size_t at = std::abs(rounded) < 1e9
                               ? static_cast<std::size_t>(static_cast<std::int64_t>(rounded) & 255)
                               : 0;
    Entry& entry = entries_[at];
    if (!entry.made || !(entry.value == rounded) ||
        std::signbit(entry.value) != std::signbit(rounded)) {
      entry = Entry{rounded, true, Cell(NumberText(rounded))};
    }
    return entry.cell;
  }

 private:
  struct Entry {
    double value = 0;
    bool made = false;
    Cell cell;
  };
  std::array<Entry, 256> entries_{};
};

/// A number worked out from a cell's text, kept for the last texts met in a small table: grade
/// and distance cells hold a handful of texts over a whole table. A cell's text lives as long as
/// the process, so its address names it. Used on the thread that makes cells (Cell).
class NumberOfText {
 public:
  template <typename Compute>
  double Of(const Cell& cell, Compute compute) {
    const std::string* text = &cell.str();
    Entry& entry = entries_[(reinterpret_cast<std::uintptr_t>(text) >> 5) % entries_.size()];
    if (entry.text != text) {
      entry = Entry{text, static_cast<double>(compute(cell.str()))};
    }
    return entry.value;
  }

 private:
  struct Entry {
    const std::string* text = nullptr;
    double value = 0;
  };
  std::array<Entry, 64> entries_{};
};

/// Columns 45..48 from a row's grades by the stallion or the mare rule.
void WriteValues(HorseRow& r, bool stallionRule) {
  static NumberOfText grades;
  static NumberOfText distances;
  auto grade = [](const Cell& cell) {
    return grades.Of(cell, [](const std::string& text) { return GradeNumber(text); });
  };
  ValueGrades g;
  g.speed = grade(r[col::GradeSpeed]);
  g.stamina = grade(r[col::GradeStamina]);
  g.power = grade(r[col::GradePower]);
  g.burst = grade(r[col::GradeBurst]);
  g.turf = grade(r[col::GradeTurf]);
  g.dirt = grade(r[col::GradeDirt]);
  const double distance =
      stallionRule
          ? distances.Of(r[col::Distance],
                         [](const std::string& text) { return CodeIndex(text, kDistanceCodes); })
          : 0;
  const std::array<double, 4> values = HorseValues(g, stallionRule, distance);
  static RoundedCells rounded;
  for (int i = 0; i < 4; ++i) {
    r[col::SpValue + i] = rounded.Of(values[i]);
  }
}

}  // namespace

int PanelGradeNumber(std::string_view comboText) {
  const std::string grade = Trim(comboText);
  std::size_t at = grade.empty() ? 0 : kPanelGradeScale.find(grade);
  if (at == std::string_view::npos) {
    return 0;
  }
  return 10 * static_cast<int>(CharCount(kPanelGradeScale.substr(0, at)) + 1);
}

std::array<double, 4> HorseValues(const ValueGrades& g, bool stallionRule, double distanceIndex) {
  double sp = g.speed;
  double st = g.stamina;
  if (stallionRule) {
    sp = 2.0 * g.speed * (SpWeight(distanceIndex) / 8.0);
    st = 2.0 * g.stamina * (StWeight(distanceIndex) / 8.0);
  }
  return {sp, st, (sp / 2 + st / 2 + g.burst + g.turf) / 3,
          (sp / 2 + st / 2 + g.power + g.dirt) / 3};
}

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
  ++store.Revision;
  if (row < 0 || row >= static_cast<int>(store.StallionTable.size())) {
    return;
  }
  WriteValues(store.StallionTable[row], true);
}

void ComputeMareValues(Store& store, int row) {
  ++store.Revision;
  if (row < 0 || row >= static_cast<int>(store.MareTable.size())) {
    return;
  }
  WriteValues(store.MareTable[row], false);
}

}  // namespace stablora
