// stressgrad: the squared-distance stress of a point configuration and its gradient.

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <random>
#include <string>
#include <utility>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();

class StressgradTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(int nlhs, std::vector<const mxArray*> in) {
    return module.call(nlhs, in);
  }
  // G and E of the d x N points X for the pairs I, J, Dt.
  std::pair<std::vector<double>, double> stress(std::size_t d, const std::vector<double>& X,
                                                const std::vector<double>& I,
                                                const std::vector<double>& J,
                                                const std::vector<double>& Dt) {
    // X holds the points as a flat column-major d x N array, so X.size() / d is N; with d = 2, {0,
    // 0, 3, 4} is the points (0, 0) and (3, 4).
    const Array x = mexhost::matrix(d, X.size() / d, X);
    const Array i = mexhost::row(I);
    const Array j = mexhost::row(J);
    const Array dt = mexhost::row(Dt);
    const auto r = call(2, {x.get(), i.get(), j.get(), dt.get()});
    EXPECT_TRUE(mextest::returned_cleanly(r));
    // A failed call gives an empty G and E = 0, so the caller's comparisons fail without reading
    // outputs that are not there.
    if (r.outputs.size() != 2) return {};
    // G must have exactly the shape of X, d x N.
    EXPECT_EQ(mxGetM(r.outputs[0].get()), d);
    EXPECT_EQ(mxGetN(r.outputs[0].get()), X.size() / d);
    return {mexhost::values(r.outputs[0].get()), mexhost::values(r.outputs[1].get()).at(0)};
  }
  mexhost::Module module{mextest::module_path("stressgrad")};
};

TEST_F(StressgradTest, ArgumentChecksInOrder) {
  const Array X = mexhost::matrix(2, 2, {0, 0, 3, 4});
  const Array one = mexhost::scalar(1);
  const Array two = mexhost::scalar(2);
  const Array pair = mexhost::row({1, 2});
  const Array Dt = mexhost::scalar(25);
  const Array Dt2 = mexhost::row({25, 25});
  const Array int_X = mexhost::int32_matrix(2, 2, {0, 0, 3, 4});
  const Array complex_I = mexhost::complex_matrix(1, 1, {1}, {1});
  const Array sparse_J = mexhost::sparse(1, 1, {{0, 0, 2.0}});
  const Array char_Dt = mexhost::char_array("a");
  const Array int_I = mexhost::int32_matrix(1, 1, {1});
  const Array zero = mexhost::scalar(0);
  const Array three = mexhost::scalar(3);
  const Array fraction = mexhost::scalar(0.9);
  const Array not_a_number = mexhost::scalar(nan);

  const std::string count = "Four input arguments required.";
  const std::string type = "Input array must be of type double.";
  const std::string length = "I and J must have as many elements as Dt";
  const std::string range = "point numbers out of range";
  // The order of rows shows the order of checks. The argument count comes first, then the output
  // count: int_X with nlhs 3 still reports too many outputs. Type comes before length, and length
  // before range. The range rows cover 0, 0.9 (cut to 0), 3 beyond N = 2, and NaN.
  const struct {
    int nlhs;
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {1, {}, count},
      {3, {X.get(), one.get(), two.get()}, count},
      {1, {X.get(), one.get(), two.get(), Dt.get(), Dt.get()}, count},
      {3, {X.get(), one.get(), two.get(), Dt.get()}, "Too many output arguments."},
      {3, {int_X.get(), one.get(), two.get(), Dt.get()}, "Too many output arguments."},
      {2, {int_X.get(), one.get(), two.get(), Dt.get()}, type},
      {2, {X.get(), complex_I.get(), two.get(), Dt.get()}, type},
      {2, {X.get(), one.get(), sparse_J.get(), Dt.get()}, type},
      {2, {X.get(), one.get(), two.get(), char_Dt.get()}, type},
      {2, {X.get(), int_I.get(), two.get(), Dt2.get()}, type},  // the type comes first
      {2, {X.get(), one.get(), pair.get(), Dt2.get()}, length},
      {2, {X.get(), pair.get(), two.get(), Dt2.get()}, length},
      {2, {X.get(), zero.get(), two.get(), Dt.get()}, range},
      {2, {X.get(), fraction.get(), two.get(), Dt.get()}, range},
      {2, {X.get(), one.get(), three.get(), Dt.get()}, range},
      {2, {X.get(), not_a_number.get(), two.get(), Dt.get()}, range},
  };
  for (const auto& c : cases)
    EXPECT_TRUE(mextest::failed_with(call(c.nlhs, c.in), c.message)) << c.message;
}

