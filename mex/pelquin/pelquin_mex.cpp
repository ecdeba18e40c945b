// Y = pelquin(X, n) or pelquin(X, w): centred moving average of every column of X over n
// samples, or weighted by the window vector w, with zeros beyond the ends.

#include "module_frame.h"
#include "moving_average.h"

#include "mex.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace {

const char* const usage =
    "moving average filter : input data and length (or window vector) must be given";

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (nrhs < 2) return usage;
  // An empty second input has no length to read and no weights.
  if (!is_real_double(prhs[0]) || !is_real_scalar(prhs[1])) return usage;
  const std::int64_t length = vector_length(prhs[1]);
  if (length > 1) {
    // An infinite or NaN weight makes every average NaN or 0. The sum is that of the
    // scaled weights, which stays in the doubles however large the weights.
    const double* w = mxGetPr(prhs[1]);
    for (std::int64_t m = 0; m < length; ++m)
      if (!std::isfinite(w[m])) return "Weights and their sum must be finite";
    if (pelquin::weight_sum(w, length, pelquin::weight_exponent(w, length)) == 0.0)
      return "Mean of weight vector is zero";
    return nullptr;
  }
  const double n = mxGetPr(prhs[1])[0];
  if (beyond_exact_whole(n)) return "Average length must not exceed 2^53";
  const auto whole = truncate_to_int64(n);
  if (!whole || *whole < 2) return "Average length too short";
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
  const mxArray* window = prhs[1];
  const std::int64_t M = rows(X);
  const std::int64_t C = cols(X);
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(M), static_cast<mwSize>(C), mxREAL);
  const std::int64_t length = vector_length(window);
  if (length > 1) {
    const double* w = mxGetPr(window);
    double* scaled = static_cast<double*>(mxMalloc(sizeof(double) * static_cast<std::size_t>(length)));
    pelquin::scale_weights(w, length, pelquin::weight_exponent(w, length), scaled);
    pelquin::weighted_moving_average(mxGetPr(X), M, C, scaled, length, mxGetPr(plhs[0]));
    mxFree(scaled);
  } else
    pelquin::moving_average(mxGetPr(X), M, C, *truncate_to_int64(mxGetPr(window)[0]),
                            mxGetPr(plhs[0]));
}
