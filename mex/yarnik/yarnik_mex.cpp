// E = yarnik(D, maxgrad): the exponent vectors of all monomials in D variables of total
// degree at most maxgrad, one per column.

#include "module_frame.h"
#include "monomial_exponents.h"

#include "mex.h"

#include <cstdint>
#include <limits>

namespace {

const char* const usage = "yarnik : Input arguments D and maxgrad must be given";

struct Size {
  std::int64_t D = 0;
  std::int64_t maxgrad = 0;
  std::int64_t count = 0;
};

// The first failed check of the arguments, or nullptr with the size of the result.
const char* check_arguments(int nrhs, const mxArray* prhs[], Size& size) {
  using namespace mexframe;
  if (nrhs < 2) return usage;
  if (!is_real_scalar(prhs[0]) || !is_real_scalar(prhs[1])) return usage;
  const double variables = mxGetPr(prhs[0])[0];
  const double degree = mxGetPr(prhs[1])[0];
  if (beyond_exact_whole(variables) || beyond_exact_whole(degree))
    return "yarnik : D and maxgrad must not exceed 2^53";
  const auto D = truncate_to_int64(variables);
  const auto maxgrad = truncate_to_int64(degree);
  if (!D || !maxgrad || *D < 1 || *maxgrad < 0) return "Wrong parameters given";
  // Counted before anything is enumerated: a result that cannot be held is refused at once.
  const auto count = yarnik::monomial_count(*D, *maxgrad);
  if (!count || *count > std::numeric_limits<std::int64_t>::max() / *D)
    return "yarnik : Result too large";
  size = {*D, *maxgrad, *count};
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Size size;
  if (const char* failure = check_arguments(nrhs, prhs, size)) {
    mexErrMsgTxt(failure);
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(size.D), static_cast<mwSize>(size.count),
                                 mxREAL);
  yarnik::monomial_exponents(size.D, size.maxgrad, mxGetPr(plhs[0]));
}
