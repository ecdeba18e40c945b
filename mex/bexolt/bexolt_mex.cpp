// R = bexolt(N): N uniform random numbers in [0, 1] as an N x 1 column; every call
// continues from a seed that the call before left, until the module is cleared.

#include "module_frame.h"
#include "uniform_numbers.h"

#include "mex.h"

#include <cstdint>

namespace {

const char* const usage =
    "Mersenne Twister Random Number Generator : Number of random numbers [0,1) must be given";

const char* const too_many =
    "Mersenne Twister Random Number Generator : Number of random numbers must not exceed 2^53";

std::uint32_t seed = bexolt::first_seed;

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  // A negative or NaN count has no column to fill: it is answered like a missing one; a
  // count beyond 2^53 has an answer of its own. Both come before a generator is built, so
  // the seed stays.
  const double count = nrhs < 1 || !is_real_scalar(prhs[0]) ? -1.0 : mxGetPr(prhs[0])[0];
  if (beyond_exact_whole(count)) {
    mexErrMsgTxt(too_many);
    return;
  }
  const auto N = truncate_to_int64(count);
  if (!N || *N < 0) {
    mexErrMsgTxt(usage);
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(*N), 1, mxREAL);
  seed = bexolt::uniform_numbers(seed, mxGetPr(plhs[0]), *N);
}
