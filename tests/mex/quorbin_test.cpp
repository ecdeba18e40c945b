// quorbin: generalized dimensions from nearest-neighbour distances.

#include "generalized_dimension.h"
#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

TEST(QuorbinLogGamma, AgreesWithTheStandardLibrary) {
  for (double x : {0.5, 0.999, 1.0, 1.001, 1.5, 2.0, 5.0, 10.0, 100.0})
    EXPECT_NEAR(quorbin::log_gamma(x), std::lgamma(x), 1e-9 * std::max(1.0, std::fabs(std::lgamma(x))))
        << "x " << x;
}

TEST(QuorbinMinimiser, FindsTheMinimumOfUnimodalFunctionsWithinTheTolerance) {
  const double c = (3 - std::sqrt(5.0)) / 2;
  EXPECT_EQ(quorbin::relative_precision(), std::ldexp(1.0, -26));
  const struct {
    const char* name;
    double (*f)(double);
    double a, b, minimum;
  } cases[] = {
      {"parabola", [](double x) { return (x - 0.3) * (x - 0.3); }, 0, 1, 0.3},
      {"cos", [](double x) { return std::cos(x); }, 3, 4, M_PI},
      {"kink", [](double x) { return std::fabs(x - 0.7); }, 0, 1, 0.7},
      {"rising", [](double x) { return x; }, 0, 1, 0},
      {"falling", [](double x) { return -x; }, 0, 1, 1},
      {"wide", [](double x) { return std::log(1 + (x - 2.5) * (x - 2.5)); }, 0, 1e6, 2.5},
      // No NaN is below another: the first point is kept while the bracket shrinks.
      {"nan", [](double) { return nan; }, 0, 1, c},
  };
  for (const auto& k : cases) {
    const double tol = 1e-4;
    EXPECT_NEAR(quorbin::minimise(k.f, k.a, k.b, tol), k.minimum, tol) << k.name;
  }
}

TEST(QuorbinMinimiser, ParabolasOnlyWhereTheyLandWellInsideTheBracket) {
  std::vector<double> points;
  const double found = quorbin::minimise(
      [&](double x) {
        points.push_back(x);
        return (x - 0.3) * (x - 0.3);
      },
      0.0, 1.0, 1e-4);
  // (x - 0.3)^2 on [0, 1], worked by hand. The golden point c, then a golden step into
  // the larger part, to 1 - c; the bracket is [0, 1 - c]. The last three points hold
  // only two distinct ones, which make no parabola: a golden step into the larger part,
  // to 1 - 2c; the bracket is [0, c]. Three distinct points give the vertex, 0.3 (the
  // bracket becomes [1 - 2c, c]), and again, a step shorter than tol1, which moves by
  // tol1 = 2^-26 |x| + tol / 3; the bracket is [1 - 2c, 0.3 + tol1]. The vertex is once
  // more 0.3, closer than 2 tol1 to the bracket's end: a golden step into the larger part.
  const double c = (3 - std::sqrt(5.0)) / 2;
  const double tol1 = std::ldexp(0.3, -26) + 1e-4 / 3;
  const double expected[] = {c, 1 - c, 1 - 2 * c, 0.3, 0.3 + tol1, 0.3 + c * (1 - 2 * c - 0.3)};
  ASSERT_GE(points.size(), std::size(expected));
  for (std::size_t k = 0; k < std::size(expected); ++k)
    EXPECT_NEAR(points[k], expected[k], 1e-12) << "point " << k;
  for (std::size_t k = std::size(expected); k < points.size(); ++k) {
    EXPECT_GT(points[k], expected[5]);
    EXPECT_LT(points[k], 0.3 + tol1);
  }
  EXPECT_NEAR(found, 0.3, 1e-4);
}

class QuorbinTest : public ::testing::Test {
 protected:
  // The call with the distances (n x K), the gammas and the three orders.
  mexhost::CallResult call(int nlhs, const Array& dists, const std::vector<double>& gammas,
                           double kmin_low, double kmin_high, double kmax) {
    const Array g = mexhost::row(gammas);
    const Array low = mexhost::scalar(kmin_low), high = mexhost::scalar(kmin_high),
                top = mexhost::scalar(kmax);
    return module.call(nlhs, {dists.get(), g.get(), low.get(), high.get(), top.get()});
  }
  mexhost::Module module{mextest::module_path("quorbin")};
};

