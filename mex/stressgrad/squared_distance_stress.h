// How well the points of a configuration reproduce target squared distances between listed
// pairs of them: the stress E, the sum of the squared residuals r_k = |x_i - x_j|^2 - Dt_k,
// and per point i the residual-weighted sum of its difference vectors to its partners,
// G(:, i) = sum of r_k (x_i - x_j) over the pairs k whose first point is i.
#pragma once

#include <cstdint>
#include <optional>

namespace stressgrad {

// The pairs k = 0 .. K-1: point numbers I[k] and J[k] counted from 1 (their fractions cut
// off) and the target squared distance Dt[k].
struct Pairs {
  const double* I;
  const double* J;
  const double* Dt;
  std::int64_t K;
};

// The column of point number p among N points, or nullopt when p is no point number.
std::optional<std::int64_t> point_column(double p, std::int64_t N);

// Every point number of the pairs names one of N points.
bool points_in_range(const Pairs& pairs, std::int64_t N);

// Adds G of the d x N points X (column-major, point numbers in range) to the d x N matrix
// G and returns E. accumulator is scratch for d doubles, zero on entry.
double stress_gradient(const double* X, std::int64_t d, std::int64_t N, const Pairs& pairs,
                       double* G, double* accumulator);

}  // namespace stressgrad
