// pelquin: centred moving average of every column, by length or by window vector.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class PelquinTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(std::vector<const mxArray*> in) { return module.call(1, in); }
  mexhost::Module module{mextest::module_path("pelquin")};
};

TEST_F(PelquinTest, ArgumentChecksInOrder) {
  const Array X = mexhost::column({1, 2, 3, 4});
  const Array three = mexhost::scalar(3);
  const Array empty = mexhost::matrix(0, 0);
  const Array empty_row = mexhost::matrix(1, 0);
  const Array complex_X = mexhost::complex_matrix(2, 1, {1, 2}, {0, 1});
  const Array sparse_X = mexhost::sparse(2, 1, {{0, 0, 1.0}});
  const Array int_n = mexhost::int32_matrix(1, 1, {3});
  const Array text_w = mexhost::char_array("abc");
  const Array balanced = mexhost::row({1, -1});
  const Array balanced3 = mexhost::column({2, 1, -3});
  const Array one = mexhost::scalar(1);
  const Array almost_two = mexhost::scalar(1.99);
  const Array negative = mexhost::scalar(-5);
  const Array n_nan = mexhost::scalar(nan);

  const std::string usage =
      "moving average filter : input data and length (or window vector) must be given";
  const std::string zero = "Mean of weight vector is zero";
  const std::string too_short = "Average length too short";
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
      {{X.get(), balanced.get()}, zero},
      {{X.get(), balanced3.get()}, zero},
      {{X.get(), one.get()}, too_short},
      {{X.get(), almost_two.get()}, too_short},
      {{X.get(), negative.get()}, too_short},
      {{X.get(), n_nan.get()}, too_short},
  };
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(c.in), c.message)) << c.message;
}

TEST_F(PelquinTest, AveragesWithZerosBeyondTheEnds) {
  const struct {
    const char* what;
    std::size_t rows, cols;
    std::vector<double> X;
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
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    EXPECT_EQ(mxGetM(r.outputs[0].get()), c.rows) << c.what;
    EXPECT_EQ(mxGetN(r.outputs[0].get()), c.cols) << c.what;
    const auto Y = mexhost::values(r.outputs[0].get());
    ASSERT_EQ(Y.size(), c.Y.size()) << c.what;
    for (std::size_t k = 0; k < Y.size(); ++k) EXPECT_NEAR(Y[k], c.Y[k], 1e-14) << c.what << ", " << k;
  }
}

TEST_F(PelquinTest, AWindowFarLongerThanTheColumnSumsOnlyTheColumn) {
  // Every window covers the whole column: each output is the column's sum over n. A
  // length beyond 64 bits counts as the largest one.
  const Array X = mexhost::column({1, 2, 3, 4});
  for (double n : {1e9, 1e300}) {
    const Array length = mexhost::scalar(n);
    const auto r = call({X.get(), length.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    const double expected = 10.0 / (n == 1e9 ? 1e9 : 9223372036854775807.0);
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>(4, expected)) << n;
  }
}

}  // namespace
