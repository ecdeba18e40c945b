// fennick: delay embedding with a dimension, delay and shift per channel.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class FennickTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(int nlhs, std::vector<const mxArray*> in) {
    return module.call(nlhs, in);
  }
  mexhost::Module module{mextest::module_path("fennick")};
};

// Channels as columns: channel c holds base_c + 1, base_c + 2, ..., so every value tells
// its channel and sample.
Array channels(std::size_t N, const std::vector<double>& bases) {
  std::vector<double> values;
  for (double base : bases)
    for (std::size_t t = 0; t < N; ++t) values.push_back(base + t + 1);
  return mexhost::matrix(N, bases.size(), values);
}

TEST_F(FennickTest, ArgumentChecksInOrder) {
  const Array X = channels(6, {0, 10});
  const Array one_channel = channels(6, {0});
  const Array no_channel = mexhost::matrix(6, 0);
  const Array two = mexhost::row({2, 2});
  const Array ones = mexhost::row({1, 1});
  const Array shift0 = mexhost::scalar(0);
  const Array complex_row = mexhost::complex_matrix(1, 2, {1, 1}, {1, 0});
  const Array complex_X = mexhost::complex_matrix(2, 2, {1, 2, 3, 4}, {0, 0, 0, 0});
  const Array sparse_row = mexhost::sparse(1, 2, {{0, 0, 1.0}, {0, 1, 1.0}});
  const Array int_row = mexhost::int32_matrix(1, 2, {1, 1});
  const Array text = mexhost::char_array("ab");
  const Array column = mexhost::column({1, 1});
  const Array three = mexhost::row({1, 1, 1});
  const Array empty_row = mexhost::matrix(1, 0);
  const Array zero_dims = mexhost::row({1, 0});
  const Array below_one = mexhost::row({2, 0.9});
  const Array nan_dims = mexhost::row({nan, 1});
  const Array minus_one = mexhost::row({1, -1});
  const Array nan_delays = mexhost::row({1, nan});
  const Array shifts_wide = mexhost::row({0, 0});
  const Array shift2 = mexhost::scalar(2);
  const Array shift_nan = mexhost::scalar(nan);
  const Array shift_minus = mexhost::scalar(-1);
  const Array inf_dims = mexhost::row({2, inf});
  const Array beyond_dims = mexhost::row({9007199254740994.0, 1});
  const Array inf_delays = mexhost::row({inf, 1});
  const Array three_one = mexhost::row({3, 1});
  const Array half_delays = mexhost::row({4503599627370496.0, 1});  // a window of 2^53 + 1

  const std::string count = "wrong number of input arguments";
  const std::string arg4 = "corrupt input arg 4";
  const std::string arg3 = "corrupt input arg 3";
  const std::string arg12 = "corrupt input arg 1 or 2";
  const std::string dimensions = "wrong matrix dimensions";
  const std::string values = "dims must be at least 1 and delays not negative";
  const std::string shifts = "shifts out of range";
  const std::string too_large = "dims, delays and their windows must not exceed 2^53";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{}, count},
      {{X.get()}, count},
      {{X.get(), two.get(), ones.get(), shift0.get(), shift0.get()}, count},
      // The types of inputs 4 and 3 are tested before those of 1 and 2; complex, sparse
      // and other classes alike.
      {{complex_X.get(), complex_row.get(), complex_row.get(), sparse_row.get()}, arg4},
      {{complex_X.get(), complex_row.get(), int_row.get(), shift0.get()}, arg3},
      {{complex_X.get(), two.get(), text.get()}, arg3},
      {{X.get(), sparse_row.get(), sparse_row.get()}, arg3},
      {{complex_X.get(), two.get()}, arg12},
      {{X.get(), int_row.get()}, arg12},
      {{X.get(), sparse_row.get(), ones.get()}, arg12},
      {{one_channel.get(), two.get(), ones.get(), text.get()}, arg4},  // even for one channel
      // Sizes, before any value is read.
      {{no_channel.get(), empty_row.get()}, dimensions},
      {{X.get(), two.get(), column.get()}, dimensions},
      {{X.get(), column.get()}, dimensions},
      {{X.get(), zero_dims.get(), three.get()}, dimensions},
      {{X.get(), three.get()}, dimensions},
      {{X.get(), two.get(), ones.get(), shifts_wide.get()}, dimensions},
      // Values: truncated toward zero, a NaN fails.
      {{X.get(), zero_dims.get()}, values},
      {{X.get(), below_one.get()}, values},
      {{X.get(), nan_dims.get()}, values},
      {{X.get(), two.get(), minus_one.get()}, values},
      {{X.get(), two.get(), nan_delays.get()}, values},
      {{X.get(), zero_dims.get(), ones.get(), shift2.get()}, values},
      // Beyond 2^53, and windows (m - 1) tau + 1 beyond it, which w could not hold.
      {{X.get(), inf_dims.get()}, too_large},
      {{X.get(), beyond_dims.get(), ones.get()}, too_large},
      {{X.get(), two.get(), inf_delays.get()}, too_large},
      {{X.get(), three_one.get(), half_delays.get()}, too_large},
      {{X.get(), inf_dims.get(), ones.get(), shift2.get()}, too_large},
      {{X.get(), two.get(), ones.get(), shift2.get()}, shifts},
      {{X.get(), two.get(), ones.get(), shift_minus.get()}, shifts},
      {{X.get(), two.get(), ones.get(), shift_nan.get()}, shifts},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(mextest::failed_with(call(2, c.in), c.message)) << c.message;
}

