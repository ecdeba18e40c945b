// Cubic spline interpolation through data points with strictly ascending abscissae. At
// each end either the first derivative is given (clamped) or the spline's third
// derivative matches that of the cubic through the four end points, so that any cubic is
// reproduced exactly, inside the data and beyond it.
#pragma once

#include "abscissa_unit.h"

#include <memory>

// Ptr is the pointer type through which the data are read (double const*).
template <class Ptr>
class cubic_spline {
 public:
  // An end whose type is 1 is clamped to the given derivative.
  cubic_spline(long n, int left_type, int right_type, Ptr x, Ptr y, double left_derivative,
               double right_derivative);

  // The spline at t; below the first point the first piece goes on, at and above the last
  // point the cubic that continues the last piece.
  double eval(double t) const;

  long n;
  mexframe::abscissa_unit unit{0.0, 0.0};  // of x and of the coefficients
  std::unique_ptr<double[]> x, y;  // n each, copies of the data, x in unit
  // On interval i: S(t) = y_i + (t - x_i) (b_i + (t - x_i) (c_i + (t - x_i) d_i)).
  std::unique_ptr<double[]> b, c, d;  // n each
  int status;  // 0 ready, 1 fewer than two points, 2 abscissae not strictly ascending
};

extern template class cubic_spline<double const*>;
