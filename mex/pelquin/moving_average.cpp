#include "moving_average.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace pelquin {
namespace {

// The sum of the samples in a window as it slides along a column. Finite samples go into
// a compensated sum, which keeps the low-order bits that each addition loses beside it,
// so that a sample leaves the sum as exactly as it entered it, however large the samples
// that passed through before; infinite and NaN samples are counted instead, so that one
// of them stops counting once it has left the window.
class sliding_sum {
 public:
  void add(double v) {
    if (std::isfinite(v)) [[likely]]
      accumulate(v);
    else
      count(v, 1);
  }
  void remove(double v) {
    if (std::isfinite(v)) [[likely]]
      accumulate(-v);
    else
      count(v, -1);
  }

  // What adding the window's samples gives: NaN with a NaN or with infinities of both
  // signs, an infinity with infinities of one sign.
  double value() const {
    if (nan_ > 0 || (plus_ > 0 && minus_ > 0)) return std::numeric_limits<double>::quiet_NaN();
    if (plus_ > 0) return std::numeric_limits<double>::infinity();
    if (minus_ > 0) return -std::numeric_limits<double>::infinity();
    return sum_ + low_;
  }

 private:
  // The rounding error of sum_ + term, exactly, whichever is the larger (Knuth's two-sum:
  // no comparison, so no branch to mispredict).
  void accumulate(double term) {
    const double t = sum_ + term;
    const double term_part = t - sum_;
    low_ += (sum_ - (t - term_part)) + (term - term_part);
    sum_ = t;
  }
  void count(double v, int direction) {
    if (std::isnan(v))
      nan_ += direction;
    else
      (v > 0 ? plus_ : minus_) += direction;
  }

  double sum_ = 0.0;
  double low_ = 0.0;
  std::int64_t nan_ = 0;
  std::int64_t plus_ = 0;
  std::int64_t minus_ = 0;
};

// The power of two that the samples of a column are scaled by before they are summed:
// 1, unless the sum of held of them may leave the doubles. Scaling by a power of two
// changes no sample but the subnormal ones.
double sum_scale(const double* x, std::int64_t M, std::int64_t held) {
  double largest = 0.0;
  for (std::int64_t j = 0; j < M; ++j)
    if (std::isfinite(x[j])) largest = std::max(largest, std::fabs(x[j]));
  const double terms = static_cast<double>(held) + 1.0;
  if (largest <= std::numeric_limits<double>::max() / terms) return 1.0;
  int exponent = 0;
  std::frexp(terms, &exponent);  // terms < 2^exponent
  return std::ldexp(1.0, -exponent);
}

// x[first] + ... + x[last], each sample times scale, in this order.
double window_sum(const double* x, std::int64_t first, std::int64_t last, double scale) {
  double sum = 0.0;
  for (std::int64_t j = first; j <= last; ++j) sum += x[j] * scale;
  return sum;
}

// Windows this short are added afresh for every sample: that costs no more than sliding
// the sum, and gives every average to the last bit as it always was.
constexpr std::int64_t short_window = 16;

}  // namespace

void moving_average(const double* X, std::int64_t M, std::int64_t C, std::int64_t n,
                    double* Y) {
  const std::int64_t back = (n - 1) / 2;
  const std::int64_t ahead = n - 1 - back;
  for (std::int64_t c = 0; c < C; ++c) {
    const double* x = X + c * M;
    double* y = Y + c * M;
    const double scale = sum_scale(x, M, std::min(n, M));
    const double divisor = static_cast<double>(n) * scale;
    if (n <= short_window) {
      for (std::int64_t k = 0; k < M; ++k)
        y[k] = window_sum(x, k < back ? 0 : k - back, std::min(M - 1, k + ahead), scale) / divisor;
      continue;
    }
    sliding_sum sum;
    std::int64_t steps_left = 0;
    for (std::int64_t k = 0; k < M; ++k) {
      if (steps_left-- == 0) {
        // Every n steps a fresh sum of the whole window, so that the running one never
        // carries its rounding far; it costs about one more addition per step.
        steps_left = n - 1;
        sum = sliding_sum{};
        const std::int64_t last = std::min(M - 1, k + ahead);
        for (std::int64_t j = k < back ? 0 : k - back; j <= last; ++j) sum.add(x[j] * scale);
      } else {
        if (k - 1 - back >= 0) sum.remove(x[k - 1 - back] * scale);
        if (k + ahead < M) sum.add(x[k + ahead] * scale);
      }
      y[k] = sum.value() / divisor;
    }
  }
}

int weight_exponent(const double* w, std::int64_t n) {
  double largest = 0.0;
  for (std::int64_t m = 0; m < n; ++m) {
    if (!std::isfinite(w[m])) return 0;
    largest = std::max(largest, std::fabs(w[m]));
  }
  return largest > 0.0 ? std::ilogb(largest) : 0;
}

void scale_weights(const double* w, std::int64_t n, int exponent, double* scaled) {
  for (std::int64_t m = 0; m < n; ++m) scaled[m] = std::ldexp(w[m], -exponent);
}

double weight_sum(const double* w, std::int64_t n, int exponent) {
  double sum = 0.0;
  for (std::int64_t m = 0; m < n; ++m) sum += std::ldexp(w[m], -exponent);
  return sum;
}

void weighted_moving_average(const double* X, std::int64_t M, std::int64_t C, const double* w,
                             std::int64_t n, double* Y) {
  const std::int64_t back = (n - 1) / 2;
  const double divisor = weight_sum(w, n, 0);
  // What the products of a window can add up to, in units of the largest sample.
  double magnitude = 0.0;
  for (std::int64_t m = 0; m < n; ++m) magnitude += std::fabs(w[m]);
  const auto held = static_cast<std::int64_t>(std::ceil(magnitude));
  for (std::int64_t c = 0; c < C; ++c) {
    const double* x = X + c * M;
    double* y = Y + c * M;
    const double scale = sum_scale(x, M, held);
    const double column_divisor = divisor * scale;
    for (std::int64_t k = 0; k < M; ++k) {
      // Every weight takes part, the ones beyond the ends with a zero sample.
      double sum = 0.0;
      for (std::int64_t m = 0; m < n; ++m) {
        const std::int64_t j = k + m - back;
        sum += w[m] * (j >= 0 && j < M ? x[j] * scale : 0.0);
      }
      y[k] = sum / column_divisor;
    }
  }
}

}  // namespace pelquin
