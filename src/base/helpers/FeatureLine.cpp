#include "base/helpers/FeatureLine.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>

namespace featureline {

// Rare enough (a value beyond 1e308 or below 1e-324) to leave to the stream itself.
bool ReadOutOfRangeDecimal(const char* first, const char* last, double& out) {
    std::istringstream is(std::string(first, last));
    is.imbue(std::locale::classic());
    double v = 0.0;
    is >> v;
    if (is.fail()) return false;
    out = v;
    return true;
}

}  // namespace featureline
