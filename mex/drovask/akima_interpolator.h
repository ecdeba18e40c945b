// Akima spline interpolation through data points with strictly ascending abscissae: the
// slope at each point is a mean of the neighbouring secant slopes weighted by how much
// the slopes on the far side change, so a step in the data does not swing the curve on
// either side. Two points are added beyond each end, continuing the secant slopes
// linearly.
#pragma once

#include "abscissa_unit.h"

#include <memory>

// Ptr is the pointer type through which the data are read (double const*).
template <class Ptr>
class akima_interpolator {
 public:
  akima_interpolator(long n, Ptr x, Ptr y);

  // The interpolant at t; beyond the data the first or the last piece goes on.
  double eval(double t) const;

  long n;
  mexframe::abscissa_unit unit{0.0, 0.0};  // of x and of the coefficients
  // Points -2 .. n + 1, point j at j + 2: the data and two added points at each end; x
  // in unit.
  std::unique_ptr<double[]> x, y;
  // On interval i: S(t) = y_i + (t - x_i) (b_i + (t - x_i) (c_i + (t - x_i) d_i)).
  std::unique_ptr<double[]> b, c, d;  // n each; c and d of the last point are 0
  int status;  // 0 ready, 1 fewer than three points, 2 abscissae not strictly ascending
};

extern template class akima_interpolator<double const*>;
