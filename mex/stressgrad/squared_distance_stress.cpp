#include "squared_distance_stress.h"

namespace stressgrad {

std::optional<std::int64_t> point_column(double p, std::int64_t N) {
  // Compared before the conversion: a NaN or a number beyond N has no column.
  if (!(p >= 1 && p < static_cast<double>(N) + 1)) return std::nullopt;
  return static_cast<std::int64_t>(p) - 1;
}

bool points_in_range(const Pairs& pairs, std::int64_t N) {
  for (std::int64_t k = 0; k < pairs.K; ++k)
    if (!point_column(pairs.I[k], N) || !point_column(pairs.J[k], N)) return false;
  return true;
}

double stress_gradient(const double* X, std::int64_t d, std::int64_t N, const Pairs& pairs,
                       double* G, double* accumulator) {
  // Consecutive pairs of one first point form a run; within a run the residuals and the
  // weighted partners are summed, and the run's share s x_i - sum r_k x_j goes to the
  // point's column when the run ends. A point may head several runs: its shares add up.
  double E = 0;
  double s = 0;
  std::int64_t head = -1;  // the first point of the run, none before the first pair
  auto flush = [&] {
    if (head < 0) return;
    const double* x = X + head * d;
    double* column = G + head * d;
    for (std::int64_t l = 0; l < d; ++l) {
      column[l] += s * x[l] - accumulator[l];
      accumulator[l] = 0;
    }
  };
  for (std::int64_t k = 0; k < pairs.K; ++k) {
    const std::int64_t i = *point_column(pairs.I[k], N);
    const std::int64_t j = *point_column(pairs.J[k], N);
    if (i != head) {
      flush();
      head = i;
      s = 0;
    }
    const double* xi = X + i * d;
    const double* xj = X + j * d;
    double r = 0;
    for (std::int64_t l = 0; l < d; ++l) {
      const double difference = xi[l] - xj[l];
      r += difference * difference;
    }
    r -= pairs.Dt[k];
    for (std::int64_t l = 0; l < d; ++l) accumulator[l] += r * xj[l];
    s += r;
    E += r * r;
  }
  flush();
  return E;
}

}  // namespace stressgrad
