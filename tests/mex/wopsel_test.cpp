// wopsel: the Henon map x_n = a x_{n-1}^2 + 1 + b x_{n-2}, held within 1000000.

#include "map_series.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace {

const std::string limited = "Values exceed threshold of 1000000, limiting values";

TEST(WopselTest, RowsAndLimitWorkedByHand) {
  mexhost::Module module{mextest::module_path("wopsel")};
  // Fixed point of a = -1.4, b = 0.3: the root of 1.4 x^2 - 0.7 x - 1 = 0.
  const double fixed = 0.6313544770895047;
  const struct {
    std::vector<double> p;     // a, b, x0, y0
    std::vector<double> rows;  // column-major N x 2: x_1 .. x_N, then x_0 .. x_{N-1}
    std::size_t warnings;
  } cases[] = {
      {{-1.4, 0.3, 0, 0}, {1, -0.4, 1.076, 0, 1, -0.4}, 0},
      {{-1.4, 0.3, fixed, fixed}, {fixed, fixed, fixed, fixed}, 0},
      // The start point's earlier value y0 enters the first step only.
      {{0, 2, 5, 3}, {7, 11, 5, 7}, 0},
      // -999, then -9980009 and -1e13 are cut to +1000000, with a warning each.
      {{-10, 0, 10, 0}, {-999, 1e6, 1e6, 10, -999, 1e6}, 2},
      // Exactly 1000000 is within the limit; 1000001 is cut.
      {{0, 999999, 0, 1}, {1e6, 1, 0, 1e6}, 0},
      {{0, 1e6, 0, 1}, {1e6, 1, 0, 1e6}, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "a " << c.p[0] << ", b " << c.p[1]);
    const auto r = mextest::expect_series(module, c.p, 2, c.rows, 1e-12);
    EXPECT_EQ(r.warnings, std::vector<std::string>(c.warnings, limited));
  }
}

}  // namespace