TEST_F(StressgradTest, SmallConfigurationsWorkedByHand) {
  // Points (0, 0) and (3, 4), 25 apart squared: Dt = 24 leaves r = 1 for each pair.
  const std::vector<double> X = {0, 0, 3, 4};
  const struct {
    std::vector<double> I, J, Dt;
    std::vector<double> G;
    double E;
  } cases[] = {
      {{}, {}, {}, {0, 0, 0, 0}, 0},
      {{1}, {2}, {25}, {0, 0, 0, 0}, 0},
      {{1}, {2}, {24}, {-3, -4, 0, 0}, 1},
      {{1, 1}, {2, 2}, {24, 24}, {-6, -8, 0, 0}, 2},
      // Point numbers are cut toward zero; a point whose pairs lie in two runs gets both.
      {{1.9, 2, 1}, {2, 1, 2.5}, {24, 24, 24}, {-6, -8, 3, 4}, 3},
      // Only the first K elements of I and J count: r = 25 - 26 for the pair (2, 1).
      {{2, 1, 1}, {1, 2, 2}, {26}, {0, 0, -3, -4}, 1},
  };
  for (const auto& c : cases) {
    const auto [G, E] = stress(2, X, c.I, c.J, c.Dt);
    // Exact equality holds here because every value in these cases is a small integer.
    EXPECT_EQ(G, c.G) << "pairs " << c.I.size();
    EXPECT_EQ(E, c.E) << "pairs " << c.I.size();
  }
}

TEST_F(StressgradTest, NoPairsNoPoints) {
  // A configuration without points: G is d x 0 and nothing is written into it.
  const Array X = mexhost::matrix(3, 0);
  // One 0 x 0 array serves as I, J and Dt, so there are no pairs at all.
  const Array none = mexhost::matrix(0, 0);
  const auto r = call(2, {X.get(), none.get(), none.get(), none.get()});
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(mxGetM(r.outputs[0].get()), 3u);
  EXPECT_EQ(mxGetN(r.outputs[0].get()), 0u);
  EXPECT_EQ(mexhost::values(r.outputs[1].get()), std::vector<double>{0});
}

TEST_F(StressgradTest, OnlyRequestedOutputsAreStored) {
  const Array X = mexhost::matrix(2, 2, {0, 0, 3, 4});
  const Array one = mexhost::scalar(1);
  const Array two = mexhost::scalar(2);
  const Array Dt = mexhost::scalar(24);
  // With nlhs 0 the host still returns one output, G, so the same check on G applies to every
  // count.
  for (int nlhs : {0, 1, 2}) {
    const auto r = call(nlhs, {X.get(), one.get(), two.get(), Dt.get()});
    ASSERT_TRUE(mextest::returned_cleanly(r));  // the scratch is freed, too
    ASSERT_EQ(r.outputs.size(), static_cast<std::size_t>(std::max(nlhs, 1)));
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), (std::vector<double>{-3, -4, 0, 0}));
  }
}

TEST_F(StressgradTest, EightTimesGIsTheGradientOfE) {
  // With every pair listed both ways, E counts each pair twice and dE/dx_i is
  // 8 sum r (x_i - x_j) over its partners. Shuffled, so that a point's pairs lie in
  // several runs.
  constexpr std::size_t d = 3, N = 5;
  // The fixed seed keeps the points, targets and shuffle the same on every run.
  std::mt19937 rng(11);
  std::uniform_real_distribution<double> uniform(-1.0, 1.0);
  std::vector<double> X(d * N);
  for (double& v : X) v = uniform(rng);
  struct Pair {
    double i, j, Dt;
  };
  std::vector<Pair> pairs;
  // Each unordered pair is listed both ways with the same target. Then every pair reaches G once
  // for each of its points, and E counts it twice, which is what makes 8 G the gradient.
  for (std::size_t i = 1; i <= N; ++i)
    for (std::size_t j = i + 1; j <= N; ++j) {
      // Targets fall in [0, 2), near the squared distances of points drawn from [-1, 1]^3.
      const double target = 1 + uniform(rng);
      pairs.push_back({double(i), double(j), target});
      pairs.push_back({double(j), double(i), target});
    }
  std::shuffle(pairs.begin(), pairs.end(), rng);
  std::vector<double> I, J, Dt;
  for (const Pair& p : pairs) {
    I.push_back(p.i);
    J.push_back(p.j);
    Dt.push_back(p.Dt);
  }

  // E is compared against the sum of (|x_i - x_j|^2 - Dt)^2 over all listed pairs.
  const auto [G, E] = stress(d, X, I, J, Dt);
  double sum = 0;
  for (const Pair& p : pairs) {
    double squared = 0;
    for (std::size_t l = 0; l < d; ++l) {
      // Point p is column p - 1 of the column-major d x N array, so its coordinate l is at (p - 1)
      // d + l.
      const double diff = X[(p.i - 1) * d + l] - X[(p.j - 1) * d + l];
      squared += diff * diff;
    }
    sum += (squared - p.Dt) * (squared - p.Dt);
  }
  EXPECT_NEAR(E, sum, 1e-12);

  // The central difference has error of order h^2, far inside the tolerance. It costs two module
  // calls per coordinate, 30 for d = 3, N = 5.
  const double h = 1e-5;
  ASSERT_EQ(G.size(), X.size());
  for (std::size_t k = 0; k < X.size(); ++k) {
    std::vector<double> up = X, down = X;
    up[k] += h;
    down[k] -= h;
    // Only E of the shifted configurations is used; their G is discarded.
    const double slope = (stress(d, up, I, J, Dt).second - stress(d, down, I, J, Dt).second) / (2 * h);
    // The tolerance grows with the slope, so large gradients are judged relatively and small ones
    // absolutely.
    EXPECT_NEAR(8 * G[k], slope, 1e-6 * (1 + std::fabs(slope))) << "coordinate " << k;
  }
}

}  // namespace
