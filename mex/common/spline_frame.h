// What the two spline modules share: YY = f(X, Y, XX) with the data points (X, Y) and the
// query points XX, all read in storage order.
#pragma once

#include "module_frame.h"

namespace mexframe {

// The first failed check of X, Y and XX, or nullptr when they are fine.
inline const char* check_spline_arguments(int nrhs, const mxArray* prhs[], const char* usage) {
  if (nrhs < 3) return usage;
  for (int k = 0; k < 3; ++k)
    if (!is_real_double(prhs[k])) return usage;
  const std::int64_t n = element_count(prhs[0]);
  if (n < 2) return "There should be at least two data points.";
  // Y may be longer; the points beyond X's are not read.
  if (element_count(prhs[1]) < n) return "Abscissa and ordinate vector should be of the same length.";
  return nullptr;
}

// The interpolator's status when it refused the data, else 0 with out[k] its value at
// XX(k) for every query point; -1 when it could not be built for want of memory.
// make(n, x, y) builds the interpolator.
template <class Make>
int interpolate(const mxArray* prhs[], double* out, Make&& make) noexcept {
  const long n = element_count(prhs[0]);
  const long m = element_count(prhs[2]);
  const double* xx = mxGetPr(prhs[2]);
  return guarded(
      [&] {
        const auto spline = make(n, static_cast<const double*>(mxGetPr(prhs[0])),
                                 static_cast<const double*>(mxGetPr(prhs[1])));
        if (spline.status != 0) return spline.status;
        for (long k = 0; k < m; ++k) out[k] = spline.eval(xx[k]);
        return 0;
      },
      -1);
}

}  // namespace mexframe
