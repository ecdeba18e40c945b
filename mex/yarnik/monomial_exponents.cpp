#include "monomial_exponents.h"

#include <algorithm>
#include <limits>
#include <numeric>

namespace yarnik {

std::optional<std::int64_t> monomial_count(std::int64_t D, std::int64_t maxgrad) {
  // C(n, k) with k the smaller of the two, built as C(n - k + i, i) for i = 1 .. k. These
  // never decrease, so the first one that does not fit ends the search. Each step divides
  // by i before it multiplies, so only the result itself can overflow.
  const std::int64_t k = std::min(D, maxgrad);
  const std::int64_t base = std::max(D, maxgrad);  // n - k
  std::int64_t count = 1;
  for (std::int64_t i = 1; i <= k; ++i) {
    const std::int64_t common = std::gcd(count, i);
    std::int64_t top;  // n - k + i
    if (__builtin_add_overflow(base, i, &top)) return std::nullopt;
    const std::int64_t factor = top / (i / common);  // exact: C(n - k + i, i) is whole
    if (__builtin_mul_overflow(count / common, factor, &count)) return std::nullopt;
  }
  return count;
}

void monomial_exponents(std::int64_t D, std::int64_t maxgrad, double* out) {
  // An odometer whose digits may add up to maxgrad at most; each column starts as a copy
  // of the one before. The first, all zero, is already there.
  double* column = out;
  std::int64_t sum = 0;
  for (;;) {
    double* next = column + D;
    if (sum < maxgrad) {
      std::copy(column, column + D, next);
      next[D - 1] += 1;
      ++sum;
    } else {
      // The digits add up to maxgrad: the last non-zero one goes back to zero and the digit
      // before it moves on. Without one before it, this was the last vector.
      std::int64_t last = D - 1;
      while (last >= 0 && column[last] == 0) --last;
      if (last <= 0) return;
      std::copy(column, column + D, next);
      sum -= static_cast<std::int64_t>(next[last]) - 1;
      next[last] = 0;
      next[last - 1] += 1;
    }
    column = next;
  }
}

}  // namespace yarnik
