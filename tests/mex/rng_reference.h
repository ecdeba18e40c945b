// The reference for the modules that draw from RNG: the standard library's MT19937 with
// the state that RNG's seeding fills in, built here independently of RNG.
#pragma once

#include <cstdint>
#include <random>
#include <sstream>

namespace mextest {

// The words of std::mt19937 whose state was filled by x <- 69069 x from seed | 1; its
// first draw regenerates the state.
inline std::mt19937 reference_twister(std::uint32_t seed) {
  std::ostringstream text;
  std::uint32_t x = seed | 1u;
  text << x;
  for (int i = 1; i < 624; ++i) {
    x *= 69069u;
    text << ' ' << x;
  }
  text << ' ' << 624;  // the position of the next word: past the end
  std::istringstream in(text.str());
  std::mt19937 twister;
  in >> twister;
  return twister;
}

// A word as a number in [0, 1]: times the double nearest to 1 / (2^32 - 1).
inline double reference_unit(std::uint32_t word) { return word * (1.0 / 4294967295.0); }

}  // namespace mextest
