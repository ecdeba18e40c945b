// Adaptive level control of every column of an M x C matrix (column-major): a cascade of
// stages, each dividing the signal by its own level, bending values beyond the level
// smoothly towards +-L times it, and letting the level follow the magnitude of its output
// with its time constant, never below the quietness threshold q.
#pragma once

#include <cstdint>

namespace corvath {

// The larger of two values, the first when they are equal (or not comparable).
inline double max(double a, double b) { return a < b ? b : a; }

// tau holds the n time constants (all > 0), d = L - 1 >= 0 and q > 0; levels is scratch
// for n values, set afresh for every column.
void adaptive_level(const double* X, std::int64_t M, std::int64_t C, const double* tau,
                    std::int64_t n, double d, double q, double* levels, double* Y);

}  // namespace corvath
