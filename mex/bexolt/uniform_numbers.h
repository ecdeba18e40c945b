// Uniform random numbers in [0, 1] from a fresh Mersenne Twister per call, whose seed is
// drawn by the call before.
#pragma once

#include <cstdint>

namespace bexolt {

// The seed of the first call after the module is loaded.
inline constexpr std::uint32_t first_seed = 667297391;

// Writes count (>= 0) numbers to out from a generator seeded with seed and returns the
// seed of the next call: one more word of the same generator, ORed with 1.
std::uint32_t uniform_numbers(std::uint32_t seed, double* out, std::int64_t count);

}  // namespace bexolt
