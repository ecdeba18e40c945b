// mondrel (cubic spline) and drovask (Akima spline): what they share, tested on both,
// then what each reproduces exactly.

#include "cubic_spline.h"
#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

struct SplineModule {
  std::string name;
  std::string usage;
  bool row;  // the result is a 1 x m row, else an m x 1 column
};

void PrintTo(const SplineModule& m, std::ostream* out) { *out << m.name; }
std::string module_name(const ::testing::TestParamInfo<SplineModule>& info) { return info.param.name; }

class SplineModuleTest : public ::testing::TestWithParam<SplineModule> {
 protected:
  mexhost::CallResult call(const std::vector<double>& x, const std::vector<double>& y,
                           const Array& xx) {
    const Array X = mexhost::row(x), Y = mexhost::column(y);
    return module.call(1, {X.get(), Y.get(), xx.get()});
  }
  // The values of a call that must succeed, after checking the result's shape.
  std::vector<double> interpolate(const std::vector<double>& x, const std::vector<double>& y,
                                  const Array& xx) {
    const auto r = call(x, y, xx);
    EXPECT_TRUE(mextest::returned_cleanly(r));
    if (r.outcome != mexhost::Outcome::returned) return {};
    const std::size_t m = mxGetNumberOfElements(xx.get());
    EXPECT_EQ(mxGetM(r.outputs[0].get()), GetParam().row ? 1 : m);
    EXPECT_EQ(mxGetN(r.outputs[0].get()), GetParam().row ? m : 1);
    return mexhost::values(r.outputs[0].get());
  }
  mexhost::Module module{mextest::module_path(GetParam().name)};
};

INSTANTIATE_TEST_SUITE_P(
    Splines, SplineModuleTest,
    ::testing::Values(SplineModule{"mondrel", "Cubic spline : YY = MYSPLINE(X,Y,XX)", true},
                      SplineModule{"drovask", "Akima interpolation : YY = AKIMA(X,Y,XX)", false}),
    module_name);

TEST_P(SplineModuleTest, ArgumentChecksInOrder) {
  const Array x = mexhost::row({0, 1, 2});
  const Array xx = mexhost::scalar(0.5);
  const Array complex = mexhost::complex_matrix(1, 3, {0, 1, 2}, {0, 0, 1});
  const Array text = mexhost::char_array("abc");
  const Array sparse = mexhost::sparse(1, 1, {{0, 0, 0.5}});
  const Array int32 = mexhost::int32_matrix(1, 3, {0, 1, 2});
  for (const std::vector<const mxArray*>& in : std::vector<std::vector<const mxArray*>>{
           {}, {x.get(), x.get()}, {complex.get(), x.get(), xx.get()},
           {x.get(), text.get(), xx.get()}, {x.get(), x.get(), sparse.get()},
           {int32.get(), x.get(), xx.get()}})
    EXPECT_TRUE(mextest::failed_with(module.call(1, in), GetParam().usage)) << in.size() << " inputs";

  const std::string two_points = "There should be at least two data points.";
  const std::string same_length = "Abscissa and ordinate vector should be of the same length.";
  const std::string ascending = "Data point must be given with ascending x values";
  const struct {
    std::vector<double> x, y;
    std::string message;
  } cases[] = {
      {{}, {}, two_points},
      {{1}, {1, 2}, two_points},
      {{0, 1, 2}, {0, 1}, same_length},
      {{0, 1}, {}, same_length},
      {{0, 1, 1, 2}, {0, 1, 2, 3}, ascending},
      {{0, 2, 1, 3}, {0, 1, 2, 3}, ascending},
      {{3, 2, 1, 0}, {0, 1, 2, 3}, ascending},
      {{0, nan, 2, 3}, {0, 1, 2, 3}, ascending},
  };
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(call(c.x, c.y, xx), c.message)) << c.message;
}

TEST_P(SplineModuleTest, QueriesInStorageOrderAndOrdinatesBeyondTheAbscissaeIgnored) {
  // Both reproduce a line on any grid, inside the data and beyond. The queries form a
  // 2 x 3 matrix, read down its columns; Y has two points more than X.
  const Array xx = mexhost::matrix(2, 3, {-2, 0, 0.5, 3, 4, 7});
  const auto v = interpolate({0, 1, 3, 4}, {1, 3, 7, 9, 1e300, nan}, xx);
  ASSERT_EQ(v.size(), 6u);
  const double expected[] = {-3, 1, 2, 7, 9, 15};
  for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(v[k], expected[k], 1e-12) << "query " << k;

  EXPECT_TRUE(interpolate({0, 1, 3}, {0, 1, 2}, mexhost::matrix(0, 0)).empty());
}

