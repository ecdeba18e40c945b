#include "akima_interpolator.h"

#include "interval_search.h"

#include <algorithm>
#include <cmath>

namespace {
// Where point -2 of the data is kept.
constexpr long offset = 2;
}  // namespace

template <class Ptr>
akima_interpolator<Ptr>::akima_interpolator(long n, Ptr xs, Ptr ys) : n(n), status(0) {
  // The added points are extrapolated from the first three and the last three.
  if (n < 3) {
    status = 1;
    return;
  }
  // Every element is written before it is read: no pass over the memory to clear it.
  x = std::make_unique_for_overwrite<double[]>(n + 2 * offset);
  y = std::make_unique_for_overwrite<double[]>(n + 2 * offset);
  double* X = x.get() + offset;
  double* Y = y.get() + offset;
  std::copy(xs, xs + n, X);
  std::copy(ys, ys + n, Y);
  // Written so that a NaN abscissa counts as out of order too.
  for (long j = 0; j + 1 < n; ++j)
    if (!(X[j] < X[j + 1])) {
      status = 2;
      return;
    }
  unit = mexframe::abscissa_unit(X[0], X[n - 1]);
  for (long j = 0; j < n; ++j) X[j] = unit.scaled(X[j]);

  X[-1] = X[0] + X[1] - X[2];
  X[-2] = X[-1] + X[0] - X[1];
  X[n] = X[n - 1] + X[n - 2] - X[n - 3];
  X[n + 1] = X[n] + X[n - 1] - X[n - 2];

  // The secant slope m_i of interval i = -2 .. n; the added ordinates continue the
  // slopes linearly: m_-1 = 2 m_0 - m_1, m_-2 = 2 m_-1 - m_0, and so on at the far end.
  auto m = [&](long i) { return (Y[i + 1] - Y[i]) / (X[i + 1] - X[i]); };
  Y[-1] = Y[0] + (X[0] - X[-1]) * (m(1) - 2.0 * m(0));
  Y[-2] = Y[-1] + (X[-1] - X[-2]) * (m(0) - 2.0 * m(-1));
  Y[n] = Y[n - 1] + (X[n] - X[n - 1]) * (2.0 * m(n - 2) - m(n - 3));
  Y[n + 1] = Y[n] + (X[n + 1] - X[n]) * (2.0 * m(n - 1) - m(n - 2));

  b = std::make_unique_for_overwrite<double[]>(n);
  c = std::make_unique_for_overwrite<double[]>(n);
  d = std::make_unique_for_overwrite<double[]>(n);
  c[n - 1] = d[n - 1] = 0.0;
  // One pass: the slope at point j needs m_j-2 .. m_j+1, which move along as a window,
  // and the cubic of interval j - 1 is complete once the slope at j is known.
  double m_2 = m(-2), m_1 = m(-1), m0 = m(0), m1 = m(1);  // m_j-2 .. m_j+1
  for (long j = 0; j < n; ++j) {
    const double w1 = std::fabs(m1 - m0);
    const double w2 = std::fabs(m_1 - m_2);
    if (w1 + w2 > 0.0)
      b[j] = (w1 * m_1 + w2 * m0) / (w1 + w2);
    else
      b[j] = (m_1 + m0) / 2.0;
    if (j > 0) {
      const double h = X[j] - X[j - 1];
      c[j - 1] = (3.0 * m_1 - 2.0 * b[j - 1] - b[j]) / h;
      d[j - 1] = (b[j - 1] + b[j] - 2.0 * m_1) / (h * h);
    }
    m_2 = m_1;
    m_1 = m0;
    m0 = m1;
    if (j + 2 <= n) m1 = m(j + 2);
  }
}

template <class Ptr>
double akima_interpolator<Ptr>::eval(double t) const {
  // Shared by every interpolator of the module, so that ascending queries need no search.
  static long last = 0;
  t = unit.scaled(t);
  const long i = mexframe::find_interval(x.get() + offset, n, n - 1, last, t);
  const double dt = t - x[i + offset];
  return y[i + offset] + dt * (b[i] + dt * (c[i] + dt * d[i]));
}

template class akima_interpolator<double const*>;
