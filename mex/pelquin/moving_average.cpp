#include "moving_average.h"

#include <algorithm>

namespace pelquin {

void moving_average(const double* X, std::int64_t M, std::int64_t C, std::int64_t n,
                    double* Y) {
  const std::int64_t back = (n - 1) / 2;
  const std::int64_t ahead = n - 1 - back;
  const double divisor = static_cast<double>(n);
  for (std::int64_t c = 0; c < C; ++c) {
    const double* x = X + c * M;
    double* y = Y + c * M;
    for (std::int64_t k = 0; k < M; ++k) {
      const std::int64_t first = k < back ? 0 : k - back;
      const std::int64_t last = std::min(M - 1, k + ahead);
      double sum = 0.0;
      for (std::int64_t j = first; j <= last; ++j) sum += x[j];
      y[k] = sum / divisor;
    }
  }
}

double weight_sum(const double* w, std::int64_t n) {
  double sum = 0.0;
  for (std::int64_t m = 0; m < n; ++m) sum += w[m];
  return sum;
}

void weighted_moving_average(const double* X, std::int64_t M, std::int64_t C, const double* w,
                             std::int64_t n, double* Y) {
  const std::int64_t back = (n - 1) / 2;
  const double divisor = weight_sum(w, n);
  for (std::int64_t c = 0; c < C; ++c) {
    const double* x = X + c * M;
    double* y = Y + c * M;
    for (std::int64_t k = 0; k < M; ++k) {
      // Every weight takes part, the ones beyond the ends with a zero sample: an infinite
      // weight there still makes the average NaN.
      double sum = 0.0;
      for (std::int64_t m = 0; m < n; ++m) {
        const std::int64_t j = k + m - back;
        sum += w[m] * (j >= 0 && j < M ? x[j] : 0.0);
      }
      y[k] = sum / divisor;
    }
  }
}

}  // namespace pelquin