TEST_P(SplineModuleTest, ALineOnAnyGridWhoseDifferencesStayInTheDoubles) {
  // y = 3 x / h + 1 on x = h (0, 1, 2, 3, 4): squares of spacings near 1e155 overflow,
  // of 1e-170 underflow, and subnormal spacings lose digits on the way; the values are
  // the line's all the same, inside the data and beyond. A query h k is k units along
  // (5e-324 k rounds to a whole multiple of the smallest double: its own k).
  for (double h : {1e155, 1e-150, 1e-170, 5e-324, 1e300 / 4}) {
    const std::vector<double> x = {0, h, 2 * h, 3 * h, 4 * h};
    const std::vector<double> y = {1, 4, 7, 10, 13};
    std::vector<double> queries;
    for (double k : {0.5, 2.5, 5.0, -1.0}) queries.push_back(k * h);
    const auto v = interpolate(x, y, mexhost::row(queries));
    ASSERT_EQ(v.size(), queries.size());
    for (std::size_t k = 0; k < v.size(); ++k)
      EXPECT_NEAR(v[k], 3 * (queries[k] / h) + 1, 1e-12) << "spacing " << h << ", query " << queries[k];
  }
}

TEST_P(SplineModuleTest, TheIntervalOfALongerEarlierCallIsNotUsedByAShorterOne) {
  // Lines 2x + 1 on eleven points, then x on three: the last query of the first call is
  // in interval 9, which the second spline does not have.
  const Array late = mexhost::row({1.5, 9.5});
  std::vector<double> x11, y11;
  for (int i = 0; i <= 10; ++i) {
    x11.push_back(i);
    y11.push_back(2 * i + 1);
  }
  EXPECT_EQ(interpolate(x11, y11, late), (std::vector<double>{4, 20}));
  const Array early = mexhost::row({0.5, 1.5, 2.5});
  EXPECT_EQ(interpolate({0, 1, 2}, {0, 1, 2}, early), (std::vector<double>{0.5, 1.5, 2.5}));
  EXPECT_EQ(interpolate(x11, y11, mexhost::row({9.5, 0.5})), (std::vector<double>{20, 2}));
}

TEST_P(SplineModuleTest, QueryOrderDoesNotChangeTheValues) {
  // Ascending queries mostly step to the next piece, descending ones search; between the
  // points and beyond both ends they must agree to the last bit.
  const std::vector<double> x = {0, 0.4, 1, 1.3, 2.5, 3, 4.2, 5};
  const std::vector<double> y = {1, -2, 0.5, 3, 3, -1, 0, 2};
  std::vector<double> ascending;
  for (double t = -1.05; t < 6.5; t += 0.1) ascending.push_back(t);
  const std::vector<double> descending(ascending.rbegin(), ascending.rend());
  const auto up = interpolate(x, y, mexhost::row(ascending));
  auto down = interpolate(x, y, mexhost::row(descending));
  std::reverse(down.begin(), down.end());
  EXPECT_EQ(up, down);
}

TEST_P(SplineModuleTest, NonFiniteQueriesAndOrdinatesFlowThrough) {
  const auto v = interpolate({0, 1, 2, 3}, {0, 1, 2, 3}, mexhost::row({nan, 1.5, -inf}));
  ASSERT_EQ(v.size(), 3u);
  EXPECT_TRUE(std::isnan(v[0]));
  EXPECT_EQ(v[1], 1.5);
  EXPECT_TRUE(std::isnan(interpolate({0, 1, 2, 3}, {0, nan, 2, 3}, mexhost::scalar(0.5))[0]));
}

using Polynomial = std::function<double(double)>;

// Every query of a call against the polynomial that the data came from.
void expect_reproduced(const std::vector<double>& values, const std::vector<double>& queries,
                       const Polynomial& p, const std::string& what) {
  ASSERT_EQ(values.size(), queries.size()) << what;
  for (std::size_t k = 0; k < queries.size(); ++k)
    EXPECT_NEAR(values[k], p(queries[k]), 1e-10 * std::max(1.0, std::fabs(p(queries[k]))))
        << what << " at " << queries[k];
}

struct Reproduction {
  std::string what;
  std::vector<double> x;
  Polynomial p;
};

void expect_module_reproduces(const std::string& name, const std::vector<Reproduction>& cases) {
  mexhost::Module module(mextest::module_path(name));
  for (const auto& c : cases) {
    std::vector<double> y, queries;
    for (double t : c.x) y.push_back(c.p(t));
    // Below, between and beyond the points, at the points, and at the last point.
    const double first = c.x.front(), last = c.x.back();
    queries = {first - 2.5, first - 0.1, first};
    for (std::size_t i = 0; i + 1 < c.x.size(); ++i) {
      queries.push_back(c.x[i] + 0.3 * (c.x[i + 1] - c.x[i]));
      queries.push_back(c.x[i + 1]);
    }
    queries.insert(queries.end(), {last + 0.1, last + 3.7, first + 0.5 * (last - first)});
    const Array X = mexhost::row(c.x), Y = mexhost::row(y), XX = mexhost::row(queries);
    const auto r = module.call(1, {X.get(), Y.get(), XX.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r)) << c.what;
    expect_reproduced(mexhost::values(r.outputs[0].get()), queries, c.p, name + ": " + c.what);
  }
}

