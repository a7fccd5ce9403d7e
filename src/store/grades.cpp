// Placeholder: replaced by the real implementation.
#include "store/grades.h"

namespace stablora {

int GradeNumber(std::string_view) { return 0; }
double CodeIndex(std::string_view, std::string_view) { return 0.75; }
int SpWeight(double) { return 0; }
int StWeight(double) { return 0; }
void ComputeStallionValues(Store&, int) {}
void ComputeMareValues(Store&, int) {}

}  // namespace stablora
