// yarnik: the exponent vectors of all monomials in D variables up to a total degree.

#include "mex_test_support.h"
#include "monomial_exponents.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

using mexhost::Array;

namespace {

constexpr double nan = std::numeric_limits<double>::quiet_NaN();
constexpr double inf = std::numeric_limits<double>::infinity();

class YarnikTest : public ::testing::Test {
 protected:
  mexhost::CallResult call(double D, double maxgrad) {
    const Array d = mexhost::scalar(D);
    const Array m = mexhost::scalar(maxgrad);
    return module.call(1, {d.get(), m.get()});
  }
  mexhost::Module module{mextest::module_path("yarnik")};
};

// Every vector of [0, maxgrad]^D in lexicographic order, last element fastest, whose sum
// is at most maxgrad: column-major D x count.
std::vector<double> all_exponents(int D, int maxgrad) {
  std::vector<double> out;
  std::vector<int> a(D, 0);
  for (;;) {
    int sum = 0;
    for (int v : a) sum += v;
    if (sum <= maxgrad) out.insert(out.end(), a.begin(), a.end());
    int k = D - 1;
    while (k >= 0 && a[k] == maxgrad) a[k--] = 0;
    if (k < 0) return out;
    ++a[k];
  }
}

TEST_F(YarnikTest, ArgumentChecksInOrder) {
  const Array two = mexhost::scalar(2);
  const Array empty = mexhost::matrix(0, 0);
  const Array complex_D = mexhost::complex_matrix(1, 1, {2}, {1});
  const Array char_D = mexhost::char_array("2");
  const std::string usage = "yarnik : Input arguments D and maxgrad must be given";
  const struct {
    std::vector<const mxArray*> in;
    std::string message;
  } cases[] = {
      {{}, usage},
      {{two.get()}, usage},
      {{empty.get(), two.get()}, usage},
      {{two.get(), empty.get()}, usage},
      {{complex_D.get(), two.get()}, usage},
      {{char_D.get(), two.get()}, usage},
  };
  for (const auto& c : cases) EXPECT_TRUE(mextest::failed_with(module.call(1, c.in), c.message));

  const std::string too_large = "yarnik : Result too large: ";
  const struct {
    double D, maxgrad;
    std::string message;
  } sizes[] = {
      {0, 2, "Wrong parameters given"},
      {0.9, 2, "Wrong parameters given"},
      {-1e300, 2, "Wrong parameters given"},
      {nan, 2, "Wrong parameters given"},
      {2, -1, "Wrong parameters given"},
      {2, nan, "Wrong parameters given"},
      // Beyond 2^53 no whole number is what was meant: refused even where the count is 1.
      {1e300, 0, "yarnik : D and maxgrad must not exceed 2^53"},
      {inf, 0, "yarnik : D and maxgrad must not exceed 2^53"},
      {1, 9007199254740994.0, "yarnik : D and maxgrad must not exceed 2^53"},
      {-1, inf, "yarnik : D and maxgrad must not exceed 2^53"},
      // Counts beyond 64 bits: (80 choose 40) = 107507208733336176461620 columns, and
      // (6e9 choose 3e9) with a logarithm of 1806179968.997.
      {40, 40,
       too_large + "D = 40 and maxgrad = 40 ask for 40 x 1.075e+23 doubles (3.44e+25 bytes)"},
      {3e9, 3e9,
       too_large + "D = 3000000000 and maxgrad = 3000000000 ask for 3000000000 x about "
                   "10^1806179969.0 doubles"},
      // (67 choose 33) = 14226520737620288370 is beyond signed 64 bits: only its first
      // digits are known.
      {33, 34, too_large + "D = 33 and maxgrad = 34 ask for 33 x 1.423e+19 doubles (3.756e+21 bytes)"},
      // The count fits in 64 bits, D times the count does not.
      {33, 33,
       too_large + "D = 33 and maxgrad = 33 ask for 33 x 7219428434016265740 doubles (1.906e+21 bytes)"},
      {4, 100000,
       too_large + "D = 4 and maxgrad = 100000 ask for 4 x 4167083347916875001 doubles (1.333e+20 bytes)"},
      // D times the count fits in 64 bits, its bytes do not: they wrapped around to a size
      // the host would hand out.
      {30, 30,
       too_large + "D = 30 and maxgrad = 30 ask for 30 x 118264581564861424 doubles (2.838e+19 bytes)"},
      {2097152, 2,
       too_large + "D = 2097152 and maxgrad = 2 ask for 2097152 x 2199026401281 doubles (3.689e+19 bytes)"},
  };
  for (const auto& c : sizes)
    EXPECT_TRUE(mextest::failed_with(call(c.D, c.maxgrad), c.message)) << c.D << ", " << c.maxgrad;
}

TEST_F(YarnikTest, ColumnsAreAllVectorsUpToTheDegreeInOrder) {
  // yarnik(2, 2) written out, then against the brute-force list.
  auto r = call(2.7, 2.2);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(mxGetM(r.outputs[0].get()), 2u);
  EXPECT_EQ(mexhost::values(r.outputs[0].get()),
            (std::vector<double>{0, 0, 0, 1, 0, 2, 1, 0, 1, 1, 2, 0}));
  const struct {
    int D, maxgrad;
    std::size_t count;  // (D + maxgrad choose D)
  } cases[] = {{1, 0, 1}, {3, 0, 1}, {1, 4, 5}, {3, 2, 10}, {4, 3, 35}, {5, 5, 252}, {2, 6, 28}};
  for (const auto& c : cases) {
    r = call(c.D, c.maxgrad);
    ASSERT_TRUE(mextest::returned_cleanly(r));
    EXPECT_EQ(mxGetM(r.outputs[0].get()), static_cast<std::size_t>(c.D));
    EXPECT_EQ(mxGetN(r.outputs[0].get()), c.count);
    EXPECT_EQ(mexhost::values(r.outputs[0].get()), all_exponents(c.D, c.maxgrad))
        << c.D << ", " << c.maxgrad;
  }
}

TEST_F(YarnikTest, LongListsWithoutRecursion) {
  // A million variables of degree 0: one zero column.
  auto r = call(1e6, 0);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  EXPECT_EQ(mxGetM(r.outputs[0].get()), 1000000u);
  EXPECT_EQ(mexhost::values(r.outputs[0].get()), std::vector<double>(1000000, 0.0));
  // One variable up to degree 1e6: the row 0 .. 1e6.
  r = call(1, 1e6);
  ASSERT_TRUE(mextest::returned_cleanly(r));
  const auto row = mexhost::values(r.outputs[0].get());
  ASSERT_EQ(row.size(), 1000001u);
  for (std::size_t k = 0; k < row.size(); ++k) ASSERT_EQ(row[k], static_cast<double>(k));
}

TEST(MonomialCount, ExactUpToTheLimitOfSigned64Bits) {
  constexpr std::int64_t int_max = std::numeric_limits<int>::max();
  constexpr std::int64_t int64_max = std::numeric_limits<std::int64_t>::max();
  // Computed independently with arbitrary-precision integers.
  const struct {
    std::int64_t D, maxgrad;
    std::optional<std::int64_t> count;
  } cases[] = {
      {0, 5, 1},
      {1, int_max, 2147483648},
      {int_max, 1, 2147483648},
      {2, int_max, 2305843010287435776},
      {33, 33, 7219428434016265740},
      // Its last factor alone, 3800003 times (3800002 choose 2), would overflow.
      {3, 3800000, 9145347773340300001},
      {3, 3900000, std::nullopt},  // 9886515210007150001
      {33, 34, std::nullopt},      // 14226520737620288370: still fits unsigned
      {int_max, int_max, std::nullopt},
      {int64_max, 0, 1},
      {int64_max - 1, 1, int64_max},
      {1, int64_max - 1, int64_max},
      {int64_max, 1, std::nullopt},
      {int64_max, int64_max, std::nullopt},
  };
  for (const auto& c : cases)
    EXPECT_EQ(yarnik::monomial_count(c.D, c.maxgrad), c.count) << c.D << ", " << c.maxgrad;
}

}  // namespace
