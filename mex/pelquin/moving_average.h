// Centred moving averages of every column of an M x C matrix (column-major), with zeros
// beyond the ends of a column. A window of n samples reaches h = (n - 1) / 2 back, so an
// even n reaches one sample further ahead than back.
#pragma once

#include <cstdint>

namespace pelquin {

// Y_k = (X_{k-h} + ... + X_{k-h+n-1}) / n, always divided by n, also near the ends.
// Only the samples inside the column are added (in window order): the zeros beyond add
// nothing, and a window far longer than the column costs no more than the column.
void moving_average(const double* X, std::int64_t M, std::int64_t C, std::int64_t n,
                    double* Y);

// The sum of the n weights, in order: the divisor of the weighted average.
double weight_sum(const double* w, std::int64_t n);

// Y_k = (w_0 X_{k-h} + ... + w_{n-1} X_{k-h+n-1}) / weight_sum(w, n).
void weighted_moving_average(const double* X, std::int64_t M, std::int64_t C, const double* w,
                             std::int64_t n, double* Y);

}  // namespace pelquin
