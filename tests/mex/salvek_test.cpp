// salvek: box-counting, information and correlation sums of a point set.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using mextest::L2;

class SalvekTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(int nlhs, std::vector<const mxArray*> in) {
    return module.call(nlhs, in);
  }
  mexhost::Module module{mextest::module_path("salvek")};
};

// Points (i + 0.5) / M of an M x M grid when square, else of the diagonal, M = points.
Array grid(int points, bool square) {
  std::vector<double> x, y;
  for (int i = 0; i < points; ++i)
    for (int j = 0; j < (square ? points : 1); ++j) {
      x.push_back((i + 0.5) / points);
      y.push_back(((square ? j : i) + 0.5) / points);
    }
  std::vector<double> values = x;
  values.insert(values.end(), y.begin(), y.end());
  return mexhost::matrix(x.size(), 2, values);
}

TEST_F(SalvekTest, ArgumentChecksInOrder) {
  const Array good_X = mexhost::matrix(2, 2, {0, 1, 0, 1});
  const Array good_P = mexhost::scalar(2);
  const Array no_points = mexhost::matrix(0, 2);
  const Array no_dimension = mexhost::matrix(2, 0);
  const Array too_wide = mexhost::matrix(1, 513);
  const Array empty = mexhost::matrix(0, 0);
  const Array empty_rows = mexhost::matrix(0, 5);
  const Array P_one = mexhost::row({2, 1});
  const Array P_nan = mexhost::scalar(nan);
  const Array P_large = mexhost::row({16384, 16385});
  const Array P_huge = mexhost::scalar(1e300);
  const Array P_negative_huge = mexhost::scalar(-1e300);
  const Array complex_X = mexhost::complex_matrix(2, 1, {0, 1}, {0, 0});
  const Array sparse_P = mexhost::sparse(1, 1, {{0, 0, 2.0}});
  const Array int_P = mexhost::int32_matrix(1, 1, {2});
  const Array char_X = mexhost::char_array("ab");

  const std::string usage =
      "Salvek : Data set of points (row vectors) and number of partitions (per axis) must be "
      "given";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{}, usage},
      {{good_X.get()}, usage},
      // Only real, full double arrays are read as doubles.
      {{complex_X.get(), good_P.get()}, usage},
      {{char_X.get(), good_P.get()}, usage},
      {{good_X.get(), sparse_P.get()}, usage},
      {{good_X.get(), int_P.get()}, usage},
      {{no_points.get(), empty.get()}, "Data set must consist of at least two points (row vectors)"},
      {{no_dimension.get(), empty.get()}, "Data points must be at least of dimension one"},
      {{too_wide.get(), empty.get()}, "Maximal dimension exceeded"},
      {{good_X.get(), empty.get()}, "At least one partition size must be given"},
      {{good_X.get(), empty_rows.get()}, "At least one partition size must be given"},
      {{good_X.get(), P_one.get()}, "Number of bins should be at least greater one"},
      {{good_X.get(), P_nan.get()}, "Number of bins should be at least greater one"},
      {{good_X.get(), P_negative_huge.get()}, "Number of bins should be at least greater one"},
      {{good_X.get(), P_large.get()}, "Number of bins too large"},
      {{good_X.get(), P_huge.get()}, "Number of bins too large"},
  };
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(3, c.in), c.message)) << c.message;
}

TEST_F(SalvekTest, NanAndInfiniteDataMeetTheRangeCheck) {
  const Array P = mexhost::scalar(2);
  // A NaN anywhere, also beside values that are otherwise all equal; an infinity, also as
  // the largest value, which has no last box either.
  const double inf = std::numeric_limits<double>::infinity();
  for (const std::vector<double>& values :
       {std::vector<double>{0, nan, 1, 1}, {nan, 1, 1, 1}, {1, nan, 1, 1}, {0, inf, 1, 1},
        {-inf, 0, 1, 1}, {1e308, -inf, inf, 1}}) {
    const Array X = mexhost::matrix(2, 2, values);
    EXPECT_TRUE(mextest::failed_with(call(3, {X.get(), P.get()}),
                                     "Data values seem not to be in range [0,1]"));
  }
}

// C, I and K as nP x D matrices, requesting all three.
struct Sums {
  std::vector<double> C, I, K;
};

