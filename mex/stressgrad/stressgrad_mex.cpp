// [G, E] = stressgrad(X, I, J, Dt): the squared-distance stress E of the points (columns)
// of X for the pairs (I(k), J(k)) with target squared distances Dt(k), and G, per point,
// the residual-weighted sum of its difference vectors to its partners.

#include "module_frame.h"
#include "squared_distance_stress.h"

#include "mex.h"

namespace {

// The pairs of I, J and Dt, as many as Dt has elements.
stressgrad::Pairs pairs_of(const mxArray* prhs[]) {
  return {mxGetPr(prhs[1]), mxGetPr(prhs[2]), mxGetPr(prhs[3]), mexframe::element_count(prhs[3])};
}

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nlhs, int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (nrhs != 4) return "Four input arguments required.";
  if (nlhs > 2) return "Too many output arguments.";
  for (int k = 0; k < 4; ++k)
    if (!is_real_double(prhs[k])) return "Input array must be of type double.";
  const stressgrad::Pairs pairs = pairs_of(prhs);
  if (element_count(prhs[1]) < pairs.K || element_count(prhs[2]) < pairs.K)
    return "I and J must have as many elements as Dt";
  if (!stressgrad::points_in_range(pairs, cols(prhs[0]))) return "point numbers out of range";
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure = check_arguments(nlhs, nrhs, prhs)) {
    mexErrMsgTxt(failure);
    return;
  }
  const mxArray* X = prhs[0];
  const std::int64_t d = rows(X);
  const std::int64_t N = cols(X);
  const stressgrad::Pairs pairs = pairs_of(prhs);

  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(d), static_cast<mwSize>(N), mxREAL);
  if (nlhs >= 2) plhs[1] = mxCreateDoubleMatrix(1, 1, mxREAL);
  // Without pairs there is no point, and X may be an empty d x 0 of any d: no scratch then.
  double* accumulator = nullptr;
  if (pairs.K > 0)
    accumulator = static_cast<double*>(mxCalloc(static_cast<mwSize>(d), sizeof(double)));
  const double E =
      stressgrad::stress_gradient(mxGetPr(X), d, N, pairs, mxGetPr(plhs[0]), accumulator);
  mxFree(accumulator);
  if (nlhs >= 2) *mxGetPr(plhs[1]) = E;
}
