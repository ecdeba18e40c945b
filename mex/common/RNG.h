// The MT19937 Mersenne Twister, its state filled from a seed by x <- 69069 x. Every word
// is a 32-bit value and all arithmetic is modulo 2^32, whatever the width of long.
#pragma once

#include <array>
#include <cstdint>

class RNG {
 public:
  explicit RNG(std::uint32_t seed) { Seed(seed); }

  // An even seed gives the same sequence as the odd one above it.
  void Seed(std::uint32_t seed) {
    left = 0;
    std::uint32_t x = seed | 1u;
    state[0] = x;
    for (int i = 1; i < size; ++i) {
      x *= 69069u;
      state[i] = x;
    }
  }

  // Regenerates the whole state in place and returns its first word, tempered.
  std::uint32_t reloadMT() {
    left = size - 1;
    next = 1;
    // In place, in increasing order: from k = 227 on the word 397 ahead wraps around to
    // one already regenerated, and the last step reads the new first word.
    for (int k = 0; k < size; ++k) {
      const std::uint32_t following = state[(k + 1) % size];
      const std::uint32_t y = (state[k] & 0x80000000u) | (following & 0x7FFFFFFFu);
      state[k] = state[(k + shift) % size] ^ (y >> 1) ^ ((following & 1u) ? 0x9908B0DFu : 0u);
    }
    return temper(state[0]);
  }

  // The first call after Seed regenerates the state, and so does every 624th after it.
  std::uint32_t lRand() {
    if (--left < 0) return reloadMT();
    return temper(state[next++]);
  }

 private:
  static constexpr int size = 624;
  static constexpr int shift = 397;

  static std::uint32_t temper(std::uint32_t y) {
    y ^= y >> 11;
    y ^= (y << 7) & 0x9D2C5680u;
    y ^= (y << 15) & 0xEFC60000u;
    y ^= y >> 18;
    return y;
  }

  std::array<std::uint32_t, size> state;
  int next = 0;  // the word that lRand tempers next
  int left = 0;  // words lRand may still take before the state must be regenerated
};

// A word as a number in [0, 1]: the factor is the double nearest to 1 / (2^32 - 1), so
// the word 0xFFFFFFFF gives exactly 1.
inline double unit_interval(std::uint32_t word) { return word * 2.3283064370807974e-10; }
