// YY = drovask(X, Y, XX): the Akima spline through the points (X, Y), evaluated at the
// query points XX; a numel(XX) x 1 column.

#include "akima_interpolator.h"
#include "spline_frame.h"

#include "mex.h"

namespace {

const char* message(int status) {
  switch (status) {
    case 1:
      return "Need more input data points";
    case 2:
      return "Data point must be given with ascending x values";
    case -1:
      return "Akima interpolation : Ran out of memory";
  }
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure =
          check_spline_arguments(nrhs, prhs, "Akima interpolation : YY = AKIMA(X,Y,XX)")) {
    mexErrMsgTxt(failure);
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(element_count(prhs[2])), 1, mxREAL);
  const int status = interpolate(prhs, mxGetPr(plhs[0]), [](long n, const double* x, const double* y) {
    return akima_interpolator<double const*>(n, x, y);
  });
  if (const char* failure = message(status)) mexErrMsgTxt(failure);
}
