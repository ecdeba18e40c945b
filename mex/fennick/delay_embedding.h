// Delay embedding of a multichannel series, each channel with its own dimension, delay and
// shift: row r of the result is the delay vector at time t = w - 1 + r, w the longest
// window over the channels, up to t = N - 2, so that the last sample is never used.
#pragma once

#include <cstdint>

namespace fennick {

struct channel {
  std::int64_t dim = 1;    // m >= 1 columns
  std::int64_t delay = 1;  // tau >= 0 samples between them
  std::int64_t shift = 0;  // s: column m holds X(t + s - m tau); 0 for the first channel
};

// The longest window w = max over the channels of (m - 1) tau + 1. A window beyond the
// 64-bit range counts as the largest 64-bit number: it leaves no rows either way.
std::int64_t get_p_max_index(const channel* channels, std::int64_t C);

// Every shift keeps the channel's reads inside it over the rows t = w - 1 .. N - 2, whatever
// N: s <= 1 and s >= (m - 1) tau - (w - 1).
bool shifts_in_range(const channel* channels, std::int64_t C);

// The column count, the sum of the dimensions; -1 when it exceeds the 64-bit range.
std::int64_t column_count(const channel* channels, std::int64_t C);

// The row count: N - w, none when N <= w.
inline std::int64_t row_count(std::int64_t N, std::int64_t w) { return N > w ? N - w : 0; }

// Fills E (row_count(N, w) rows, column_count(channels, C) columns, column-major) from the
// N x C matrix X: channel by channel, column (c, m) = X(t + s_c - m tau_c, c).
void embed(const double* X, std::int64_t N, const channel* channels, std::int64_t C,
           std::int64_t w, double* E);

}  // namespace fennick
