// RNG: the MT19937 words of a state filled by x <- 69069 x.

#include "RNG.h"

#include "rng_reference.h"

#include <gtest/gtest.h>

#include <cstdint>

namespace {

TEST(RNG, WordsEqualTheReferenceTwisterWithTheSameState) {
  // 2000 words cross three regenerations after the one of the first draw.
  for (std::uint32_t seed : {0u, 1u, 2u, 4357u, 615460891u, 667297391u, 0xFFFFFFFFu}) {
    RNG rng(seed);
    std::mt19937 reference = mextest::reference_twister(seed);
    for (int k = 1; k <= 2000; ++k) ASSERT_EQ(rng.lRand(), reference()) << "seed " << seed << ", word " << k;
  }
  // The widely published start of MT19937 with this seeding.
  RNG rng(4357);
  for (std::uint32_t word : {3510405877u, 4290933890u, 2191955339u, 564929546u})
    EXPECT_EQ(rng.lRand(), word);
}

TEST(RNG, TheFirstDrawAndEvery624thAfterItRegenerate) {
  RNG rng(615460891);
  RNG before_first = rng;
  const std::uint32_t first = rng.lRand();
  EXPECT_EQ(before_first.reloadMT(), first);
  for (int k = 2; k <= 624; ++k) rng.lRand();
  RNG before_625th = rng;
  EXPECT_EQ(before_625th.reloadMT(), rng.lRand());
}

TEST(RNG, SeedStartsAfreshAndIgnoresTheLowestBit) {
  RNG rng(99);
  for (int k = 0; k < 700; ++k) rng.lRand();
  rng.Seed(0);
  RNG odd(1);
  for (int k = 0; k < 1300; ++k) ASSERT_EQ(rng.lRand(), odd.lRand()) << "word " << k + 1;
}

TEST(RNG, UnitIntervalIncludesBothEnds) {
  EXPECT_EQ(unit_interval(0), 0.0);
  EXPECT_EQ(unit_interval(0xFFFFFFFFu), 1.0);
  EXPECT_EQ(unit_interval(1), 1.0 / 4294967295.0);
  EXPECT_LT(unit_interval(0xFFFFFFFEu), 1.0);
}

}  // namespace
