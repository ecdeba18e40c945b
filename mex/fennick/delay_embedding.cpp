/*
 * Sizes and fills the delay-embedding matrix: the longest window fixes the time of the first row,
 * and each channel's columns are copied as runs of consecutive samples. Window arithmetic uses
 * 128-bit integers so that dimensions and delays near 2^63 cannot wrap.
 */
#include "delay_embedding.h"

#include <limits>

namespace fennick {
namespace {

// Exact even where (m - 1) tau leaves the 64-bit range.
__int128 window(const channel& c) { return static_cast<__int128>(c.dim - 1) * c.delay + 1; }

__int128 longest_window(const channel* channels, std::int64_t C) {
  __int128 longest = 0;
  for (std::int64_t c = 0; c < C; ++c)
    if (window(channels[c]) > longest) longest = window(channels[c]);
  return longest;
}

}  // namespace

std::int64_t get_p_max_index(const channel* channels, std::int64_t C) {
  const __int128 w = longest_window(channels, C);
  constexpr std::int64_t largest = std::numeric_limits<std::int64_t>::max();
  return w > largest ? largest : static_cast<std::int64_t>(w);
}

bool shifts_in_range(const channel* channels, std::int64_t C) {
  const __int128 w = longest_window(channels, C);
  for (std::int64_t c = 1; c < C; ++c) {
    const channel& ch = channels[c];
    // With w = 5 and a channel of m = 2, tau = 1 (window 2), s must be at least -3: row 0 at t = 4
    // then reads index 4 - 3 - 1 = 0, its first sample.
    if (ch.shift > 1 || ch.shift < window(ch) - w) return false;
  }
  return true;
}

std::int64_t column_count(const channel* channels, std::int64_t C) {
  std::int64_t columns = 0;
  for (std::int64_t c = 0; c < C; ++c)
    if (__builtin_add_overflow(columns, channels[c].dim, &columns)) return -1;
  return columns;
}

void embed(const double* X, std::int64_t N, const channel* channels, std::int64_t C,
           std::int64_t w, double* E) {
  const std::int64_t rows = row_count(N, w);
  if (rows == 0) return;
  for (std::int64_t c = 0; c < C; ++c) {
    const channel& ch = channels[c];
    const double* x = X + c * N;
    for (std::int64_t m = 0; m < ch.dim; ++m) {
      // Row r reads t + s - m tau with t = w - 1 + r.
      const double* from = x + (w - 1 + ch.shift - m * ch.delay);
      for (std::int64_t r = 0; r < rows; ++r) E[r] = from[r];
      // Columns are consecutive blocks of rows values, so E moves one whole column forward.
      E += rows;
    }
  }
}

}  // namespace fennick
