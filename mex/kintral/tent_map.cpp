/*
 * Computes tent-map samples by iterating from x0, each value bent by g and scaled by s.
 */
#include "tent_map.h"

#include <cmath>

namespace kintral {

double g(double a, double h, double e) {
  return (std::pow(2 * h + a, e) - std::pow(2 * h, e)) /
         (std::pow(2 * h + 1, e) - std::pow(2 * h, e));
}

void tent_series(const double* p, std::int64_t N, double* x) {
  const double h = p[0], e = p[1], s = p[2];
  double value = p[3];
  for (std::int64_t n = 0; n < N; ++n) {
    // With e = 1, g is the identity, so x = 0.25 gives s(1 - 0.5) = 0.5s.
    value = s * (1 - g(std::fabs(2 * value - 1), h, e));
    x[n] = value;
  }
}

}  // namespace kintral
