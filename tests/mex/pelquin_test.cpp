// pelquin: centred moving average of every column, by length or by window vector.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each TEST_F gets a fresh instance of this fixture, so the pelquin module is loaded anew for
// every test, and call always asks for exactly one output.
class PelquinTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(std::vector<const mxArray*> in) { return module.call(1, in); }
  mexhost::Module module{mextest::module_path("pelquin")};
};

// Each case is expected to fail with only the listed message: it breaks one rule while its other
// inputs are valid. For example, a complex X with a valid length of 3 still fails with the usage
// message.
TEST_F(PelquinTest, ArgumentChecksInOrder) {
  const Array X = mexhost::column({1, 2, 3, 4});
  const Array three = mexhost::scalar(3);
  const Array empty = mexhost::matrix(0, 0);
  const Array empty_row = mexhost::matrix(1, 0);
  const Array complex_X = mexhost::complex_matrix(2, 1, {1, 2}, {0, 1});
  const Array sparse_X = mexhost::sparse(2, 1, {{0, 0, 1.0}});
  const Array int_n = mexhost::int32_matrix(1, 1, {3});
  const Array text_w = mexhost::char_array("abc");
  // Both vectors sum to exactly zero, one as a row and one as a column, so both are expected to
  // fail on the mean of the weights.
  const Array balanced = mexhost::row({1, -1});
  const Array balanced3 = mexhost::column({2, 1, -3});
  const Array one = mexhost::scalar(1);
  // 1.99 is below 2, so it fails as too short, just as 1 does.
  const Array almost_two = mexhost::scalar(1.99);
  const Array negative = mexhost::scalar(-5);
  // NaN and -inf are expected to fail as too short, while +inf fails on the length limit.
  const Array n_nan = mexhost::scalar(nan);
  const Array n_inf = mexhost::scalar(inf);
  // 2^53 + 2 is the first double above 2^53, because 2^53 + 1 cannot be represented.
  const Array n_beyond = mexhost::scalar(9007199254740994.0);
  const Array n_minus_inf = mexhost::scalar(-inf);
  // A NaN or an infinity among the weights fails on finiteness, not on the mean of the weights.
  const Array w_nan = mexhost::row({1, nan, 1});
  const Array w_inf = mexhost::row({1, inf});

  const std::string usage =
      "moving average filter : input data and length (or window vector) must be given";
  const std::string zero = "Mean of weight vector is zero";
  const std::string too_short = "Average length too short";
  const std::string too_long = "Average length must not exceed 2^53";
  const std::string not_finite = "Weights and their sum must be finite";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{}, usage},
      {{X.get()}, usage},
      // Only real, full double arrays are read; an empty one has no length to read.
      {{complex_X.get(), three.get()}, usage},
      {{sparse_X.get(), three.get()}, usage},
      {{X.get(), int_n.get()}, usage},
      {{X.get(), text_w.get()}, usage},
      {{X.get(), empty.get()}, usage},
      {{X.get(), empty_row.get()}, usage},
      // Weights that make every average NaN or 0.
      {{X.get(), w_nan.get()}, not_finite},
      {{X.get(), w_inf.get()}, not_finite},
      {{X.get(), balanced.get()}, zero},
      {{X.get(), balanced3.get()}, zero},
      {{X.get(), one.get()}, too_short},
      {{X.get(), almost_two.get()}, too_short},
      {{X.get(), negative.get()}, too_short},
      {{X.get(), n_nan.get()}, too_short},
      {{X.get(), n_minus_inf.get()}, too_short},
      {{X.get(), n_inf.get()}, too_long},
      {{X.get(), n_beyond.get()}, too_long},
  };
  // The message is streamed on failure to tell the cases apart.
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(c.in), c.message)) << c.message;
}

