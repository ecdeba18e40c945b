#include "generalized_dimension.h"

#include <algorithm>
#include <limits>
#include <numbers>

namespace quorbin {

double log_gamma(double x) {
  const double ser = 1.000000000190015 + 76.18009172947146 / (x + 1) -
                     86.50532032941678 / (x + 2) + 24.01409824083091 / (x + 3) -
                     1.231739572450155 / (x + 4) + 0.001208650973866179 / (x + 5) -
                     5.395239384953e-6 / (x + 6);
  return std::log(2.5066282746310007 * ser / x) - ((x + 5.5) - (x + 0.5) * std::log(x + 5.5));
}

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

double halving_precision() {
  double u = 0.25;
  while (1.0 + u != 1.0) u /= 2.0;
  return std::sqrt(2.0 * u);
}

const double precision = halving_precision();

// ln(a / b) for positive finite a and b, also where a / b would leave the doubles: the
// mantissas' ratio and the exponents' difference apart, so that the result is good to a
// few units in its own last place, not in that of ln a.
double log_ratio(double a, double b) {
  int ea = 0, eb = 0;
  const double ma = std::frexp(a, &ea);
  const double mb = std::frexp(b, &eb);
  return std::log(ma / mb) + static_cast<double>(ea - eb) * std::numbers::ln2;
}

// One term of the misfit, ln(1 + r^2 / 2): log1p keeps residuals far below 1, which
// 1 + r^2 / 2 would round away, and beyond 1e150, where r^2 overflows, the term is
// 2 ln|r| - ln 2 to the last bit.
double misfit_term(double r) {
  const double a = std::fabs(r);
  if (a < 1e150) return std::log1p(a * a / 2.0);
  return 2.0 * std::log(a) - std::numbers::ln2;
}

// The misfit of a scaled template to the means, summed over rows kmin .. kmax; a robust
// measure that grows only logarithmically with large deviations. t and m are indexed by
// row - 1.
double misfit(double scale, const double* t, const double* m, int kmin, int kmax) {
  double sum = 0.0;
  for (int k = kmin; k <= kmax; ++k) sum += misfit_term(scale * t[k - 1] - m[k - 1]);
  return sum;
}

constexpr double largest_scale = 1000000.0;

// The scale factor in [0, 1e6] with the least misfit of the template t to the means m.
// Each term is least where the factor is m_k / t_k and grows on either side of it, so
// the best factor lies between the least and the largest of these ratios; the misfit may
// have a local minimum between any two of them, so every ratio, the least-squares factor
// and the midpoints between neighbouring ratios are tried, and the golden-section search
// refines the best of them between its neighbours. Its tolerance is 1e-5, relative below
// 1, so that small distances get as many digits as large ones.
double best_scale(const double* t, const double* m, int kmin, int kmax, double* trial) {
  long count = 0;
  double tm = 0.0, tt = 0.0;
  for (int k = kmin; k <= kmax; ++k) {
    trial[count++] = m[k - 1] / t[k - 1];
    tm += t[k - 1] * m[k - 1];
    tt += t[k - 1] * t[k - 1];
  }
  trial[count++] = tm / tt;
  for (long i = 0; i < count; ++i)
    trial[i] = std::isnan(trial[i]) ? 0.0 : std::clamp(trial[i], 0.0, largest_scale);
  std::sort(trial, trial + count);
  count = std::unique(trial, trial + count) - trial;
  const long ratios = count;
  for (long i = 0; i + 1 < ratios; ++i) trial[count++] = trial[i] / 2.0 + trial[i + 1] / 2.0;
  std::sort(trial, trial + count);
  long best = 0;
  double least = inf;
  for (long i = 0; i < count; ++i) {
    const double s = misfit(trial[i], t, m, kmin, kmax);
    if (s < least) least = s, best = i;
  }
  const double lo = trial[best == 0 ? 0 : best - 1];
  const double hi = trial[std::min(best + 1, count - 1)];
  if (!(lo < hi)) return trial[best];
  const double tol = std::max(1e-5 * std::min(1.0, hi), std::numeric_limits<double>::min());
  const double found =
      minimise([&](double alpha) { return misfit(alpha, t, m, kmin, kmax); }, lo, hi, tol);
  return misfit(found, t, m, kmin, kmax) <= least ? found : trial[best];
}

// Builds the template of the trial dimension in t (rows kmin .. kmax), scales it to fit
// m best and returns the misfit that is left.
double dimension_misfit(double dimension, double gamma, double* t, const double* m, int kmin,
                        int kmax, double* trial) {
  if (gamma != 0.0) {
    // The ratio of the k-th neighbour's mean to the kmin-th for a uniform density in this
    // many dimensions: (Gamma(k + gamma/dimension) / Gamma(k)) ^ (1/gamma), relative, as
    // the product of (i + gamma/dimension) / i to the power 1/gamma. Summed in logarithms:
    // the product itself leaves the doubles for large |gamma|, and its power loses every
    // digit for small |gamma|.
    t[kmin - 1] = 1.0;
    double log_product = 0.0;
    for (int i = kmin; i <= kmax - 1; ++i) {
      log_product += std::log1p(gamma / dimension / i);
      t[i] = std::exp(log_product / gamma);
    }
  } else {
    // The geometric mean follows exp(psi(k) / dimension); psi as a central difference of
    // ln Gamma.
    for (int i = kmin; i <= kmax; ++i)
      t[i - 1] = std::exp(((log_gamma(i + 0.001) - log_gamma(i - 0.001)) / 0.002) / dimension);
  }
  const double scale = best_scale(t, m, kmin, kmax, trial);
  for (int k = kmin; k <= kmax; ++k) t[k - 1] = scale * t[k - 1];
  return misfit(1.0, t, m, kmin, kmax);
}

// Trial dimensions of the scan per unit of 1/dimension: the template depends on the
// dimension through gamma / dimension (or 1 / dimension), so steps even in 1/dimension
// change it evenly, from 128 down to the lower bound.
constexpr double scan_steps_per_unit = 64.0;

// The dimension in [lower, 128] whose best-scaled template fits rows kmin .. kmax of m
// best: a scan even in 1/dimension finds the best trial, and the golden-section search
// refines it between its neighbours. The misfit may have local minima anywhere, so a
// search over the whole range alone can stop far from the best fit. The last evaluation
// is of the dimension returned, so that t holds its template.
double best_dimension(double gamma, double lower, double* t, const double* m, int kmin,
                      int kmax, double* trial) {
  auto E = [&](double dimension) { return dimension_misfit(dimension, gamma, t, m, kmin, kmax, trial); };
  const double s_low = 1.0 / 128.0;
  const double s_high = 1.0 / lower;
  const long steps = std::max(2L, static_cast<long>(std::ceil((s_high - s_low) * scan_steps_per_unit)));
  // Trial k at 1/dimension = s_low + k (s_high - s_low) / steps; k = 0 is 128, the last the
  // lower bound.
  auto at = [&](long k) {
    if (k == 0) return 128.0;
    if (k == steps) return lower;
    return 1.0 / (s_low + (s_high - s_low) * static_cast<double>(k) / static_cast<double>(steps));
  };
  long best = 0;
  double least = inf;
  for (long k = 0; k <= steps; ++k) {
    const double e = E(at(k));
    if (e < least) least = e, best = k;
  }
  if (!(least < inf)) {
    // No trial fits at all (templates beyond the doubles): no dimension.
    std::fill(t + kmin - 1, t + kmax, nan);
    return nan;
  }
  const double refined = minimise(E, at(std::min(best + 1, steps)), at(std::max(best - 1, 0L)), 1e-4);
  if (E(refined) <= least) return refined;  // t holds its template already
  const double found = at(best);
  E(found);
  return found;
}

}  // namespace

