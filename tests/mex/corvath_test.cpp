// corvath: adaptive level control through a cascade of stages.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

// Each test gets a freshly loaded corvath module, and level() wraps one call with the four inputs
// in the order X, tau, L, q.
class CorvathTest : public ::testing::Test {
 protected:
  // Y for X, time constants tau, limit L and threshold q.
  std::vector<double> level(const Array& X, const std::vector<double>& tau, double L, double q) {
    // tau always goes in as a row, while L and q go in as scalars; the failure cases build their
    // own inputs when other shapes are needed.
    const Array t = mexhost::row(tau), l = mexhost::scalar(L), th = mexhost::scalar(q);
    const auto r = module.call(1, {X.get(), t.get(), l.get(), th.get()});
    EXPECT_TRUE(mextest::returned_cleanly(r));
    // A failed call is recorded by the EXPECT above and yields an empty vector, so the size
    // assertions in the tests fail instead of reading an output that is not there.
    if (r.outcome != mexhost::Outcome::returned) return {};
    // Y must have the shape of X in both dimensions, including the 2 x 2 case where every column
    // is a separate signal.
    EXPECT_EQ(mxGetM(r.outputs[0].get()), mxGetM(X.get()));
    EXPECT_EQ(mxGetN(r.outputs[0].get()), mxGetN(X.get()));
    return mexhost::values(r.outputs[0].get());
  }
  mexhost::Module module{mextest::module_path("corvath")};
};

// Several cases carry more than one fault, so the expected message shows which check runs first.
// For example, tau_inf is reported as not finite even though it also holds -1 and is paired with L
// = 0.5 and q = 0.
TEST_F(CorvathTest, ArgumentChecksInOrder) {
  const Array X = mexhost::column({5, 5});
  const Array tau = mexhost::scalar(1);
  const Array L = mexhost::scalar(2);
  const Array q = mexhost::scalar(0.01);
  const Array empty = mexhost::matrix(0, 0);
  const Array complex_X = mexhost::complex_matrix(1, 1, {5}, {1});
  const Array sparse_tau = mexhost::sparse(1, 1, {{0, 0, 1.0}});
  const Array text = mexhost::char_array("2");
  const Array tau_negative = mexhost::row({1, -1});
  const Array tau_zero = mexhost::row({2, 0});
  const Array tau_nan = mexhost::scalar(nan);
  const Array half = mexhost::scalar(0.5);
  const Array zero = mexhost::scalar(0);
  const Array minus = mexhost::scalar(-1);
  const Array value_nan = mexhost::scalar(nan);
  const Array tau_inf = mexhost::row({1, inf, -1});
  const Array value_inf = mexhost::scalar(inf);

  // The double space after "level" is part of the expected text and must be kept.
  const std::string usage =
      "adaptive level  : input samples, vector of time constants, upper dynamic limit and "
      "quietness threshold must be given";
  const std::string positive = "Time constants must be positive";
  const std::string limit = "Dynamic limit must be greater 1";
  const std::string threshold = "Threshold must be positive";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{X.get(), tau.get(), L.get()}, usage},
      {{complex_X.get(), tau.get(), L.get(), q.get()}, usage},
      {{X.get(), sparse_tau.get(), L.get(), q.get()}, usage},
      {{X.get(), tau.get(), text.get(), q.get()}, usage},
      {{X.get(), tau.get(), L.get(), empty.get()}, usage},
      {{X.get(), empty.get(), half.get(), zero.get()}, "Vector of time constants must be given"},
      {{X.get(), tau_negative.get(), half.get(), zero.get()}, positive},
      // A level update divides by its time constant: 0 is refused like a negative one.
      {{X.get(), tau_zero.get(), L.get(), q.get()}, positive},
      {{X.get(), tau_nan.get(), L.get(), q.get()}, positive},
      // Infinite ones pass "positive" and "at least 1", and leave NaN or 0 after the
      // first sample.
      {{X.get(), tau_inf.get(), half.get(), zero.get()}, "Time constants must be finite"},
      {{X.get(), tau.get(), half.get(), zero.get()}, limit},
      {{X.get(), tau.get(), value_nan.get(), q.get()}, limit},
      {{X.get(), tau.get(), value_inf.get(), zero.get()}, "Dynamic limit must be finite"},
      {{X.get(), tau.get(), L.get(), zero.get()}, threshold},
      {{X.get(), tau.get(), L.get(), minus.get()}, threshold},
      {{X.get(), tau.get(), L.get(), value_nan.get()}, threshold},
      {{X.get(), tau.get(), L.get(), value_inf.get()}, "Threshold must be finite"},
  };
  // The message is streamed into the assertion so that a failing case names itself.
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(module.call(1, c.in), c.message)) << c.message;
}