struct Embedding {
  std::vector<double> X_bases;  // channels of N samples, see channels()
  std::size_t N;
  std::vector<double> dims, delays, shifts;  // delays and shifts left out when empty
  double w;
  std::size_t rows;
  std::vector<double> E;  // column-major
};

TEST_F(FennickTest, Embeddings) {
  const Embedding cases[] = {
      // The last sample is never part of a row.
      {{0}, 5, {2}, {}, {}, 2, 3, {2, 3, 4, 1, 2, 3}},
      // Columns X(t, 0), X(t - 2, 0), X(t, 1) for t = 2 .. N - 2.
      {{0, 10}, 6, {2, 1}, {2, 1}, {}, 3, 3, {3, 4, 5, 1, 2, 3, 13, 14, 15}},
      // Windows 1 and 5: w = 5, the first channel starts at t = 4.
      {{0, 10}, 7, {1, 3}, {5, 2}, {}, 5, 2, {5, 6, 15, 16, 13, 14, 11, 12}},
      // Dimensions and delays are truncated toward zero; a delay of 0 repeats a sample.
      {{0}, 4, {2.9}, {1.7}, {}, 2, 2, {2, 3, 1, 2}},
      {{0}, 3, {2}, {-0.5}, {}, 1, 2, {1, 2, 1, 2}},
      // A shift of 1 reaches the last sample, and only through the shifted channel.
      {{0, 10}, 6, {2, 2}, {1, 1}, {1}, 2, 4, {2, 3, 4, 5, 1, 2, 3, 4, 13, 14, 15, 16, 12, 13, 14, 15}},
      // The lowest shift (m - 1) tau - (w - 1) = -4 reaches the first sample.
      {{0, 10}, 7, {3, 1}, {2, 1}, {-4.9}, 5, 2, {5, 6, 3, 4, 1, 2, 11, 12}},
      // One channel: its shifts are never read, whatever they hold.
      {{0}, 3, {1}, {1}, {7, nan, 9}, 1, 2, {1, 2}},
      // No more rows than samples: N = w and N < w give none.
      {{0}, 3, {3}, {}, {}, 3, 0, {}},
      {{0, 10}, 3, {2, 5}, {}, {0}, 5, 0, {}},
  };
  for (const Embedding& c : cases) {
    const Array X = channels(c.N, c.X_bases);
    const Array dims = mexhost::row(c.dims);
    const Array delays = mexhost::row(c.delays.empty() ? std::vector<double>(c.dims.size(), 1) : c.delays);
    const Array shifts = c.shifts.size() == 1 ? mexhost::scalar(c.shifts[0]) : mexhost::row(c.shifts);
    std::vector<const mxArray*> in{X.get(), dims.get()};
    if (!c.delays.empty() || !c.shifts.empty()) in.push_back(delays.get());
    if (!c.shifts.empty()) in.push_back(shifts.get());
    const auto r = call(2, in);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    const mxArray* E = r.outputs.at(0).get();
    double columns = 0;
    for (double m : c.dims) columns += static_cast<long>(m);
    EXPECT_EQ(mxGetM(E), c.rows);
    EXPECT_EQ(mxGetN(E), columns);
    EXPECT_EQ(mexhost::values(E), c.E);
    EXPECT_EQ(mexhost::values(r.outputs.at(1).get()), std::vector<double>{c.w});
  }
}

