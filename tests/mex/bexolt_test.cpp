// bexolt: uniform random numbers, each call seeded by the one before.

#include "mex_test_support.h"
#include "rng_reference.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

// What a series of calls after loading returns: every call runs a fresh generator from
// the seed that the call before drew after its numbers.
class Model {
 public:
  std::vector<double> call(int count) {
    std::mt19937 words = mextest::reference_twister(seed_);
    std::vector<double> values;
    for (int i = 0; i < count; ++i) values.push_back(mextest::reference_unit(words()));
    seed_ = static_cast<std::uint32_t>(words()) | 1u;
    return values;
  }

 private:
  std::uint32_t seed_ = 667297391;
};

class BexoltTest : public ::testing::Test {
 protected:
  // The column of a call that must succeed.
  std::vector<double> numbers(double N) {
    const Array n = mexhost::scalar(N);
    const auto r = module.call(1, {n.get()});
    EXPECT_TRUE(mextest::returned_cleanly(r));
    if (r.outcome != mexhost::Outcome::returned) return {};
    EXPECT_EQ(mxGetN(r.outputs[0].get()), 1u);
    return mexhost::values(r.outputs[0].get());
  }
  mexhost::Module module{mextest::module_path("bexolt")};
};

TEST_F(BexoltTest, CountsThatCannotBeMeantFailAndKeepTheSeed) {
  const Array empty = mexhost::matrix(0, 0);
  const Array complex = mexhost::complex_matrix(1, 1, {3}, {1});
  const Array text = mexhost::char_array("3");
  const Array sparse = mexhost::sparse(1, 1, {{0, 0, 3.0}});
  const Array int32 = mexhost::int32_matrix(1, 1, {3});
  const Array minus_one = mexhost::scalar(-1);
  const Array minus_huge = mexhost::scalar(-1e300);
  const Array not_a_number = mexhost::scalar(nan);
  const std::string usage =
      "Mersenne Twister Random Number Generator : Number of random numbers [0,1) must be given";
  for (const std::vector<const mxArray*>& in : std::vector<std::vector<const mxArray*>>{
           {}, {empty.get()}, {complex.get()}, {text.get()}, {sparse.get()}, {int32.get()},
           {minus_one.get()}, {minus_huge.get()}, {not_a_number.get()}})
    EXPECT_TRUE(mextest::failed_with(module.call(1, in), usage)) << in.size() << " inputs";
  // A count beyond 2^53 cannot be meant: not a column of 2^31 - 1 numbers, nor a request
  // for bytes beyond counting.
  for (double N : {std::numeric_limits<double>::infinity(), 1e300, 9007199254740994.0}) {
    const Array n = mexhost::scalar(N);
    EXPECT_TRUE(mextest::failed_with(
        module.call(1, {n.get()}),
        "Mersenne Twister Random Number Generator : Number of random numbers must not exceed 2^53"))
        << N;
  }

  // No failure drew a word: this is still the first call after loading.
  EXPECT_EQ(numbers(3), Model().call(3));
}

TEST_F(BexoltTest, EveryCallDrawsItsNumbersAndTheNextSeed) {
  // The first two calls worked out from the reference words of seed 667297391.
  EXPECT_EQ(numbers(3), (std::vector<double>{0.67970408491783407, 0.94733566533479274,
                                             0.45081696204161664}));
  EXPECT_EQ(numbers(3), (std::vector<double>{0.091830012642738879, 0.67601164376270295,
                                             0.80167481740975632}));

  // Counts are truncated toward zero; a count of 0 still draws the next seed.
  module.clear();
  Model model;
  for (double N : {3.0, 0.0, 700.9, -0.5, 1.0, 2.0})
    EXPECT_EQ(numbers(N), model.call(static_cast<int>(N))) << "N " << N;

  module.clear();
  EXPECT_EQ(numbers(3), Model().call(3));
}

TEST_F(BexoltTest, TheColumnGoesToTheFirstSlotWhateverIsAskedAndExtraInputsAreIgnored) {
  const Array n = mexhost::scalar(2);
  const Array extra = mexhost::char_array("ignored");
  Model model;
  for (int nlhs : {0, 2}) {
    const auto r = module.call(nlhs, {n.get(), extra.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), model.call(2));
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 2u);
    EXPECT_EQ(mxGetN(r.outputs[0].get()), 1u);
    for (std::size_t k = 1; k < r.outputs.size(); ++k) EXPECT_EQ(r.outputs[k], nullptr);
  }
}

}  // namespace
