#include "cubic_spline.h"

#include "interval_search.h"

#include <algorithm>

template <class Ptr>
cubic_spline<Ptr>::cubic_spline(long n, int left_type, int right_type, Ptr xs, Ptr ys,
                                double left_derivative, double right_derivative)
    : n(n), status(0) {
  if (n < 2) {
    status = 1;
    return;
  }
  // Every element is written before it is read: no pass over the memory to clear it.
  x = std::make_unique_for_overwrite<double[]>(n);
  y = std::make_unique_for_overwrite<double[]>(n);
  std::copy(xs, xs + n, x.get());
  std::copy(ys, ys + n, y.get());
  // Written so that a NaN abscissa counts as out of order too.
  for (long i = 1; i < n; ++i)
    if (!(x[i - 1] < x[i])) {
      status = 2;
      return;
    }
  unit = mexframe::abscissa_unit(x[0], x[n - 1]);
  for (long i = 0; i < n; ++i) x[i] = unit.scaled(x[i]);
  left_derivative = unit.slope(left_derivative);
  right_derivative = unit.slope(right_derivative);
  b = std::make_unique_for_overwrite<double[]>(n);
  c = std::make_unique_for_overwrite<double[]>(n);
  d = std::make_unique_for_overwrite<double[]>(n);
  auto slope = [&](long i) { return (y[i + 1] - y[i]) / (x[i + 1] - x[i]); };
  if (n == 2) {
    b[0] = b[1] = slope(0);
    c[0] = c[1] = d[0] = d[1] = 0.0;
    return;
  }

  // The tridiagonal system for sigma (a sixth of the second derivative at each point):
  // diagonal b, off-diagonal d (the interval lengths), right-hand side c (differences of
  // the slopes).
  d[0] = x[1] - x[0];
  c[1] = slope(0);
  for (long i = 1; i <= n - 2; ++i) {
    d[i] = x[i + 1] - x[i];
    b[i] = 2.0 * (d[i - 1] + d[i]);
    c[i + 1] = slope(i);
    c[i] = c[i + 1] - c[i];
  }

  // Ends: sigma's differences match the third divided differences of the four end points
  // (zero for three points, so sigma is constant and the spline a parabola).
  b[0] = -d[0];
  b[n - 1] = -d[n - 2];
  c[0] = 0.0;
  c[n - 1] = 0.0;
  if (n > 3) {
    c[0] = c[2] / (x[3] - x[1]) - c[1] / (x[2] - x[0]);
    c[n - 1] = c[n - 2] / (x[n - 1] - x[n - 3]) - c[n - 3] / (x[n - 2] - x[n - 4]);
    c[0] = c[0] * (d[0] * d[0]) / (x[3] - x[0]);
    c[n - 1] = -c[n - 1] * (d[n - 2] * d[n - 2]) / (x[n - 1] - x[n - 4]);
  }
  if (left_type == 1) {
    b[0] = 2.0 * d[0];
    c[0] = slope(0) - left_derivative;
  }
  if (right_type == 1) {
    b[n - 1] = 2.0 * d[n - 2];
    c[n - 1] = right_derivative - slope(n - 2);
  }

  for (long i = 1; i <= n - 1; ++i) {
    const double t = d[i - 1] / b[i - 1];
    b[i] = b[i] - t * d[i - 1];
    c[i] = c[i] - t * c[i - 1];
  }
  c[n - 1] = c[n - 1] / b[n - 1];
  for (long i = n - 2; i >= 0; --i) c[i] = (c[i] - d[i] * c[i + 1]) / b[i];

  // The polynomial coefficients; d still holds the interval lengths until each is
  // replaced.
  b[n - 1] = slope(n - 2) + d[n - 2] * (c[n - 2] + 2.0 * c[n - 1]);
  for (long i = 0; i <= n - 2; ++i) {
    b[i] = (y[i + 1] - y[i]) / d[i] - d[i] * (c[i + 1] + 2.0 * c[i]);
    d[i] = (c[i + 1] - c[i]) / d[i];
    c[i] = 3.0 * c[i];
  }
  c[n - 1] = 3.0 * c[n - 1];
  d[n - 1] = d[n - 2];
}

template <class Ptr>
double cubic_spline<Ptr>::eval(double t) const {
  // Shared by every spline of the module, so that ascending queries need no search.
  static long last = 0;
  t = unit.scaled(t);
  const long i = mexframe::find_interval(x.get(), n, n, last, t);
  const double dt = t - x[i];
  return y[i] + dt * (b[i] + dt * (c[i] + dt * d[i]));
}

template class cubic_spline<double const*>;