// Samples beyond both ends count as zeros, and the divisor stays n or the weight sum. With length
// 3 on 1, 2, 3, 4 the last output is (3 + 4 + 0) / 3 = 7/3. An even length of 2 covers a sample
// and the next one, so its last output is (4 + 0) / 2 = 2. Weights 1, 2, 1 divide by 4, giving (3
// + 2 * 4 + 0) / 4 = 2.75 at the end.
TEST_F(PelquinTest, AveragesWithZerosBeyondTheEnds) {
  const struct {
    const char* what;
    std::size_t rows, cols;
    std::vector<double> X;
    // A single element is read as the window length; two or more elements are weights.
    std::vector<double> window;  // one element: the length
    std::vector<double> Y;
  } cases[] = {
      {"odd length: divided by n also at the ends", 4, 1, {1, 2, 3, 4}, {3}, {1, 2, 3, 7.0 / 3}},
      {"even length reaches one further ahead", 4, 1, {1, 2, 3, 4}, {2}, {1.5, 2.5, 3.5, 2}},
      {"length truncated toward zero", 4, 1, {1, 2, 3, 4}, {2.9}, {1.5, 2.5, 3.5, 2}},
      {"weights divided by their sum", 4, 1, {1, 2, 3, 4}, {1, 2, 1}, {1, 2, 3, 2.75}},
      {"the first weight on the earliest sample", 4, 1, {1, 2, 3, 4}, {1, 3}, {1.75, 2.75, 3.75, 1}},
      {"columns apart: no end reaches the next column", 4, 2, {1, 2, 3, 4, 10, 20, 30, 40}, {3},
       {1, 2, 3, 7.0 / 3, 10, 20, 30, 70.0 / 3}},
      {"a row is four columns of one sample", 1, 4, {3, 6, 9, 12}, {3}, {1, 2, 3, 4}},
      {"a ramp is kept inside, a constant too", 6, 2, {0, 1, 2, 3, 4, 5, 7, 7, 7, 7, 7, 7}, {3},
       {1.0 / 3, 1, 2, 3, 4, 3, 14.0 / 3, 7, 7, 7, 7, 14.0 / 3}},
      {"no samples", 0, 3, {}, {3}, {}},
  };
  for (const auto& c : cases) {
    const Array X = mexhost::matrix(c.rows, c.cols, c.X);
    const Array window = mexhost::row(c.window);
    const auto r = call({X.get(), window.get()});
    // ASSERT ends the test at the first failing case, since the checks after it read outputs[0].
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    // The output keeps the shape of X, including 0 x 3 when there are no samples.
    EXPECT_EQ(mxGetM(r.outputs[0].get()), c.rows) << c.what;
    EXPECT_EQ(mxGetN(r.outputs[0].get()), c.cols) << c.what;
    const auto Y = mexhost::values(r.outputs[0].get());
    ASSERT_EQ(Y.size(), c.Y.size()) << c.what;
    for (std::size_t k = 0; k < Y.size(); ++k) EXPECT_NEAR(Y[k], c.Y[k], 1e-14) << c.what << ", " << k;
  }
}

