// The argument checks that kintral, wopsel and baker share, and the shape of their output.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using mexhost::Array;

namespace {

// Each entry describes one map module: its usage text for wrong kinds of input, how many parameter
// elements it reads, its messages for too few and for non-finite parameters, and the width of its
// N x columns output.
struct Generator {
  const char* name;
  std::string usage;
  int parameters;
  std::string too_few;
  std::string not_finite;
  int columns;
};

const Generator generators[] = {
    {"kintral", "Kintral : number of samples to compute and parameter vector must be given", 4,
     "Need parameter vector of length 4 (h, e, s, x0)", "Parameters (h, e, s, x0) must be finite",
     1},
    {"wopsel", "Wopsel : number of samples to compute and parameter vector must be given", 4,
     "Need parameter vector of length 4 (a,b,x0,y0)", "Parameters (a,b,x0,y0) must be finite", 2},
    {"baker", "baker : number of samples to compute and parameter vector must be given", 5,
     "Need parameter vector of length 5 (eta,l1,l2,x0,y0)",
     "Parameters (eta,l1,l2,x0,y0) must be finite", 2},
};

constexpr double inf = std::numeric_limits<double>::infinity();

// PrintTo makes gtest show a failing parameter by its module name rather than as raw bytes.
void PrintTo(const Generator& g, std::ostream* os) { *os << g.name; }

class MapGeneratorTest : public ::testing::TestWithParam<Generator> {
 protected:
  mexhost::CallResult call(int nlhs, std::vector<const mxArray*> in) {
    return module.call(nlhs, in);
  }
  // The module is loaded from the name of the current parameter, once per test.
  mexhost::Module module{mextest::module_path(GetParam().name)};
};

TEST_P(MapGeneratorTest, ArgumentChecksInOrder) {
  const Generator& g = GetParam();
  // Parameters that every map can iterate without leaving small values.
  const Array p = mexhost::row(std::vector<double>(g.parameters, 0.25));
  const Array short_p = mexhost::row(std::vector<double>(g.parameters - 1, 0.25));
  const Array empty = mexhost::matrix(0, 0);
  const Array N = mexhost::scalar(3);
  // Each array below is well formed but of a kind the generators refuse: complex, int32, char or
  // sparse. Every one of them gets the usage message.
  const Array complex_N = mexhost::complex_matrix(1, 1, {3}, {0});
  const Array int_N = mexhost::int32_matrix(1, 1, {3});
  const Array char_p = mexhost::char_array(std::string(g.parameters, 'a'));
  const Array sparse_p = mexhost::sparse(1, g.parameters, {{0, 0, 0.25}});
  // The count is cut toward zero before it is checked, so 0.9 becomes 0 and counts as not
  // positive. -1e300 and NaN fail the same check.
  const Array N_fraction = mexhost::scalar(0.9);
  const Array N_negative = mexhost::scalar(-2);
  const Array N_minus_huge = mexhost::scalar(-1e300);
  const Array N_nan = mexhost::scalar(std::numeric_limits<double>::quiet_NaN());
  const Array N_inf = mexhost::scalar(inf);
  // 2^53 + 2 lies beyond 2^53 and is refused as too many, as is inf.
  const Array N_beyond = mexhost::scalar(9007199254740994.0);
  std::vector<double> values(g.parameters, 0.25);
  values.front() = std::numeric_limits<double>::quiet_NaN();
  const Array p_nan = mexhost::row(values);
  values.front() = 0.25;
  // -inf sits in the last element, so the finiteness check has to reach the start point.
  values.back() = -inf;  // the start point
  const Array p_inf = mexhost::row(values);
  const std::string not_positive = "requested number of samples must be positive";
  const std::string too_many = "requested number of samples must not exceed 2^53";

  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{}, g.usage},
      {{N.get()}, g.usage},
      {{empty.get(), p.get()}, g.usage},
      {{complex_N.get(), p.get()}, g.usage},
      {{int_N.get(), p.get()}, g.usage},
      {{N.get(), char_p.get()}, g.usage},
      {{N.get(), sparse_p.get()}, g.usage},
      // The count is cut toward zero before it is checked; the parameters come after it.
      {{N_fraction.get(), short_p.get()}, not_positive},
      {{N_negative.get(), p.get()}, not_positive},
      {{N_minus_huge.get(), p.get()}, not_positive},
      {{N_nan.get(), p.get()}, not_positive},
      // Not a column of 2^63 - 1 rows that no host can create.
      {{N_inf.get(), short_p.get()}, too_many},
      {{N_beyond.get(), p.get()}, too_many},
      {{N.get(), short_p.get()}, g.too_few},
      {{N.get(), empty.get()}, g.too_few},
      {{N.get(), p_nan.get()}, g.not_finite},
      {{N.get(), p_inf.get()}, g.not_finite},
  };
  // The message must match exactly. Pairs such as N_fraction with short_p show that the count is
  // checked before the parameters, because the result is not_positive rather than too_few.
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(1, c.in), c.message)) << c.message;
}

TEST_P(MapGeneratorTest, OutputHasNRowsForAnyShapeOfParameters) {
  const Generator& g = GetParam();
  // The parameter count is the element count: a matrix serves, extra elements are ignored,
  // whatever they hold.
  std::vector<double> values(6, std::numeric_limits<double>::quiet_NaN());
  std::fill(values.begin(), values.begin() + g.parameters, 0.25);
  const Array p = mexhost::matrix(2, 3, values);
  // A count of 3.7 is cut to 3 rows.
  const Array N = mexhost::scalar(3.7);
  // Asking for no outputs still yields the one output.
  for (int nlhs : {0, 1}) {
    const auto r = call(nlhs, {N.get(), p.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 1u);
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 3u);
    EXPECT_EQ(mxGetN(r.outputs[0].get()), static_cast<std::size_t>(g.columns));
  }
}

// The name generator makes each instance end in its module name, for example /kintral.
INSTANTIATE_TEST_SUITE_P(Generators, MapGeneratorTest, ::testing::ValuesIn(generators),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
