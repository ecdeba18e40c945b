// The unit in which the splines compute: the abscissae scaled by a power of two so that
// the largest of them lies in [1, 2). Interval lengths are squared and cubed on the way
// to the coefficients; on a grid of spacing 1e155 or 1e-170 those powers leave the
// doubles although no difference does. Scaling by a power of two changes no digit, so
// on every grid where nothing overflows or underflows the values stay what they were.
#pragma once

#include <algorithm>
#include <cmath>

namespace mexframe {

class abscissa_unit {
 public:
  // For ascending abscissae from first to last; infinite ends leave them as they are.
  abscissa_unit(double first, double last) {
    const double largest = std::max(std::fabs(first), std::fabs(last));
    if (!std::isfinite(largest) || largest == 0.0) return;
    exponent_ = std::ilogb(largest);
    // 2^-exponent, in one factor where that is a double (down to 2^-1023, a subnormal
    // power of two, which still scales exactly), else in two factors above 1, which
    // round nothing on the way either: subnormal abscissae, scaled up by up to 2^1074.
    if (exponent_ >= -1022) {
      factor_ = std::ldexp(1.0, -exponent_);
    } else {
      factor_ = std::ldexp(1.0, 537);
      second_factor_ = std::ldexp(1.0, -exponent_ - 537);
    }
  }
  // An abscissa, or a query point, in this unit: a product by a power of two, as exact
  // as ldexp and cheaper for every query.
  double scaled(double x) const { return x * factor_ * second_factor_; }
  // A slope dy/dx in this unit.
  double slope(double dydx) const { return std::ldexp(dydx, exponent_); }

 private:
  int exponent_ = 0;
  double factor_ = 1.0;
  double second_factor_ = 1.0;
};

}  // namespace mexframe