TEST_F(CorvathTest, StagesBendLargeValuesAndFollowTheirOutput) {
  // With tau = 1 the level equals |5| immediately and L = 2, so the first output is 1 + tanh(5 -
  // 1) = 1 + tanh(4).
  const double t4 = std::tanh(4.0);
  // One stage, tau = 1: the level jumps to |f| at once, so a constant 5 gives
  // f_1 = 1 + tanh(4), then f_k+1 = 1 + tanh(5 / f_k - 1).
  std::vector<double> expected{1 + t4};
  // Each further value feeds the previous output back as the level. For example, f_2 = 1 + tanh(5
  // / 1.99933 - 1) = 1 + tanh(1.5008), which is about 1.905.
  for (int k = 1; k < 4; ++k) expected.push_back(1 + std::tanh(5 / expected.back() - 1));
  const Array constant = mexhost::column({5, 5, 5, 5});
  auto Y = level(constant, {1}, 2, 0.01);
  ASSERT_EQ(Y.size(), 4u);
  for (int k = 0; k < 4; ++k) EXPECT_NEAR(Y[k], expected[k], 1e-14) << k;
  // This pins the first value as a literal, independent of the std::tanh arithmetic used to build
  // the expected series.
  EXPECT_NEAR(Y[0], 1.999329299739067, 1e-14);

  const struct {
    const char* what;
    std::size_t rows, cols;
    std::vector<double> X;
    std::vector<double> tau;
    double L, q;
    std::vector<double> Y;
  } cases[] = {
      {"the mirror for negative values", 1, 1, {-5}, {1}, 2, 0.01, {-(1 + t4)}},
      {"the second stage bends the first one's output", 1, 1, {5}, {1, 1}, 2, 0.01,
       {1 + std::tanh(t4)}},
      {"levels start afresh in every column", 2, 2, {5, 5, 5, 5}, {1}, 2, 0.01,
       {1 + t4, expected[1], 1 + t4, expected[1]}},
      // tau = 2: the level moves half way to max(|f|, q) = 0.5, the floor: 0.75.
      {"values within the level pass; q is the level's floor", 2, 1, {0.2, 0.2}, {2}, 2, 0.5,
       {0.2, 0.2 / 0.75}},
      {"L = 1 limits hard", 2, 1, {5, -7}, {1}, 1, 0.01, {1, -1}},
  };
  for (const auto& c : cases) {
    // matrix() fills rows x cols in column-major order, so the 2 x 2 case holds two columns of two
    // samples each.
    Y = level(mexhost::matrix(c.rows, c.cols, c.X), c.tau, c.L, c.q);
    ASSERT_EQ(Y.size(), c.Y.size()) << c.what;
    for (std::size_t k = 0; k < Y.size(); ++k) EXPECT_NEAR(Y[k], c.Y[k], 1e-14) << c.what << ", " << k;
  }
}

TEST_F(CorvathTest, OddBoundedByTheLimitAndTransparentAtFirst) {
  // Random samples of up to 50 times the level through three stages.
  std::mt19937 gen(7);
  std::uniform_real_distribution<double> sample(-50, 50);
  std::vector<double> x(500);
  for (double& v : x) v = sample(gen);
  // 0.75 lies below the limit L = 3, so the first sample must come out unchanged through all three
  // stages.
  x[0] = 0.75;
  std::vector<double> negated(x.size());
  for (std::size_t k = 0; k < x.size(); ++k) negated[k] = -x[k];
  const std::vector<double> tau{1, 3.5, 20};
  const auto Y = level(mexhost::column(x), tau, 3, 0.1);
  const auto Y_negated = level(mexhost::column(negated), tau, 3, 0.1);
  ASSERT_EQ(Y.size(), x.size());
  ASSERT_EQ(Y_negated.size(), x.size());
  // The comparison is exact: transparency at the first sample allows no rounding at all.
  EXPECT_EQ(Y[0], 0.75);
  for (std::size_t k = 0; k < x.size(); ++k) {
    // Negating the input must negate every output exactly, not just within a tolerance.
    EXPECT_EQ(Y_negated[k], -Y[k]) << k;
    // Even samples of up to 50 must never push the output beyond L = 3.
    EXPECT_LE(std::fabs(Y[k]), 3.0) << k;
  }
}

}  // namespace