TEST_F(FennickTest, WindowIsReturnedOnlyWhenAskedFor) {
  const Array X = channels(5, {0});
  const Array dims = mexhost::scalar(2);
  for (int nlhs : {0, 1}) {
    const auto r = call(nlhs, {X.get(), dims.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 3u);
  }
}

TEST_F(FennickTest, TheLongestWindowsGiveNoRows) {
  // Windows up to 2^53, far beyond the samples: no rows, returned at once, w exact.
  const Array one_channel = channels(3, {0});
  const Array dims = mexhost::scalar(9007199254740992.0);
  const Array delays = mexhost::row({2.0, 4503599627370496.0});  // (2 - 1) 2^52 + 1 with dims 2
  const Array X = channels(3, {0, 10});
  const Array two = mexhost::row({2, 2});
  const struct {
    std::vector<const mxArray*> in;
    std::size_t columns;
    double w;
  } cases[] = {
      {{one_channel.get(), dims.get()}, 9007199254740992u, 9007199254740992.0},
      {{X.get(), two.get(), delays.get()}, 4, 4503599627370497.0},
  };
  for (const auto& c : cases) {
    const auto r = call(2, c.in);
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.w;
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 0u) << c.w;
    EXPECT_EQ(mxGetN(r.outputs[0].get()), c.columns) << c.w;
    EXPECT_EQ(mexhost::values(r.outputs[1].get()), std::vector<double>{c.w});
  }
}

TEST_F(FennickTest, ResultsThatCannotBeHeldAreRefusedBeforeTheyAreMade) {
  // (N - w) x sum(dims) doubles, with delays 0 so that w = 1: the byte counts reach 2^64 and
  // beyond, where they used to wrap around to a block far smaller than the rows written.
  const double p53 = 9007199254740992.0;
  const struct {
    std::size_t N;
    std::vector<double> dims;
    std::string size;
  } cases[] = {
      {257, {p53}, "256 x 9007199254740992 doubles (1.845e+19 bytes)"},
      {129, {p53, p53}, "128 x 18014398509481984 doubles (1.845e+19 bytes)"},
      {1048577, {2199023255553.0}, "1048576 x 2199023255553 doubles (1.845e+19 bytes)"},
      {200, {p53}, "199 x 9007199254740992 doubles (1.434e+19 bytes)"},
      // 2^60 doubles are 2^63 bytes, one more than a block may take.
      {129, {p53}, "128 x 9007199254740992 doubles (9.223e+18 bytes)"},
      // Columns beyond 64 bits: 1025 times 2^53.
      {3, std::vector<double>(1025, p53),
       "2 x 9232379236109516800 doubles (1.477e+20 bytes)"},
  };
  for (const auto& c : cases) {
    const Array X = mexhost::matrix(c.N, c.dims.size());
    const Array dims = mexhost::row(c.dims);
    const Array delays = mexhost::row(std::vector<double>(c.dims.size(), 0));
    const Array shifts = mexhost::row(std::vector<double>(c.dims.size() - 1, 0));
    const std::string asked = "result too large: " + std::to_string(c.N) +
                              " samples of X, window w = 1 and the sum of dims ask for ";
    EXPECT_TRUE(mextest::failed_with(call(2, {X.get(), dims.get(), delays.get(), shifts.get()}),
                                     asked + c.size));
  }
}

TEST_F(FennickTest, ResultsWithinTheBoundAreLeftToTheHost) {
  // 127 x 2^53 doubles, one row less than the 2^60 refused: the host cannot give them.
  if (mextest::under_address_sanitizer()) GTEST_SKIP() << "the sanitizer ends a failed huge allocation";
  const Array X = mexhost::matrix(128, 1);
  const Array dims = mexhost::scalar(9007199254740992.0);
  const Array delays = mexhost::scalar(0);
  EXPECT_TRUE(mextest::failed_with(call(2, {X.get(), dims.get(), delays.get()}),
                                   "Out of memory: failed to allocate 9151314442816847872 bytes"));
}

}  // namespace