// The mean distances to the k-th neighbour (k = 1 .. K) of points spread uniformly in
// this many dimensions, as a 1 x K row: Gamma(k + gamma/dimension) / Gamma(k) to the
// power 1/gamma, or exp(psi(k) / dimension) for gamma 0.
Array neighbour_law(double gamma, double dimension, int K) {
  std::vector<double> d;
  double psi = -0.5772156649015329;
  for (int k = 1; k <= K; ++k) {
    if (gamma != 0)
      d.push_back(std::exp((std::lgamma(k + gamma / dimension) - std::lgamma(k)) / gamma));
    else
      d.push_back(std::exp(psi / dimension));
    psi += 1.0 / k;
  }
  return mexhost::row(d);
}

TEST_F(QuorbinTest, ArgumentChecksInOrder) {
  const Array dists = mexhost::matrix(2, 4, {1, 2, 3, 4, 5, 6, 7, 8});
  const Array g = mexhost::scalar(1);
  const Array one = mexhost::scalar(1), two = mexhost::scalar(2), three = mexhost::scalar(3);
  const Array empty = mexhost::matrix(0, 0);
  const Array complex = mexhost::complex_matrix(2, 1, {1, 2}, {0, 0});
  const Array sparse = mexhost::sparse(1, 1, {{0, 0, 1.0}});
  const Array text = mexhost::char_array("3");
  const std::string usage = "quorbin : distances, gammas, kmin_low, kmin_high and kmax must be given";
  for (const std::vector<const mxArray*>& in : std::vector<std::vector<const mxArray*>>{
           {dists.get(), g.get(), one.get(), two.get()},
           {complex.get(), g.get(), one.get(), two.get(), three.get()},
           {dists.get(), sparse.get(), one.get(), two.get(), three.get()},
           {dists.get(), g.get(), empty.get(), two.get(), three.get()},
           {dists.get(), g.get(), one.get(), two.get(), text.get()}})
    EXPECT_TRUE(mextest::failed_with(module.call(1, in), usage)) << in.size() << " inputs";

  const std::string positive = "kmin must be positive";
  const std::string greater = "kmax must be greater kmin_upper";
  const std::string upper = "kmin_upper must be greater or equal to kmin_lower";
  const std::string length = "kmax may not exceed length of v";
  const struct {
    double low, high, kmax;
    std::string message;
  } cases[] = {
      {0, 1, 2, positive},       {0.9, 1, 2, positive}, {nan, 1, 2, positive},
      {-1e300, 1, 2, positive},  {1, 2, 2, greater},    {5, 3, 3, greater},
      {1, nan, 2, greater},      {1, 1, nan, greater},  {1e300, 1e300, 1e300, greater},
      {3, 2, 4, upper},          {1, 1, 5, length},     {1, 1, 1e300, length},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(mextest::failed_with(call(1, dists, {1}, c.low, c.high, c.kmax), c.message))
        << c.low << ", " << c.high << ", " << c.kmax;

  // Last, and before the outputs: without a finite gamma there is no mean and no bracket.
  for (const std::vector<double>& gammas : {std::vector<double>{1, inf}, {-inf}, {nan, 1}}) {
    EXPECT_TRUE(mextest::failed_with(call(3, dists, gammas, 1, 2, 3), "quorbin : gammas must be finite"));
    EXPECT_TRUE(mextest::failed_with(call(1, dists, gammas, 0, 2, 3), positive));
  }
}

TEST_F(QuorbinTest, MeansThatAreNoNumbersGiveNoDimension) {
  // A NaN distance makes its column's mean NaN, and so does having no reference point at
  // all: the fits that reach such a mean give NaN, in D and in their rows of F, and the
  // others their dimension. Rows kmin .. kmax = 2 .. 3 for kmin = 2 and 1 .. 3 for kmin = 1.
  const Array law = neighbour_law(1, 2, 4);
  std::vector<double> row = mexhost::values(law.get());
  row[3] = nan;  // the 4th neighbour: beyond kmax
  const Array beyond_kmax = mexhost::row(row);
  row[3] = 1;
  row[0] = nan;  // the 1st neighbour: only the fit with kmin = 1 reaches it
  const Array first_nan = mexhost::row(row);

  auto r = call(3, beyond_kmax, {1}, 1, 2, 3);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  for (double D : mexhost::values(r.outputs[0].get())) EXPECT_NEAR(D, 2, 1e-3);

  r = call(3, first_nan, {1}, 1, 2, 3);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  auto D = mexhost::values(r.outputs[0].get());
  EXPECT_TRUE(std::isnan(D[0])) << D[0];
  EXPECT_NEAR(D[1], 2, 1e-3);
  auto F = mexhost::values(r.outputs[2].get());
  EXPECT_TRUE(std::isnan(F[0])) << F[0];  // left by the fit with kmin = 1
  EXPECT_FALSE(std::isnan(F[1]) || std::isnan(F[2]));  // the fit with kmin = 2 came last
  EXPECT_EQ(F[3], 0.0);

  const Array none = mexhost::matrix(0, 4);
  r = call(3, none, {1, 0, -1}, 1, 2, 3);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  ASSERT_EQ(mexhost::values(r.outputs[0].get()).size(), 6u);
  for (double d : mexhost::values(r.outputs[0].get())) EXPECT_TRUE(std::isnan(d)) << d;
  F = mexhost::values(r.outputs[2].get());
  for (std::size_t k = 0; k < F.size(); ++k)
    EXPECT_EQ(std::isnan(F[k]), k % 4 != 3) << "entry " << k;  // rows 1 .. 3 of each column
}

TEST_F(QuorbinTest, GeneralizedMeansOfEachColumn) {
  // Columns (1, 4) and (2, 8).
  const Array dists = mexhost::matrix(2, 2, {1, 4, 2, 8});
  const auto r = call(2, dists, {1, 2, 0, -1}, 1, 1, 2);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  ASSERT_EQ(mxGetM(r.outputs[1].get()), 2u);
  ASSERT_EQ(mxGetN(r.outputs[1].get()), 4u);
  const std::vector<double> expected = {2.5, 5, std::sqrt(8.5), std::sqrt(34), 2, 4, 1.6, 3.2};
  const auto M = mexhost::values(r.outputs[1].get());
  for (std::size_t j = 0; j < M.size(); ++j) EXPECT_NEAR(M[j], expected[j], 1e-14) << "entry " << j;
}

// The distances of each of count points, uniform on the unit torus of this dimension, to
// their K nearest neighbours: count x K, by brute force.
Array torus_neighbours(int count, int dimension, int K) {
  std::mt19937 rng(7);
  std::uniform_real_distribution<double> uniform(0.0, 1.0);
  std::vector<double> p(static_cast<std::size_t>(count) * dimension);
  for (double& v : p) v = uniform(rng);
  Array dists = mexhost::matrix(count, K);
  double* out = mxGetPr(dists.get());
  std::vector<double> d(count);
  for (int i = 0; i < count; ++i) {
    for (int j = 0; j < count; ++j) {
      double s = 0;
      for (int l = 0; l < dimension; ++l) {
        double delta = std::fabs(p[i * dimension + l] - p[j * dimension + l]);
        delta = std::min(delta, 1 - delta);
        s += delta * delta;
      }
      d[j] = j == i ? std::numeric_limits<double>::infinity() : std::sqrt(s);
    }
    std::partial_sort(d.begin(), d.begin() + K, d.end());
    for (int k = 0; k < K; ++k) out[i + k * count] = d[k];
  }
  return dists;
}

TEST(QuorbinMeans, KeepTheirDigitsForAnyGammaOrNoneAtAll) {
  // Worked by hand, each column (a, b) of two reference points: M = ((a^g + b^g) / 2)^(1/g).
  // At 1e-15 it is the geometric mean to 1e-15 relative; at +-1e4 the extreme distance
  // times 2^(-+1e-4), the other power vanishing beside it; squares of 1e-200 and 1e200
  // that leave the doubles; a power that is infinite, or a negative distance: NaN.
  const struct {
    double a, b, gamma, M;
  } cases[] = {
      {1, 4, 1e-15, 2},
      {4, 1, -1e-15, 2},
      {0.25, 0.5, 1e4, 0.5 * std::exp2(-1e-4)},
      {1, 2, -1e4, std::exp2(1e-4)},
      {1e-200, 4e-200, 2, std::sqrt(8.5) * 1e-200},
      {1e200, 4e200, 2, std::sqrt(8.5) * 1e200},
      {0, 4, 1, 2},
      {0, 0, 3, 0},
      {inf, 1, -1, 2},
      {inf, 1, 1, inf},
      {0, 4, -1, nan},
      {0, 4, 0, nan},
      {-1, 1, 2, nan},
  };
  for (const auto& c : cases) {
    const double column[] = {c.a, c.b};
    const double M = quorbin::generalized_mean(column, 2, c.gamma);
    if (std::isnan(c.M) || std::isinf(c.M))
      EXPECT_EQ(std::fpclassify(M), std::fpclassify(c.M)) << c.a << ", " << c.b << " at " << c.gamma << ": " << M;
    else
      EXPECT_NEAR(M, c.M, 1e-14 * c.M) << c.a << ", " << c.b << " at " << c.gamma;
  }
}

TEST_F(QuorbinTest, TheBestFitInAnyUnit) {
  // 3 (1, 3, 6, 10, 15, 21) is the template of dimension 0.5 at gamma 1, scaled by 3:
  // t_k+1 = t_k (k + 2) / k. Misfit 0 there, whatever local minima lie elsewhere.
  std::vector<double> triangular;
  for (double v : {1, 3, 6, 10, 15, 21})
    for (int j = 0; j < 5; ++j) triangular.push_back(3 * v);
  auto r = call(3, mexhost::matrix(5, 6, triangular), {1}, 1, 1, 6);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_NEAR(mexhost::values(r.outputs[0].get())[0], 0.5, 1e-4);
  const auto F = mexhost::values(r.outputs[2].get());
  for (int k = 0; k < 6; ++k) EXPECT_NEAR(F[k], triangular[5 * k], 1e-3) << "row " << k + 1;

  // Neighbour distances of points in the plane in three units: the same dimensions. At a
  // gamma of 1e-15 those of gamma 0, the means being the geometric ones.
  const Array dists = torus_neighbours(2000, 2, 8);
  const std::vector<double> gammas = {1, 0, -1, 1e-15, 4};
  r = call(1, dists, gammas, 1, 2, 8);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  const auto D = mexhost::values(r.outputs[0].get());
  for (std::size_t j = 0; j < D.size(); ++j) EXPECT_NEAR(D[j], 2, 0.1) << "entry " << j;
  for (std::size_t j = 3; j < D.size(); j += gammas.size()) EXPECT_NEAR(D[j], D[j - 2], 1e-4);
  for (double unit : {1e4, 1e-4, 1e-150}) {
    std::vector<double> scaled = mexhost::values(dists.get());
    for (double& v : scaled) v *= unit;
    r = call(1, mexhost::matrix(2000, 8, scaled), gammas, 1, 2, 8);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    const auto in_unit = mexhost::values(r.outputs[0].get());
    for (std::size_t j = 0; j < D.size(); ++j) EXPECT_NEAR(in_unit[j], D[j], 1e-4) << unit << ", entry " << j;
  }
}

TEST_F(QuorbinTest, ZeroDistancesGiveNoDimension) {
  // All zero: the factor 0 fits any dimension. One zero distance at gamma 0 or below: an
  // infinite power in the mean. At gamma 1 that mean is finite, and so is the fit.
  auto r = call(1, mexhost::matrix(30, 6), {1, 0, -1}, 1, 1, 5);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  for (double d : mexhost::values(r.outputs[0].get())) EXPECT_TRUE(std::isnan(d)) << d;

  std::vector<double> law = mexhost::values(neighbour_law(1, 2, 6).get()), two_rows;
  for (double v : law) two_rows.insert(two_rows.end(), {v, v});
  two_rows[1] = 0;  // the second point's first neighbour
  r = call(1, mexhost::matrix(2, 6, two_rows), {-1, 0, 1}, 1, 2, 6);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  const auto D = mexhost::values(r.outputs[0].get());
  EXPECT_TRUE(std::isnan(D[0]) && std::isnan(D[1])) << D[0] << ", " << D[1];
  for (int j = 2; j < 6; ++j) EXPECT_FALSE(std::isnan(D[j])) << "entry " << j;  // kmin 2 does not reach the zero
  EXPECT_NEAR(D[5], 2, 1e-3);
}

TEST_F(QuorbinTest, DistancesOfAKnownDimensionGiveItBack) {
  // K = 12, fits of rows kmin .. 10 for kmin = 2 .. 4: rows 1, 11 and 12 of F stay zero;
  // the others hold the fitted template, which matches the distances themselves.
  const struct {
    double gamma, dimension;
  } cases[] = {{1, 2}, {2, 1}, {-1, 3}, {0, 2.5}, {4, 6}, {-0.5, 0.8}};
  for (const auto& c : cases) {
    const Array d = neighbour_law(c.gamma, c.dimension, 12);
    const auto r = call(3, d, {c.gamma}, 2, 4, 10);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    ASSERT_EQ(r.outputs.size(), 3u);
    const auto D = mexhost::values(r.outputs[0].get());
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 1u);
    ASSERT_EQ(D.size(), 3u);
    for (double estimate : D) EXPECT_NEAR(estimate, c.dimension, 1e-3) << "gamma " << c.gamma;
    const auto distances = mexhost::values(d.get());
    const auto M = mexhost::values(r.outputs[1].get());
    const auto F = mexhost::values(r.outputs[2].get());
    for (int k = 0; k < 12; ++k) {
      EXPECT_NEAR(M[k], distances[k], 1e-12 * distances[k]);
      if (k >= 1 && k < 10)
        EXPECT_NEAR(F[k], distances[k], 1e-3 * distances[k]) << "row " << k + 1;
      else
        EXPECT_EQ(F[k], 0.0) << "row " << k + 1;
    }
  }
}

