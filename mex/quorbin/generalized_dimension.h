// Generalized dimensions from nearest-neighbour distances: for every exponent gamma the
// generalized mean of the distances to the k-th neighbour, and for every lower neighbour
// order the dimension whose scaled template of these means fits best.
#pragma once

#include <cmath>

namespace quorbin {

// ln Gamma(x) for x > 0 in the six-term Lanczos form, good to about 2e-10.
double log_gamma(double x);

// sqrt(2u), u the first of 1/4, 1/8, 1/16, ... that leaves 1 + u equal to 1; in doubles
// 2^-26. Worked out once, when the module is loaded.
double relative_precision();

// The minimum of f over [a, b] by golden sections and parabolic steps, to within about
// tol. Every evaluation of f is at a point inside [a, b]; there is no limit on their
// number, the bracket shrinks until it is small enough.
template <class F>
double minimise(F&& f, double a, double b, double tol) {
  const double c = (3.0 - std::sqrt(5.0)) / 2.0;
  const double eps = relative_precision();
  double x = a + c * (b - a);
  double w = x, v = x;
  double fx = f(x);
  double fw = fx, fv = fx;
  for (;;) {
    const double xm = (a + b) / 2.0;
    const double tol1 = eps * std::fabs(x) + tol / 3.0;
    if (2.0 * std::fabs(x - xm) + (b - a) <= 4.0 * tol1) return x;
    double d = c * ((x < xm ? b : a) - x);
    // A parabola through the last three best points stands in for the golden step when
    // its step is the shorter one and lands well inside the bracket.
    if (std::fabs(x - w) >= tol1) {
      const double r = (x - w) * (fx - fv);
      double q = (x - v) * (fx - fw);
      double p = (x - v) * q - (x - w) * r;
      q = 2.0 * (q - r);
      if (q > 0.0)
        p = -p;
      else
        q = -q;
      if (std::fabs(p) < std::fabs(q * d) && p > q * (a - x + 2.0 * tol1) &&
          p < q * (b - x - 2.0 * tol1))
        d = p / q;
    }
    if (std::fabs(d) < tol1) d = d > 0.0 ? tol1 : -tol1;
    const double u = x + d;
    const double fu = f(u);
    if (fu <= fx) {
      if (u >= x)
        a = x;
      else
        b = x;
      v = w, fv = fw;
      w = x, fw = fx;
      x = u, fx = fu;
    } else {
      if (u < x)
        a = u;
      else
        b = u;
      if (fu <= fw || w == x) {
        v = w, fv = fw;
        w = u, fw = fu;
      } else if (fu <= fv || v == x || v == w) {
        v = u, fv = fu;
      }
    }
  }
}

// The generalized mean of the n distances d: the mean of d^gamma to the power 1/gamma, for
// gamma 0 the geometric mean; computed in logarithms relative to the distance with the
// largest power, so that it keeps its digits for any finite gamma. NaN without distances,
// with a NaN or negative one, or with a power that is infinite (a distance of 0 at gamma
// 0 or below); infinite with an infinite power (an infinite distance at gamma 0 or above).
double generalized_mean(const double* d, long n, double gamma);

// M(k, g) = the generalized mean of column k of dists (n x K) for gammas[g]. M is K x G,
// column-major.
void generalized_means(const double* dists, long n, long K, const double* gammas, long G,
                       double* M);

enum class Status { ok, kmin_too_small };

// For kmin = kmin_low .. kmin_high (1 <= kmin_low <= kmin_high < kmax <= K) and every
// gamma (all finite), the dimension D(g, kmin - kmin_low) (D is G x (kmin_high - kmin_low
// + 1)) whose template, best scaled, fits rows kmin .. kmax of column g of M: the global
// minimum of the misfit over the dimension's range, to 1e-4. NaN, and NaN in those rows
// of F, when one of those means is not finite or all of them are 0. Column g of F (K x G)
// holds the scaled template of the dimension found; a row keeps that of the last fit that
// covered it, rows outside kmin_low .. kmax are not written. kmin_too_small when
// -gamma / kmin reaches 128 (or gamma is NaN), with D and F filled up to that fit.
// work holds fit_work_size(kmax) doubles of scratch.
Status fit_dimensions(const double* M, long K, const double* gammas, long G, int kmin_low,
                      int kmin_high, int kmax, double* D, double* F, double* work);

// The doubles of scratch that fit_dimensions needs.
long fit_work_size(int kmax);

}  // namespace quorbin
