// A generalized baker map: y is stretched from [0, eta) or [eta, 1) back onto [0, 1), and x
// is squeezed by l1 into the lower or by l2 into the upper half.
#pragma once

#include <cstdint>

namespace baker {

// Writes row n = 1 .. N of the N x 2 matrix out (column-major): (x_n, y_n), from
// p = (eta, l1, l2, x0, y0); the start point itself is not part of the series.
void baker_series(const double* p, std::int64_t N, double* out);

}  // namespace baker