// The expected values trace as follows. For flat, the first output is (0 + 0.3 + 1.7) / 3 = 2/3.
// For bell, it is (0 + 2 * 0.3 + 1.7) / 4 = 0.575. For ahead, with weight 1 on the earlier sample,
// it is (0.3 + 3 * 1.7) / 4 = 1.35.
TEST_F(PelquinTest, WeightsOfAnySizeAverageAsTheWeightsScaledToOne) {
  // Worked by hand from the weights scaled to 1: subnormal weights, whose products lose
  // digits, and huge ones, whose sum or products leave the doubles. Samples near 1e308
  // whose weighted sum would overflow average too.
  const std::vector<double> x = {0.3, 1.7, 2.2, 0.9, 5.1};
  const std::vector<double> flat = {2.0 / 3, 1.4, 1.6, 8.2 / 3, 2};        // 1 1 1
  const std::vector<double> bell = {0.575, 1.475, 1.75, 2.275, 2.775};      // 1 2 1
  const std::vector<double> pair = {1, 1.95, 1.55, 3, 2.55};                // 1 1
  const std::vector<double> ahead = {1.35, 2.075, 1.225, 4.05, 1.275};      // 1 3
  // 2^-1074 is the smallest positive subnormal double, so its products with these samples keep
  // almost no digits.
  const double tiny = std::ldexp(1.0, -1074);
  const struct {
    std::vector<double> X, w, Y;
  } cases[] = {
      {x, {tiny, tiny, tiny}, flat},
      {x, {tiny, 2 * tiny, tiny}, bell},
      {x, {1e-310, 3e-310}, ahead},
      {x, {1e308, 1e308}, pair},
      {x, {1e300, 2e300, 1e300}, bell},
      {{1e308, 1e308, 1e308}, {1, 2, 1}, {0.75e308, 1e308, 0.75e308}},
  };
  // In the last case, weights 1, 2, 1 on samples of 1e308 give a middle weighted sum of 4e308.
  // That is past the largest double, yet the expected average of 1e308 is finite.
  for (const auto& c : cases) {
    const Array X = mexhost::column(c.X), w = mexhost::row(c.w);
    const auto r = call({X.get(), w.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.w[0];
    const auto Y = mexhost::values(r.outputs[0].get());
    ASSERT_EQ(Y.size(), c.Y.size());
    for (std::size_t k = 0; k < Y.size(); ++k)
      EXPECT_NEAR(Y[k], c.Y[k], 1e-12 * std::fabs(c.Y[k])) << "weights " << c.w[0] << ", " << k;
  }
}

TEST_F(PelquinTest, AWindowFarLongerThanTheColumnSumsOnlyTheColumn) {
  // Every window covers the whole column: each output is the column's sum over n, up to
  // the longest length, 2^53.
  const Array X = mexhost::column({1, 2, 3, 4});
  // 2^53 is the longest length the error message allows. Each output is the whole column sum of 10
  // divided by n, and it is compared exactly.
  for (double n : {1e9, 9007199254740992.0}) {
    const Array length = mexhost::scalar(n);
    const auto r = call({X.get(), length.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>(4, 10.0 / n)) << n;
  }
}

// Tracing the first case with length 3: row 3 sees 2, 3, 4 and gives 3. Row 6 sees -inf, 5 and
// NaN, so it gives NaN. Row 9 sees 6, 7 and a zero, giving 13/3.
TEST_F(PelquinTest, InfinitiesAndNanCountOnlyWhileInTheWindow) {
  // What adding each window afresh gives: an infinity of one sign, NaN with a NaN or with
  // both signs, and the plain average again once they have left; a sum beyond the doubles
  // averages all the same. Short windows are added afresh, longer ones slide: a window of
  // 17 reaches 8 back and 8 ahead.
  std::vector<double> ones(45, 1.0);
  // Samples 3, 12 and 30 hold inf, -inf and NaN among 45 ones. A window of 17 at row k covers k -
  // 8 .. k + 8, so rows 4 .. 11 see both infinities and give NaN. Row 21 sees samples 13 .. 29,
  // none of them.
  ones[3] = inf;
  ones[12] = -inf;
  ones[30] = nan;
  std::vector<double> slid;
  for (int k = 0; k <= 3; ++k) slid.push_back(inf);
  for (int k = 4; k <= 11; ++k) slid.push_back(nan);
  for (int k = 12; k <= 20; ++k) slid.push_back(-inf);
  slid.push_back(1);  // k = 21: samples 13 .. 29
  for (int k = 22; k <= 38; ++k) slid.push_back(nan);
  // Near the end only 53 - k samples remain, for example 9 at row 44, and the rest count as zeros
  // over 17.
  for (int k = 39; k <= 44; ++k) slid.push_back((53 - k) / 17.0);  // samples k - 8 .. 44
  std::vector<double> large(30, 0.0);
  large[0] = large[1] = 1e308;
  std::vector<double> large_slid(30, 0.0);
  // Rows 0 .. 8 see both 1e308 samples, whose sum overflows. The expected value is written as 2 *
  // (1e308 / 17) so that it stays finite, and EXPECT_EQ compares it exactly.
  for (int k = 0; k <= 8; ++k) large_slid[k] = 2 * (1e308 / 17);
  large_slid[9] = 1e308 / 17;

  const struct {
    const char* what;
    std::vector<double> X;
    double n;
    std::vector<double> Y;
  } cases[] = {
      {"added afresh", {1, inf, 2, 3, 4, -inf, 5, nan, 6, 7}, 3,
       {inf, inf, inf, 3, -inf, -inf, nan, nan, nan, 13.0 / 3}},
      {"added afresh, both signs", {inf, -inf, 1, 2}, 3, {nan, nan, -inf, 1}},
      {"added afresh, overflowing sums", {1e308, 1e308, 1, 1, 1}, 2, {1e308, 5e307, 1, 1, 0.5}},
      {"sliding", ones, 17, slid},
      {"sliding, overflowing sums", large, 17, large_slid},
  };
  for (const auto& c : cases) {
    const Array X = mexhost::column(c.X);
    const Array length = mexhost::scalar(c.n);
    const auto r = call({X.get(), length.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    const auto Y = mexhost::values(r.outputs[0].get());
    ASSERT_EQ(Y.size(), c.Y.size()) << c.what;
    for (std::size_t k = 0; k < Y.size(); ++k) {
      // NaN never equals NaN, so those entries are checked with isnan; every other entry must
      // match exactly.
      if (std::isnan(c.Y[k]))
        EXPECT_TRUE(std::isnan(Y[k])) << c.what << ", " << k << ": " << Y[k];
      else
        EXPECT_EQ(Y[k], c.Y[k]) << c.what << ", " << k;
    }
  }
}

TEST_F(PelquinTest, TheSlidingSumStaysWithTheSumOfEachWindow) {
  // Long columns against every window added afresh: a noisy level far from zero, small
  // samples after large ones, and a ramp, for windows that slide, odd and even.
  std::mt19937 gen(3);
  // The fixed seed of 3 gives the same columns on every run.
  std::uniform_real_distribution<double> unit(0, 1);
  const std::size_t M = 6000;
  std::vector<double> level(M), spikes(M), ramp(M);
  for (std::size_t k = 0; k < M; ++k) {
    level[k] = 1e6 + unit(gen);
    // Every 997th sample reaches up to 1e15, and the small samples after it must still average
    // correctly.
    spikes[k] = k % 997 == 0 ? 1e15 * unit(gen) : unit(gen);
    ramp[k] = 0.001 * static_cast<double>(k);
  }
  for (const auto* x : {&level, &spikes, &ramp}) {
    const Array X = mexhost::column(*x);
    // 17 is odd, while 1000 and 4096 are even. 9001 is longer than the 6000-sample column, so
    // those windows run past both ends.
    for (std::int64_t n : {17, 1000, 4096, 9001}) {
      const Array length = mexhost::scalar(static_cast<double>(n));
      const auto r = call({X.get(), length.get()});
      ASSERT_TRUE(mextest::returned_cleanly(r));
      const auto Y = mexhost::values(r.outputs[0].get());
      // The window has back samples before row k and n - 1 - back after it. For n = 1000 that is
      // 499 back and 500 ahead, the extra one ahead as with any even length.
      const std::int64_t back = (n - 1) / 2;
      for (std::int64_t k = 0; k < static_cast<std::int64_t>(M); ++k) {
        double sum = 0;
        // The window is clamped to rows 0 .. M - 1; samples beyond add nothing, but the divisor
        // remains n.
        for (std::int64_t j = std::max<std::int64_t>(0, k - back);
             j <= std::min<std::int64_t>(M - 1, k - back + n - 1); ++j)
          sum += (*x)[j];
        const double direct = sum / static_cast<double>(n);
        // ASSERT ends the test at the first differing row instead of reporting thousands of them.
        ASSERT_NEAR(Y[k], direct, 1e-12 * std::fabs(direct)) << "n " << n << ", row " << k;
      }
    }
  }
}

}  // namespace
