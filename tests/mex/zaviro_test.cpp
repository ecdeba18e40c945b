// zaviro: auto mutual information of a series of rank values.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

using mexhost::Array;

namespace {

// Drives the zaviro module through the host in four ways. It checks each kind of bad argument and
// the message it gets. It checks that samples outside [0, 1) are refused after the first partition
// note is printed. It checks mutual information values worked out by hand, and it checks that the
// pair structure fails with an out-of-memory error under an address-space limit. The fixture loads
// the module once per test, and call passes the inputs and the requested output count through
// unchanged. Results are compared within 1e-13, and the printed notes are compared as exact text.
constexpr double nan = std::numeric_limits<double>::quiet_NaN();
using mextest::L2;
// Used by the hand-worked expectations 8/3 - log2 3 and 5/3 - log2 3 in KnownSeries.
const double log2_3 = std::log(3.0) / L2;

class ZaviroTest : public ::testing::Test {
 protected:
  // nlhs goes through as given, so KnownSeries can ask for no outputs and still find one stored.
  mexhost::CallResult call(int nlhs, std::vector<const mxArray*> in) {
    return module.call(nlhs, in);
  }
  mexhost::Module module{mextest::module_path("zaviro")};
};

// Each case breaks exactly one input, so the message shows which check fired. The lag and
// partition checks run on the four-sample series x.
TEST_F(ZaviroTest, ArgumentChecksInOrder) {
  const Array x = mexhost::row({0, 0.5, 0, 0.5});
  const Array lag0 = mexhost::scalar(0);
  const Array P = mexhost::scalar(2);
  const Array empty = mexhost::matrix(0, 0);
  const Array empty_rows = mexhost::matrix(0, 4);
  // With n = 4 samples, a lag of 4 leaves no pair to count and is refused. NaN and 1e300 get the
  // same "too short" message, not the sign message.
  const Array lag_n = mexhost::scalar(4);
  const Array lag_nan = mexhost::scalar(nan);
  const Array lag_huge = mexhost::scalar(1e300);
  const Array lag_minus_one = mexhost::scalar(-1);
  const Array lag_minus_huge = mexhost::scalar(-1e300);
  // The 3 passes but the 1.5 after it is refused, so every entry of P is checked, not only the
  // first.
  const Array P_one = mexhost::row({3, 1.5});
  const Array P_nan = mexhost::scalar(nan);
  // A column of partition counts is read like a row. 16385 is refused while 16384 is accepted in
  // the memory test below.
  const Array P_large = mexhost::column({2, 16385});
  const Array complex_x = mexhost::complex_matrix(1, 2, {0, 0.5}, {1, 1});
  const Array sparse_P = mexhost::sparse(1, 1, {{0, 0, 2.0}});
  const Array char_lag = mexhost::char_array("1");

  const std::string usage =
      "zaviro : Scalar time series, maximal timelag and number of partitions per axis must be "
      "given";
  const std::string too_short = "Length of time series much to short for given timelag";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{x.get(), lag0.get()}, usage},
      // Only real, full double arrays are read as doubles; a scalar must have an element.
      {{complex_x.get(), lag0.get(), P.get()}, usage},
      {{x.get(), empty.get(), P.get()}, usage},
      {{x.get(), char_lag.get(), P.get()}, usage},
      {{x.get(), lag0.get(), sparse_P.get()}, usage},
      {{x.get(), lag_n.get(), P.get()}, too_short},
      {{x.get(), lag_nan.get(), P.get()}, too_short},
      {{x.get(), lag_huge.get(), P.get()}, too_short},
      {{empty_rows.get(), lag0.get(), P.get()}, too_short},  // no samples, whatever the shape
      {{x.get(), lag_minus_one.get(), P.get()}, "Maximal timelag may not be negative"},
      {{x.get(), lag_minus_huge.get(), P.get()}, "Maximal timelag may not be negative"},
      {{x.get(), lag0.get(), empty.get()}, "At least one partition size must be given"},
      {{x.get(), lag0.get(), P_one.get()}, "Number of bins should be at least greater one"},
      {{x.get(), lag0.get(), P_nan.get()}, "Number of bins should be at least greater one"},
      {{x.get(), lag0.get(), P_large.get()}, "Number of bins too large"},
  };
  // The message is streamed into the failure so a broken case names itself.
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(1, c.in), c.message)) << c.message;
}

