// YY = mondrel(X, Y, XX): the cubic spline through the points (X, Y), evaluated at the
// query points XX; a 1 x numel(XX) row.

#include "cubic_spline.h"
#include "spline_frame.h"

#include "mex.h"

namespace {

const char* message(int status) {
  switch (status) {
    case 2:
      return "Data point must be given with ascending x values";
    case -1:
      return "Cubic spline : Ran out of memory";
  }
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure =
          check_spline_arguments(nrhs, prhs, "Cubic spline : YY = MYSPLINE(X,Y,XX)")) {
    mexErrMsgTxt(failure);
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(1, static_cast<mwSize>(element_count(prhs[2])), mxREAL);
  const int status = interpolate(prhs, mxGetPr(plhs[0]), [](long n, const double* x, const double* y) {
    return cubic_spline<double const*>(n, 0, 0, x, y, 0.0, 0.0);
  });
  if (const char* failure = message(status)) mexErrMsgTxt(failure);
}
