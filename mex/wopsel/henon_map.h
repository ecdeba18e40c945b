// The Henon map in its delayed one-variable form, x_n = a x_{n-1}^2 + 1 + b x_{n-2}, with
// its values held within a limit.
#pragma once

#include <cstdint>
#include <functional>

namespace wopsel {

inline constexpr double limit = 1000000;

// Writes row n = 1 .. N of the N x 2 matrix out (column-major): (x_n, x_{n-1}), from
// p = (a, b, x0, y0) with x_0 = x0 and x_{-1} = y0. A value beyond +-limit is replaced by
// +limit, whatever its sign, and limited() is called once for each such step.
void henon_series(const double* p, std::int64_t N, double* out,
                  const std::function<void()>& limited);

}  // namespace wopsel