double relative_precision() { return precision; }

double generalized_mean(const double* d, long n, double gamma) {
  if (n == 0) return nan;
  // The reference distance: the one with the largest power (for gamma 0 any).
  double ref = gamma < 0.0 ? inf : 0.0;
  bool zero = false, infinite = false;
  for (long j = 0; j < n; ++j) {
    if (std::isnan(d[j]) || d[j] < 0.0) return nan;
    zero = zero || d[j] == 0.0;
    infinite = infinite || d[j] == inf;
    ref = gamma < 0.0 ? std::min(ref, d[j]) : std::max(ref, d[j]);
  }
  // A power (or for gamma 0 a logarithm) that is infinite leaves no finite mean to fit:
  // 0 to a power of 0 or below, infinity to a power of 0 or above.
  if (zero && gamma <= 0.0) return nan;
  if (infinite && gamma >= 0.0) return inf;
  if (ref == 0.0) return 0.0;  // all zero, gamma above 0
  if (ref == inf) return inf;  // all infinite, gamma below 0: every power is 0
  // ln M = ln ref + (1/gamma) ln(mean of (d / ref)^gamma), the ratios' powers at most 1,
  // so that no power leaves the doubles however large |gamma|; the mean is formed as
  // log1p of the mean of expm1, which keeps its digits when the powers are all close to 1
  // (small |gamma|), where the mean of the powers themselves would round to 1 and its
  // 1/gamma-th power to nothing. For gamma 0 the mean of the logarithms.
  double sum = 0.0;
  for (long j = 0; j < n; ++j) {
    const double delta = d[j] == 0.0 ? -inf : d[j] == inf ? inf : log_ratio(d[j], ref);
    sum += gamma != 0.0 ? std::expm1(gamma * delta) : delta;
  }
  const double x = gamma != 0.0 ? std::log1p(sum / static_cast<double>(n)) / gamma
                                : sum / static_cast<double>(n);
  // ref exp(x) in two factors where exp(x) alone would leave the doubles.
  if (std::fabs(x) < 700.0) return ref * std::exp(x);
  return ref * std::exp(x / 2.0) * std::exp(x / 2.0);
}