const Polynomial cubic = [](double t) { return ((t - 2) * t + 3) * t - 1; };  // t^3 - 2t^2 + 3t - 1

TEST(Mondrel, ReproducesTheLineTheParabolaAndAnyCubic) {
  EXPECT_EQ(cubic(2.5), 9.625);
  EXPECT_EQ(cubic(-1), -7);
  EXPECT_EQ(cubic(5), 89);
  expect_module_reproduces(
      "mondrel", {
                     {"line through 2 points", {1, 3}, [](double t) { return 2 * t - 1; }},
                     {"parabola through 3 points", {-1, 0.5, 2}, [](double t) { return t * t - t + 2; }},
                     {"cubic through 4 points", {0, 1, 2, 3}, cubic},
                     {"cubic through 5 uneven points", {-1, -0.2, 0.5, 2, 2.5}, cubic},
                     {"cubic through 8 uneven points", {-3, -2.9, -1, 0, 0.1, 1.7, 4, 9}, cubic},
                 });
}

TEST(Drovask, ReproducesLinesOnAnyGridAndQuadraticsOnEvenOnes) {
  expect_module_reproduces(
      "drovask", {
                     {"line through 3 points", {0, 1, 5}, [](double t) { return -0.5 * t + 4; }},
                     {"line through 6 uneven points", {-3, -2.9, -1, 0.1, 1.7, 9}, [](double t) { return 3 * t - 1; }},
                     {"quadratic on 3 points", {1, 2, 3}, [](double t) { return t * t - 3 * t + 1; }},
                     {"quadratic on 7 points", {-1.5, -1, -0.5, 0, 0.5, 1, 1.5}, [](double t) { return 2 * t * t + t - 4; }},
                 });
}

TEST(Drovask, AStepIsFollowedWithoutSwingingOnEitherSide) {
  // Data 0, 0, 0, 1, 1, 1 at 0 .. 5, slopes 0 0 1 0 0, continued as 0 0 before and after.
  // At points 2 and 3 one weight is |1 - 0|, the other |0 - 0|, so the slope is that of
  // the flat side, 0: the flat pieces stay flat, and [2, 3] is 3s^2 - 2s^3.
  mexhost::Module module(mextest::module_path("drovask"));
  const Array X = mexhost::row({0, 1, 2, 3, 4, 5});
  const Array Y = mexhost::row({0, 0, 0, 1, 1, 1});
  const Array XX = mexhost::row({-1, 0.5, 1.5, 2, 2.25, 2.5, 3, 4.5, 6});
  const auto r = module.call(1, {X.get(), Y.get(), XX.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  const std::vector<double> expected = {0, 0, 0, 0, 0.15625, 0.5, 1, 1, 1};
  const auto v = mexhost::values(r.outputs[0].get());
  ASSERT_EQ(v.size(), expected.size());
  for (std::size_t k = 0; k < v.size(); ++k) EXPECT_NEAR(v[k], expected[k], 1e-15) << "query " << k;
}

TEST(Drovask, TwoPointsAreTooFewForItsEndPoints) {
  // The points added beyond each end come from the first three and the last three.
  mexhost::Module module(mextest::module_path("drovask"));
  const Array X = mexhost::row({0, 1}), XX = mexhost::scalar(0.5);
  const Array descending = mexhost::row({1, 0});
  EXPECT_TRUE(mextest::failed_with(module.call(1, {X.get(), X.get(), XX.get()}), "Need more input data points"));
  EXPECT_TRUE(mextest::failed_with(module.call(1, {descending.get(), X.get(), XX.get()}),
                                   "Need more input data points"));
}

TEST(CubicSpline, ClampedEndsReproduceACubicGivenItsDerivatives) {
  // p'(t) = 3t^2 - 4t + 3; at -1: 10, at 2.5: 11.75, at 2: 7.
  const struct {
    std::vector<double> x;
    int left_type, right_type;
    double left, right;
  } cases[] = {
      {{-1, -0.2, 0.5, 2, 2.5}, 1, 1, 10, 11.75},
      {{-1, -0.2, 0.5, 2, 2.5}, 1, 0, 10, 0},
      {{-1, -0.2, 0.5, 2, 2.5}, 0, 1, 0, 11.75},
      {{-1, 0.5, 2}, 1, 1, 10, 7},  // three points are enough with both ends given
  };
  for (const auto& c : cases) {
    std::vector<double> y;
    for (double t : c.x) y.push_back(cubic(t));
    const cubic_spline<double const*> s(static_cast<long>(c.x.size()), c.left_type, c.right_type,
                                        c.x.data(), y.data(), c.left, c.right);
    ASSERT_EQ(s.status, 0);
    for (double t = -3; t <= 5; t += 0.25)
      EXPECT_NEAR(s.eval(t), cubic(t), 1e-10 * std::max(1.0, std::fabs(cubic(t))))
          << c.x.size() << " points, ends " << c.left_type << c.right_type << ", t " << t;
  }
}

}  // namespace
