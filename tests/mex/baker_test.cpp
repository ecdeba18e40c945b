// baker: series of a generalized baker map.

#include "map_series.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(BakerTest, RowsWorkedByHand) {
  mexhost::Module module{mextest::module_path("baker")};
  const struct {
    std::vector<double> p;     // eta, l1, l2, x0, y0
    std::vector<double> rows;  // column-major N x 2: x_1 .. x_N, then y_1 .. y_N
  } cases[] = {
      // y below eta: x = l1 x, y = y / eta; else x = l2 x + 0.5, y = (y - eta) / (1 - eta).
      {{0.5, 0.5, 0.5, 0.2, 0.3}, {0.1, 0.55, 0.6, 0.2}},
      {{0.25, 0.5, 0.25, 0.4, 0.3}, {0.6, 0.3, 1.0 / 15, 4.0 / 15}},
      // y equal to eta takes the upper branch.
      {{0.4, 0.3, 0.5, 0.6, 0.4}, {0.8, 0.24, 0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "eta " << c.p[0] << ", y0 " << c.p[4]);
    mextest::expect_series(module, c.p, 2, c.rows, 1e-15);
  }
}

}  // namespace
