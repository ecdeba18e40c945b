/*
 * Runs each column through the n stages in turn, one sample at a time. Each stage divides by its
 * level and bends magnitudes above 1 with tanh. It then moves its level toward the output
 * magnitude (never below q) with weight 1/tau.
 */
#include "adaptive_level.h"

#include <cmath>

namespace corvath {

void adaptive_level(const double* X, std::int64_t M, std::int64_t C, const double* tau,
                    std::int64_t n, double d, double q, double* levels, double* Y) {
  for (std::int64_t c = 0; c < C; ++c) {
    // Every column starts its stages from level 1, so columns never affect each other.
    for (std::int64_t i = 0; i < n; ++i) levels[i] = 1.0;
    for (std::int64_t k = 0; k < M; ++k) {
      double f = X[k + c * M];
      for (std::int64_t i = 0; i < n; ++i) {
        const double g = levels[i];
        const double r = f / g;
        const double magnitude = std::fabs(r);
        if (magnitude > 1) {
          // tanh((|r| - 1) / d), in the form whose last bits the outputs have always had.
          const double t = 2.0 / (1.0 + std::exp(-2.0 * (magnitude - 1.0) / d)) - 1.0;
          f = r >= 0 ? 1.0 + d * t : -(1.0 + d * t);
        } else {
          f = r;
        }
        // The stage divided by the old level g; for example tau = 2, g = 1, |f| = 3 gives (3 + 1)
        // / 2 = 2.
        levels[i] = (max(std::fabs(f), q) + (tau[i] - 1.0) * g) / tau[i];
      }
      Y[k + c * M] = f;
    }
  }
}

}  // namespace corvath
