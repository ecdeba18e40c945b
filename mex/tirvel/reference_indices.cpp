/*
 * Writes consecutive integers from start into a caller's buffer as doubles.
 */
#include "reference_indices.h"

namespace tirvel {

void whole_range(std::int64_t start, std::int64_t n, double* out) {
  // Nothing is written when n is zero or negative.
  for (std::int64_t i = 0; i < n; ++i) out[i] = static_cast<double>(start + i);
}

}  // namespace tirvel
