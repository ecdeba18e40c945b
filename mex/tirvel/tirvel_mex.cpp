// R = tirvel(start, end, Nref): Nref distinct integers of start .. end, ascending, as an
// Nref x 1 column; the whole range when Nref is -1 or not below its length. The choices
// come from one generator that lives until the module is cleared.

#include "module_frame.h"
#include "reference_indices.h"

#include "mex.h"

#include <cmath>
#include <cstdint>

namespace {

const char* const usage = "tirvel : start,end,Nref must be given";
const char* const out_of_memory = "tirvel : Ran out of memory";

// Built by the first shuffle after loading: calls that return the whole range, or fail,
// leave the sequence where it was.
RNG& utils() {
  static RNG generator(tirvel::seed);
  return generator;
}

struct Arguments {
  std::int64_t start = 0;
  std::int64_t n = 0;  // end - start + 1
  std::int64_t nref = 0;
  bool whole = false;  // the result is the whole range
};

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nrhs, const mxArray* prhs[], Arguments& a) {
  using namespace mexframe;
  if (nrhs < 3) return usage;
  for (int k = 0; k < 3; ++k)
    if (!is_real_scalar(prhs[k])) return usage;
  // Every index of the range is a double of the result: beyond 2^53 neighbours would
  // fall together.
  const double first = mxGetPr(prhs[0])[0];
  const double last = mxGetPr(prhs[1])[0];
  if (beyond_exact_whole(std::fabs(first)) || beyond_exact_whole(std::fabs(last)))
    return "tirvel : start and end must lie within -2^53 .. 2^53";
  const auto start = truncate_to_int64(first);
  const auto end = truncate_to_int64(last);
  if (!start || !end || *end < *start) return "start or end are not valid";
  const double count = mxGetPr(prhs[2])[0];
  if (beyond_exact_whole(count)) return "Number of reference indices must not exceed 2^53";
  const auto nref = truncate_to_int64(count);
  if (!nref || (*nref < 0 && *nref != -1)) return "Number of reference indices must be positive";
  a.start = *start;
  a.n = *end - *start + 1;  // at most 2^54 + 1
  a.nref = *nref;
  a.whole = *nref == -1 || *nref >= a.n;
  return nullptr;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Arguments a;
  if (const char* failure = check_arguments(nrhs, prhs, a)) {
    mexErrMsgTxt(failure);
    return;
  }
  const std::int64_t rows = a.whole ? a.n : a.nref;
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(rows), 1, mxREAL);
  double* out = mxGetPr(plhs[0]);
  if (a.whole) {
    tirvel::whole_range(a.start, a.n, out);
    return;
  }
  const bool chosen = mexframe::guarded(
      [&] {
        tirvel::choose(utils(), a.start, a.n, a.nref, out);
        return true;
      },
      false);
  if (!chosen) mexErrMsgTxt(out_of_memory);
}
