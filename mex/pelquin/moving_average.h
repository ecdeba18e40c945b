// Centred moving averages of every column of an M x C matrix (column-major), with zeros
// beyond the ends of a column. A window of n samples reaches h = (n - 1) / 2 back, so an
// even n reaches one sample further ahead than back.
#pragma once

#include <cstdint>

namespace pelquin {

// Y_k = (X_{k-h} + ... + X_{k-h+n-1}) / n, always divided by n, also near the ends.
// Only the samples inside the column are added: the zeros beyond add nothing. Beyond 16
// samples the sum slides along the column, one sample in and one out per step, so a
// column costs time linear in its length whatever n. It keeps the rounding error of every
// addition, so it stays within a few units in the last place of the exact window sum, and
// well within 1e-12 relative of the sum added afresh for every window unless that one
// loses digits to cancellation. Where that sum would overflow, neither does.
void moving_average(const double* X, std::int64_t M, std::int64_t C, std::int64_t n,
                    double* Y);

// The weights are used divided by a power of two, 2^weight_exponent, that puts the
// largest of them in [1, 2): subnormal weights keep their digits in the products, and
// huge ones their sum. A power of two changes no ratio of weights, so the averages are
// those of the weights scaled to 1. 0 for weights that are all 0 or not all finite.
int weight_exponent(const double* w, std::int64_t n);

// The weights divided by 2^exponent, into scaled.
void scale_weights(const double* w, std::int64_t n, int exponent, double* scaled);

// The sum of the n weights divided by 2^exponent, in order: the divisor of the weighted
// average.
double weight_sum(const double* w, std::int64_t n, int exponent);

// Y_k = (w_0 X_{k-h} + ... + w_{n-1} X_{k-h+n-1}) / weight_sum(w, n, 0), for weights
// already scaled (the largest in [1, 2)). The samples get a power of two of their own
// where the weighted sum could leave the doubles, as for the plain average.
void weighted_moving_average(const double* X, std::int64_t M, std::int64_t C, const double* w,
                             std::int64_t n, double* Y);

}  // namespace pelquin
