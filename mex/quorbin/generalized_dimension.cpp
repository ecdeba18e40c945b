#include "generalized_dimension.h"

#include <algorithm>
#include <limits>

namespace quorbin {

double log_gamma(double x) {
  const double ser = 1.000000000190015 + 76.18009172947146 / (x + 1) -
                     86.50532032941678 / (x + 2) + 24.01409824083091 / (x + 3) -
                     1.231739572450155 / (x + 4) + 0.001208650973866179 / (x + 5) -
                     5.395239384953e-6 / (x + 6);
  return std::log(2.5066282746310007 * ser / x) - ((x + 5.5) - (x + 0.5) * std::log(x + 5.5));
}

namespace {

double halving_precision() {
  double u = 0.25;
  while (1.0 + u != 1.0) u /= 2.0;
  return std::sqrt(2.0 * u);
}

const double precision = halving_precision();

// The misfit of a scaled template to the means, summed over rows kmin .. kmax; a robust
// measure that grows only logarithmically with large deviations. t and m are indexed by
// row - 1.
double misfit(double scale, const double* t, const double* m, int kmin, int kmax) {
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    const double r = scale * t[k - 1] - m[k - 1];
    sum += std::log(1.0 + r * r / 2.0);
  }
  return sum;
}

// Builds the template of the trial dimension in t (rows kmin .. kmax), scales it to fit
// m best and returns the misfit that is left.
double dimension_misfit(double dimension, double gamma, double* t, const double* m, int kmin,
                        int kmax) {
  if (gamma != 0.0) {
    // The ratio of the k-th neighbour's mean to the kmin-th for a uniform density in this
    // many dimensions: (Gamma(k + gamma/dimension) / Gamma(k)) ^ (1/gamma), relative.
    t[kmin - 1] = 1.0;
    double product = 1.0;
    for (int i = kmin; i <= kmax - 1; ++i) {
      product = product * (i + gamma / dimension) / i;
      t[i] = std::pow(product, 1.0 / gamma);
    }
  } else {
    // The geometric mean follows exp(psi(k) / dimension); psi as a central difference of
    // ln Gamma.
    for (int i = kmin; i <= kmax; ++i)
      t[i - 1] = std::exp(((log_gamma(i + 0.001) - log_gamma(i - 0.001)) / 0.002) / dimension);
  }
  const double scale =
      minimise([&](double alpha) { return misfit(alpha, t, m, kmin, kmax); }, 0.0, 1000000.0, 1e-5);
  for (int k = kmin; k <= kmax; ++k) t[k - 1] = scale * t[k - 1];
  return misfit(1.0, t, m, kmin, kmax);
}

}  // namespace

double relative_precision() { return precision; }

void generalized_means(const double* dists, long n, long K, const double* gammas, long G,
                       double* M) {
  for (long g = 0; g < G; ++g) {
    const double gamma = gammas[g];
    for (long k = 0; k < K; ++k) {
      const double* column = dists + k * n;
      double s = 0.0;
      for (long j = 0; j < n; ++j) s += gamma != 0.0 ? std::pow(column[j], gamma) : std::log(column[j]);
      M[k + g * K] = gamma != 0.0 ? std::pow(s / n, 1.0 / gamma) : std::exp(s / n);
    }
  }
}

Status fit_dimensions(const double* M, long K, const double* gammas, long G, int kmin_low,
                      int kmin_high, int kmax, double* D, double* F) {
  for (int kmin = kmin_low; kmin <= kmin_high; ++kmin) {
    for (long g = 0; g < G; ++g) {
      const double gamma = gammas[g];
      const double A = -gamma / kmin;
      const double lower = A <= 0.05 ? 0.05 : A;
      // Written so that a NaN gamma, which the module refuses before, fails here too: its
      // bracket would never shrink.
      if (!(A < 128.0)) return Status::kmin_too_small;
      double* t = F + g * K;
      const double* m = M + g * K;
      // A mean that is no finite number (NaN distances, no reference points) leaves
      // nothing to fit: every trial dimension would fit equally badly.
      if (!std::all_of(m + kmin - 1, m + kmax, [](double v) { return std::isfinite(v); })) {
        std::fill(t + kmin - 1, t + kmax, std::numeric_limits<double>::quiet_NaN());
        D[g + (kmin - kmin_low) * G] = std::numeric_limits<double>::quiet_NaN();
        continue;
      }
      D[g + (kmin - kmin_low) * G] = minimise(
          [&](double dimension) { return dimension_misfit(dimension, gamma, t, m, kmin, kmax); },
          lower, 128.0, 1e-4);
    }
  }
  return Status::ok;
}

}  // namespace quorbin
