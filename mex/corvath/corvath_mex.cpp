// Y = corvath(X, tau, L, q): adaptive level control of every column of X through one
// stage per time constant in tau, with the upper dynamic limit L and the quietness
// threshold q.

#include "adaptive_level.h"
#include "module_frame.h"

#include "mex.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const usage =
    "adaptive level  : input samples, vector of time constants, upper dynamic limit and "
    "quietness threshold must be given";

// The first failed check of the arguments, or nullptr when they are fine. A NaN fails the
// first check that reads it.
const char* check_arguments(int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (nrhs < 4) return usage;
  if (!is_real_double(prhs[0]) || !is_real_double(prhs[1]) || !is_real_scalar(prhs[2]) ||
      !is_real_scalar(prhs[3]))
    return usage;
  const std::int64_t n = vector_length(prhs[1]);
  if (n < 1) return "Vector of time constants must be given";
  // A level update divides by its time constant: zero is no time constant either. An
  // infinite time constant, limit or threshold makes every output after the first NaN or 0.
  const double* tau = mxGetPr(prhs[1]);
  for (std::int64_t i = 0; i < n; ++i) {
    if (!(tau[i] > 0)) return "Time constants must be positive";
    if (!std::isfinite(tau[i])) return "Time constants must be finite";
  }
  const double L = mxGetPr(prhs[2])[0];
  if (!(L - 1.0 >= 0)) return "Dynamic limit must be greater 1";
  if (!std::isfinite(L)) return "Dynamic limit must be finite";
  const double q = mxGetPr(prhs[3])[0];
  if (!(q > 0)) return "Threshold must be positive";
  if (!std::isfinite(q)) return "Threshold must be finite";
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure = check_arguments(nrhs, prhs)) {
    mexErrMsgTxt(failure);
    return;
  }
  const mxArray* X = prhs[0];
  const std::int64_t M = rows(X);
  const std::int64_t C = cols(X);
  const std::int64_t n = vector_length(prhs[1]);
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(M), static_cast<mwSize>(C), mxREAL);
  double* levels = static_cast<double*>(mxMalloc(sizeof(double) * static_cast<std::size_t>(n)));
  corvath::adaptive_level(mxGetPr(X), M, C, mxGetPr(prhs[1]), n, mxGetPr(prhs[2])[0] - 1.0,
                          mxGetPr(prhs[3])[0], levels, mxGetPr(plhs[0]));
  mxFree(levels);
}
