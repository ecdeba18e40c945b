// tirvel: sorted random choices of distinct integers from a range.

#include "mex_test_support.h"
#include "reference_indices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <limits>
#include <numeric>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class TirvelTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(double start, double end, double nref) {
    const Array a = mexhost::scalar(start), b = mexhost::scalar(end), c = mexhost::scalar(nref);
    return module.call(1, {a.get(), b.get(), c.get()});
  }
  // The column of a call that must succeed.
  std::vector<double> indices(double start, double end, double nref) {
    const auto r = call(start, end, nref);
    EXPECT_TRUE(mextest::returned_cleanly(r)) << start << ", " << end << ", " << nref;
    if (r.outcome != mexhost::Outcome::returned) return {};
    EXPECT_EQ(mxGetN(r.outputs[0].get()), 1u);
    return mexhost::values(r.outputs[0].get());
  }
  mexhost::Module module{mextest::module_path("tirvel")};
};

std::vector<double> range(double first, double last) {
  std::vector<double> v(static_cast<std::size_t>(last - first + 1));
  std::iota(v.begin(), v.end(), first);
  return v;
}

TEST_F(TirvelTest, ArgumentChecksInOrder) {
  const Array one = mexhost::scalar(1);
  const Array empty = mexhost::matrix(0, 0);
  const Array complex = mexhost::complex_matrix(1, 1, {1}, {1});
  const Array sparse = mexhost::sparse(1, 1, {{0, 0, 1.0}});
  const Array text = mexhost::char_array("1");
  const std::string usage = "tirvel : start,end,Nref must be given";
  for (const std::vector<const mxArray*>& in : std::vector<std::vector<const mxArray*>>{
           {}, {one.get(), one.get()}, {empty.get(), one.get(), one.get()},
           {one.get(), complex.get(), one.get()}, {one.get(), one.get(), sparse.get()},
           {one.get(), one.get(), text.get()}})
    EXPECT_TRUE(mextest::failed_with(module.call(1, in), usage)) << in.size() << " inputs";

  const std::string beyond = "tirvel : start and end must lie within -2^53 .. 2^53";
  const std::string invalid = "start or end are not valid";
  const std::string too_many = "Number of reference indices must not exceed 2^53";
  const std::string negative = "Number of reference indices must be positive";
  const double top = 9007199254740992.0;  // 2^53
  const double inf = std::numeric_limits<double>::infinity();
  const struct {
    double start, end, nref;
    std::string message;
  } cases[] = {
      // Beyond 2^53 neighbouring indices fall together: refused before they are compared.
      {top, top + 6, 2, beyond},
      {-top - 2, 0, 1, beyond},
      {1, inf, 1, beyond},
      {-inf, 1, 1, beyond},
      {1e19, -1e19, -1, beyond},
      {5, 4, 1, invalid},
      {nan, 4, 1, invalid},
      {1, nan, 1, invalid},
      {5, 4, -2, invalid},  // the range is checked first
      {1, 10, top + 2, too_many},
      {1, 10, inf, too_many},
      {1, 10, 1e300, too_many},
      {1, 10, -2, negative},
      {1, 10, nan, negative},
      {1, 10, -1e300, negative},
      {1, 10, -inf, negative},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(mextest::failed_with(call(c.start, c.end, c.nref), c.message))
        << c.start << ", " << c.end << ", " << c.nref;

  // None of these drew a word: this is still the first shuffle after loading.
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{5, 6, 7}));
}

