// Calling a map generator (kintral, wopsel, baker) in the tests and comparing its series.
#pragma once

#include "mex_test_support.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace mextest {

// Calls the generator for expected.size() / columns samples with the parameters p and
// compares its N x columns output, column-major, with expected. Returns the call, for
// what else a test wants to see of it.
inline mexhost::CallResult expect_series(mexhost::Module& module, const std::vector<double>& p,
                                         std::size_t columns, const std::vector<double>& expected,
                                         double tolerance) {
  const std::size_t N = expected.size() / columns;
  const mexhost::Array n = mexhost::scalar(static_cast<double>(N));
  const mexhost::Array parameters = mexhost::row(p);
  auto r = module.call(1, {n.get(), parameters.get()});
  EXPECT_TRUE(returned_cleanly(r));
  if (r.outputs.size() != 1) return r;
  EXPECT_EQ(mxGetM(r.outputs[0].get()), N);
  EXPECT_EQ(mxGetN(r.outputs[0].get()), columns);
  const auto values = mexhost::values(r.outputs[0].get());
  if (values.size() != expected.size()) return r;
  for (std::size_t k = 0; k < values.size(); ++k)
    EXPECT_NEAR(values[k], expected[k], tolerance) << "element " << k;
  return r;
}

}  // namespace mextest
