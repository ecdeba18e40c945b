#include "henon_map.h"

#include <cmath>

namespace wopsel {

void henon_series(const double* p, std::int64_t N, double* out,
                  const std::function<void()>& limited) {
  const double a = p[0], b = p[1];
  double* previous = out + N;  // the second column
  double x = p[2];  // the current value
  double y = p[3];  // the value before it
  for (std::int64_t n = 0; n < N; ++n) {
    double v = a * x * x + 1 + b * y;
    if (std::fabs(v) > limit) {
      limited();
      // Positive also for a value far below -limit: series generated with this module
      // have always been cut that way.
      v = limit;
    }
    out[n] = v;
    previous[n] = x;
    y = x;
    x = v;
  }
}

}  // namespace wopsel