TEST_F(SalvekTest, GridsWhoseBoxesHoldEqualShares) {
  // Every occupied box holds the same share p of the points, so with B boxes
  // C = I = K = log2(1/B) (up to the cut ln 2): -(l + 1) log2 P for the square grid,
  // -log2 P in both columns for the diagonal. P = 2.9 counts as 2.
  const struct {
    int points;
    bool square;
    std::vector<double> P;
    std::vector<double> boxes;  // occupied boxes, column-major like the outputs
  } cases[] = {
      {8, true, {2, 4, 8}, {2, 4, 8, 4, 16, 64}},
      {6, false, {2.9, 3}, {2, 3, 2, 3}},
      {2, false, {2}, {2, 2}},  // [0 0; 1 1] after scaling
  };
  for (const auto& c : cases) {
    const Array X = grid(c.points, c.square);
    const Array P = mexhost::row(c.P);
    const auto r = call(3, {X.get(), P.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 3u);
    for (const auto& out : r.outputs) {
      ASSERT_EQ(mxGetM(out.get()), c.P.size());
      ASSERT_EQ(mxGetN(out.get()), 2u);
      const auto v = mexhost::values(out.get());
      for (std::size_t j = 0; j < v.size(); ++j)
        EXPECT_NEAR(v[j], -std::log(c.boxes[j]) / L2, 1e-13) << "entry " << j;
    }
  }
}

TEST_F(SalvekTest, UnequalSharesAndTheSpecialCases) {
  // Three points, two in one box: p = 2/3 and 1/3 in both columns.
  const Array three = mexhost::matrix(3, 2, {0, 0.1, 1, 0, 0.1, 1});
  const Array P2 = mexhost::scalar(2);
  auto r = call(3, {three.get(), P2.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  const double third = 1.0 / 3;
  const double info = (2 * third) * std::log(2 * third) / L2 + third * std::log(third) / L2;
  const double corr = std::log(4 * third * third + third * third) / L2;
  for (int l = 0; l < 2; ++l) {
    EXPECT_NEAR(mexhost::values(r.outputs[0].get())[l], -1.0 / L2 * std::log(2), 1e-13);
    EXPECT_NEAR(mexhost::values(r.outputs[1].get())[l], info, 1e-13);
    EXPECT_NEAR(mexhost::values(r.outputs[2].get())[l], corr, 1e-13);
  }

  // One point with different coordinates: one box, all zero, C as negative zero.
  const Array single = mexhost::matrix(1, 2, {1, 3});
  const Array P4 = mexhost::scalar(4);
  r = call(3, {single.get(), P4.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  for (const auto& out : r.outputs)
    for (double v : mexhost::values(out.get())) EXPECT_EQ(v, 0.0);
  for (double v : mexhost::values(r.outputs[0].get())) EXPECT_TRUE(std::signbit(v));

  // Identical values: the note, and zero matrices of nP x D.
  const Array same = mexhost::matrix(3, 2, std::vector<double>(6, 0.5));
  const Array P = mexhost::row({2, 4});
  r = call(3, {same.get(), P.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(r.printed, "Data values are indentical, nothing to compute\n");
  for (const auto& out : r.outputs) EXPECT_EQ(mexhost::values(out.get()), std::vector<double>(4, 0.0));
}

TEST_F(SalvekTest, EveryFiniteValueLandsInABoxWhateverItsOffsetAndRange) {
  // One point per box, so C = I = K = -log2 of the points. The largest value is in the
  // last box, the smallest in the first, the others where their share of the range puts
  // them: 0.5 of the range is box 8191 of 16384 (or 8192, the edge lying within the
  // rounding of values near 1e8), 5/9 of it box 2 of 4, 1/2 of it box 1 of 4.
  const struct {
    const char* what;
    std::vector<double> values;
    double P;
  } cases[] = {
      {"a large offset", {1e8, 1e8 + 1}, 16384},
      {"a large offset, the middle", {1e8, 1e8 + 0.5, 1e8 + 1}, 16384},
      {"a range of a few units in the last place", {1, 1 + 1e-15, 1 + 2e-15}, 4},
      {"a range beyond the doubles", {-1e308, 1e308, 0}, 4},
      {"a range of two subnormal units", {0, 5e-324, 1e-323}, 4},
  };
  for (const auto& c : cases) {
    const Array X = mexhost::column(c.values);
    const Array P = mexhost::scalar(c.P);
    const auto r = call(3, {X.get(), P.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    const double expected = -std::log(static_cast<double>(c.values.size())) / L2;
    for (const auto& out : r.outputs)
      EXPECT_NEAR(mexhost::values(out.get()).at(0), expected, 1e-13) << c.what;
  }
}

TEST_F(SalvekTest, OnlyRequestedOutputsAreStored) {
  const Array X = grid(4, true);
  const Array P = mexhost::row({2, 4});
  for (int nlhs : {0, 1, 2, 3}) {
    const auto r = call(nlhs, {X.get(), P.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r)) << "nlhs " << nlhs;  // scratch freed, too
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
    for (const auto& out : r.outputs) {
      ASSERT_NE(out, nullptr);
      EXPECT_EQ(mxGetM(out.get()), 2u);
      EXPECT_EQ(mxGetN(out.get()), 2u);
    }
  }
}

TEST_F(SalvekTest, ABlockThatCannotBeAllocatedIsRanOutOfMemory) {
  if (mextest::under_address_sanitizer()) GTEST_SKIP() << "needs an address-space limit";
  // 4096 points on the diagonal, 512 coordinates, 4096 bins: every point is a box of its
  // own at every level, two million nodes, far beyond 16 MB.
  constexpr int N = 4096, D = 512;
  const Array X = mexhost::matrix(N, D);
  double* x = mxGetPr(X.get());
  for (long l = 0; l < D; ++l)
    for (long k = 0; k < N; ++k) x[k + l * N] = k;
  const Array P = mexhost::scalar(N);
  const int code = mextest::run_with_memory_limit(16ul << 20, [&] {
    return mextest::failed_with(call(1, {X.get(), P.get()}), "Ran out of memory") ? 0 : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