// The first partition count is announced before the samples are checked. The second one (4) is
// never reached, so exactly one note is printed.
TEST_F(ZaviroTest, ValuesOutsideTheUnitIntervalEndTheCallAfterTheNote) {
  const Array lag = mexhost::scalar(0);
  const Array P = mexhost::row({2, 4});
  // 1.0 is refused because the interval is half-open. NaN fails the range test as well.
  for (double bad : {1.0, -0.1, nan}) {
    const Array x = mexhost::row({0.2, bad, 0.7});
    const auto r = call(1, {x.get(), lag.get(), P.get()});
    EXPECT_TRUE(mextest::failed_with(r, "Data values must be rang values in the range [0 1)"));
    EXPECT_EQ(r.printed, "Number of partitions per axis   : 2\n");
  }
}

TEST_F(ZaviroTest, KnownSeries) {
  // Worked by hand. The marginals come from all n samples, the pairs are the first
  // n - maxlag ones for every lag: for (0, .5, 0, .5) the three pairs of lag 0 are
  // (0,0) twice and (1,1) once, so I = 2/3 log2(8/3) + 1/3 log2(4/3) = 8/3 - log2 3.
  const struct {
    std::vector<double> x;
    int maxlag;
    std::vector<double> P;
    std::vector<double> I;  // column-major (maxlag + 1) x nP
  } cases[] = {
      {{0, 0.5, 0, 0.5}, 1, {2, 4}, std::vector<double>(4, 8.0 / 3 - log2_3)},
      // Lag 1 pairs (0,0) (0,1) (1,1) (1,0) (0,0) (0,1): 5/3 - log2 3.
      {{0, 0.2, 0.5, 0.7, 0.1, 0.3, 0.6, 0.9}, 2, {2}, {8.0 / 3 - log2_3, 5.0 / 3 - log2_3, 8.0 / 3 - log2_3}},
      // Lag 0 is the entropy of the histogram (1/2, 1/4, 1/4).
      {{0.1, 0.2, 0.6, 0.3}, 0, {4}, {1.5}},
  };
  // The series goes in as a column and P as a row, in contrast to the row x of the argument
  // checks.
  for (const auto& c : cases) {
    const Array x = mexhost::column(c.x);
    const Array lag = mexhost::scalar(c.maxlag);
    const Array P = mexhost::row(c.P);
    const auto r = call(0, {x.get(), lag.get(), P.get()});  // stored even for nlhs = 0
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 1u);
    // Rows are lags 0 through maxlag and columns are partition counts, so case two gives a 3 x 1
    // result.
    EXPECT_EQ(mxGetM(r.outputs[0].get()), static_cast<std::size_t>(c.maxlag + 1));
    EXPECT_EQ(mxGetN(r.outputs[0].get()), c.P.size());
    const auto I = mexhost::values(r.outputs[0].get());
    ASSERT_EQ(I.size(), c.I.size());
    for (std::size_t j = 0; j < I.size(); ++j) EXPECT_NEAR(I[j], c.I[j], 1e-13) << "entry " << j;
    std::string notes;
    // One note per partition count, written as an integer, in the order P gives them.
    for (double p : c.P) notes += "Number of partitions per axis   : " + std::to_string(int(p)) + "\n";
    EXPECT_EQ(r.printed, notes);
  }
}

TEST_F(ZaviroTest, APairTreeThatCannotGrowIsRanOutOfMemory) {
  if (mextest::under_address_sanitizer()) GTEST_SKIP() << "needs an address-space limit";
  // A million random samples on 16384 bins: lag 1 has about a million distinct pairs,
  // far beyond 16 MB of nodes.
  std::mt19937 rng(3);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> samples(1'000'000);
  for (double& v : samples) v = uniform(rng);
  const Array x = mexhost::column(samples);
  // Releases the test's own copy so that only the array's samples stay allocated while the limit
  // applies.
  samples = {};
  const Array lag = mexhost::scalar(1);
  const Array P = mexhost::scalar(16384);
  // The limit applies in a separate run whose exit code reports the outcome: 0 only when the call
  // ends with the module's out-of-memory error.
  const int code = mextest::run_with_memory_limit(16ul << 20, [&] {
    return mextest::failed_with(call(1, {x.get(), lag.get(), P.get()}), "zaviro : Ran out of memory")
               ? 0
               : 1;
  });
  EXPECT_EQ(code, 0);
}

}  // namespace