void generalized_means(const double* dists, long n, long K, const double* gammas, long G,
                       double* M) {
  for (long g = 0; g < G; ++g)
    for (long k = 0; k < K; ++k) M[k + g * K] = generalized_mean(dists + k * n, n, gammas[g]);
}

long fit_work_size(int kmax) { return 3 * static_cast<long>(kmax) + 2; }

Status fit_dimensions(const double* M, long K, const double* gammas, long G, int kmin_low,
                      int kmin_high, int kmax, double* D, double* F, double* work) {
  double* unit_means = work;   // kmax, by row - 1
  double* trial = work + kmax;  // the trial factors of one fit: at most 2 (kmax + 1)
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
      double& estimate = D[g + (kmin - kmin_low) * G];
      // A mean that is no finite number (NaN distances, no reference points, an infinite
      // power) leaves nothing to fit: every trial dimension would fit equally badly. So do
      // means that are all 0, which the factor 0 fits whatever the dimension.
      const double unit = *std::max_element(m + kmin - 1, m + kmax);
      if (!std::all_of(m + kmin - 1, m + kmax, [](double v) { return std::isfinite(v); }) ||
          !(unit > 0.0)) {
        std::fill(t + kmin - 1, t + kmax, nan);
        estimate = nan;
        continue;
      }
      // The misfit weighs deviations against the largest mean, so that the unit of the
      // distances does not decide which deviations count as small.
      for (int k = kmin; k <= kmax; ++k) unit_means[k - 1] = m[k - 1] / unit;
      estimate = best_dimension(gamma, lower, t, unit_means, kmin, kmax, trial);
      for (int k = kmin; k <= kmax; ++k) t[k - 1] *= unit;
    }
  }
  return Status::ok;
}

}  // namespace quorbin
