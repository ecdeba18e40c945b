// kintral: series of a generalized tent map.

#include "map_series.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(KintralTest, SeriesWorkedByHand) {
  mexhost::Module module{mextest::module_path("kintral")};
  const struct {
    std::vector<double> p;  // h, e, s, x0
    std::vector<double> x;  // x_1 .. x_N
  } cases[] = {
      // e = 1 makes g the identity, whatever h: the plain tent map.
      {{0.3, 1, 1, 0.2}, {0.4, 0.8, 0.4}},
      {{7, 1, 1, 0.2}, {0.4, 0.8, 0.4}},
      {{0.5, 1, 1, 2.0 / 3}, {2.0 / 3, 2.0 / 3}},  // its fixed point
      // g(0) = 0 and g(1) = 1 for any h and e: the middle goes to s, the ends to 0.
      {{0.8, 3, 0.9, 0.5}, {0.9}},
      {{0.8, 3, 0.9, 0}, {0, 0, 0}},
      {{0.8, 3, 0.9, 1}, {0}},
      // h = 1/2, e = 2: g(a) = ((1 + a)^2 - 1) / 3; |2x - 1| = 0.6 gives 0.52, then
      // |2 * 0.48 - 1| = 0.04 gives 0.0272.
      {{0.5, 2, 1, 0.2}, {0.48, 0.9728}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << "h " << c.p[0] << ", x0 " << c.p[3]);
    mextest::expect_series(module, c.p, 1, c.x, 1e-14);
  }
}

}  // namespace
