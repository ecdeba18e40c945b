/*
 * Fills out with uniform numbers from a freshly seeded generator and returns the seed for the next
 * call.
 */
#include "uniform_numbers.h"

#include "RNG.h"

namespace bexolt {

std::uint32_t uniform_numbers(std::uint32_t seed, double* out, std::int64_t count) {
  RNG generator(seed);
  // With count zero nothing is written, yet one word is still drawn for the next seed.
  for (std::int64_t i = 0; i < count; ++i) out[i] = unit_interval(generator.lRand());
  return generator.lRand() | 1u;
}

}  // namespace bexolt