TEST_F(TirvelTest, ListsThatCannotBeAllocatedRunOutOfMemoryBeforeAnyDraw) {
  if (mextest::under_address_sanitizer()) GTEST_SKIP() << "the sanitizer ends a failed huge allocation";
  const int code = mextest::run_with_memory_limit(64ul << 20, [&] {
    // 8 PB of indices, and the widest range, 2^54 + 1 of them; the generator must not have
    // moved. The whole widest range is a column the host cannot create: its own error.
    const double top = 9007199254740992.0;
    const bool failed = mextest::failed_with(call(1, 1e15, 5), "tirvel : Ran out of memory") &&
                        mextest::failed_with(call(-top, top, 5), "tirvel : Ran out of memory") &&
                        mextest::failed_with(call(-top, top, -1), "Out of memory: failed to "
                                                                  "allocate 144115188075855880 bytes");
    return failed && indices(1, 10, 3) == std::vector<double>{5, 6, 7} ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

TEST_F(TirvelTest, TheWholeRangeDrawsNothing) {
  const struct {
    double start, end, nref;
    std::vector<double> expected;
  } cases[] = {
      {1, 10, -1, range(1, 10)},
      {1, 10, 10, range(1, 10)},
      {1, 10, 9007199254740992.0, range(1, 10)},
      {1, 10, -1.9, range(1, 10)},  // truncated to -1
      // The ends of the doubles' whole numbers, each index exact.
      {9007199254740990.0, 9007199254740992.0, 3,
       {9007199254740990.0, 9007199254740991.0, 9007199254740992.0}},
      {-9007199254740992.0, -9007199254740991.0, -1, {-9007199254740992.0, -9007199254740991.0}},
      {-3, 2, 6, range(-3, 2)},
      {2.9, 5.9, -1, range(2, 5)},
      {-2.9, -0.5, 9, range(-2, 0)},
      {7, 7, 1, {7}},
  };
  for (const auto& c : cases) EXPECT_EQ(indices(c.start, c.end, c.nref), c.expected);
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{5, 6, 7}));
}

TEST_F(TirvelTest, OneGeneratorServesEveryShuffleUntilTheModuleIsCleared) {
  // Worked by hand from the first words of seed 615460891.
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{4, 6, 7}));
  module.clear();
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{5, 6, 7}));
  EXPECT_EQ(indices(1, 1, 0), std::vector<double>{});  // builds the list, draws nothing
  EXPECT_EQ(indices(1, 10, 3), (std::vector<double>{4, 6, 7}));
}

TEST_F(TirvelTest, ChoicesAreDistinctSortedAndNeverTheTopOfASingleDraw) {
  for (int k = 0; k < 200; ++k) {
    EXPECT_EQ(indices(1, 2, 1), std::vector<double>{1});
    const auto one = indices(1, 3, 1);
    ASSERT_EQ(one.size(), 1u);
    EXPECT_TRUE(one[0] == 1 || one[0] == 2) << one[0];
    const auto some = indices(2.9, 5.9, 2.9);  // start 2, end 5, two of them
    ASSERT_EQ(some.size(), 2u);
    EXPECT_LT(some[0], some[1]);
    EXPECT_GE(some[0], 2);
    EXPECT_LE(some[1], 5);
  }
}

// Words given in advance, to reach the draws that a generator seldom makes.
struct Scripted {
  std::uint32_t lRand() { return words.at(next++); }
  std::vector<std::uint32_t> words;
  std::size_t next = 0;
};

TEST(TirvelChoice, OnlyTheHighestWordLeavesAPositionInPlace) {
  // Indices 1, 2, 3 (positions 0, 1, 2); the first step draws d = floor(u * 2), the
  // second floor(u * 1).
  const struct {
    std::int64_t nref;
    std::vector<std::uint32_t> words;
    std::vector<double> expected;
  } cases[] = {
      {1, {0}, {1}},
      {1, {0x80000000u}, {2}},  // u just above 1/2
      {1, {0xFFFFFFFEu}, {2}},
      {1, {0xFFFFFFFFu}, {3}},  // u = 1: the one draw of the top position
      {2, {0xFFFFFFFFu, 0xFFFFFFFFu}, {2, 3}},
      {2, {0, 0}, {1, 3}},  // 3 goes to position 0, then back to position 1
      {2, {0, 0xFFFFFFFFu}, {1, 2}},
  };
  for (const auto& c : cases) {
    Scripted words{c.words};
    std::vector<double> out(static_cast<std::size_t>(c.nref));
    tirvel::choose(words, 1, 3, c.nref, out.data());
    EXPECT_EQ(out, c.expected);
    EXPECT_EQ(words.next, c.words.size());
  }
}

}  // namespace
