// A sorted random choice of distinct integers from a range start .. end, drawn by a
// partial shuffle of the whole range.
#pragma once

#include "RNG.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tirvel {

// The seed of the generator that the module builds for its first shuffle after loading.
inline constexpr std::uint32_t seed = 615460891;

// Writes start, start + 1, ..., start + n - 1 to out.
void whole_range(std::int64_t start, std::int64_t n, double* out);

// Draws nref (0 <= nref < n) of the n indices start .. start + n - 1, one word of words
// (anything with lRand()) per step, and writes them ascending to out. The list of all n
// indices is built before the first word is drawn; std::bad_alloc or std::length_error
// when it cannot be.
template <class Words>
void choose(Words& words, std::int64_t start, std::int64_t n, std::int64_t nref, double* out) {
  std::vector<double> v(static_cast<std::size_t>(n));
  whole_range(start, n, v.data());
  // Position j swaps with one below it, never with itself, unless the word is 0xFFFFFFFF:
  // this draw is what callers' recorded sequences were made with.
  for (std::int64_t j = n - 1; j >= n - nref; --j) {
    const double u = unit_interval(words.lRand());
    const auto d = static_cast<std::int64_t>(std::floor(u * static_cast<double>(j)));
    std::swap(v[static_cast<std::size_t>(j)], v[static_cast<std::size_t>(d)]);
  }
  std::copy(v.end() - nref, v.end(), out);
  std::sort(out, out + nref);
}

}  // namespace tirvel
