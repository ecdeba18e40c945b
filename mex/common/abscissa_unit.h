// The unit in which the splines compute: the abscissae scaled by a power of two so that
// the largest of them lies in [1, 2). Interval lengths are squared and cubed on the way
// to the coefficients; on a grid of spacing 1e155 or 1e-170 those powers leave the
// doubles although no difference does. Scaling by a power of two changes no digit, so
// on every grid where nothing overflows or underflows the values stay what they were.
#pragma once

#include <algorithm>
#include <climits>
#include <cmath>

namespace mexframe {

class abscissa_unit {
 public:
  // For ascending abscissae from first to last; infinite ends leave them as they are.
  abscissa_unit(double first, double last) {
    const double largest = std::max(std::fabs(first), std::fabs(last));
    if (std::isfinite(largest) && largest > 0.0) exponent_ = std::ilogb(largest);
  }
  // An abscissa, or a query point, in this unit; ldexp, since 2^-exponent itself may lie
  // beyond the doubles (subnormal abscissae).
  double scaled(double x) const { return std::ldexp(x, -exponent_); }
  // A slope dy/dx in this unit.
  double slope(double dydx) const { return std::ldexp(dydx, exponent_); }

 private:
  int exponent_ = 0;
};

}  // namespace mexframe