TEST_F(QuorbinTest, RandomPointsGiveTheDimensionTheyFill) {
  for (int dimension : {1, 2, 3}) {
    const Array dists = torus_neighbours(2000, dimension, 8);
    const auto r = call(1, dists, {1, 0, -1}, 1, 2, 8);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    for (double estimate : mexhost::values(r.outputs[0].get()))
      EXPECT_NEAR(estimate, dimension, 0.05 * dimension) << "dimension " << dimension;
  }
}

TEST_F(QuorbinTest, OnlyRequestedOutputsAreStored) {
  const Array d = neighbour_law(1, 2, 6);
  for (int nlhs : {0, 1, 2, 3}) {
    const auto r = call(nlhs, d, {1, 2, 0}, 1, 3, 6);
    ASSERT_TRUE(mextest::returned_cleanly(r)) << "nlhs " << nlhs;  // the scratch freed, too
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
    EXPECT_EQ(mxGetM(r.outputs[0].get()), 3u);
    EXPECT_EQ(mxGetN(r.outputs[0].get()), 3u);
    for (std::size_t k = 1; k < r.outputs.size(); ++k) {
      EXPECT_EQ(mxGetM(r.outputs[k].get()), 6u);
      EXPECT_EQ(mxGetN(r.outputs[k].get()), 3u);
    }
  }
}

TEST_F(QuorbinTest, TheLowerBoundOfTheDimensionAndKminToSmall) {
  const Array d = neighbour_law(1, 2, 5);
  // The dimension is searched from -gamma / kmin (at least 0.05) up to 128.
  const struct {
    double gamma;
    double kmin;
    double lowest;
  } bounds[] = {{-6.4, 1, 6.4}, {-255, 2, 127.5}, {2, 1, 0.05}};
  for (const auto& b : bounds) {
    const auto r = call(1, d, {b.gamma}, b.kmin, b.kmin, 4);
    ASSERT_TRUE(mextest::returned_cleanly(r)) << "gamma " << b.gamma;
    const double D = mexhost::values(r.outputs[0].get()).at(0);
    EXPECT_GE(D, b.lowest);
    EXPECT_LE(D, 128);
  }

  // The bound must stay below 128. The outputs exist by then, but the caller receives none
  // of them.
  const struct {
    std::vector<double> gammas;
    double kmin;
  } failures[] = {{{-128}, 1}, {{-256}, 2}, {{1, -130}, 1}};
  for (const auto& f : failures)
    EXPECT_TRUE(mextest::failed_with(call(3, d, f.gammas, f.kmin, f.kmin, 4), "kmin to small"));
}

}  // namespace
