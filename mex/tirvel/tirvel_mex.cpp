// R = tirvel(start, end, Nref): Nref distinct integers of start .. end, ascending, as an
// Nref x 1 column; the whole range when Nref is -1 or not below its length. The choices
// come from one generator that lives until the module is cleared.

#include "module_frame.h"
#include "reference_indices.h"

#include "mex.h"

#include <cstdint>
#include <limits>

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
  const auto start = truncate_to_int64(mxGetPr(prhs[0])[0]);
  const auto end = truncate_to_int64(mxGetPr(prhs[1])[0]);
  const auto nref = truncate_to_int64(mxGetPr(prhs[2])[0]);
  if (!start || !end || *end < *start) return "start or end are not valid";
  if (!nref || (*nref < 0 && *nref != -1)) return "Number of reference indices must be positive";
  // end - start + 1 in unsigned arithmetic, where it cannot overflow: the clamped ends
  // of huge inputs span more indices than any list or column can hold.
  const std::uint64_t span = static_cast<std::uint64_t>(*end) - static_cast<std::uint64_t>(*start);
  if (span >= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
    return out_of_memory;
  a.start = *start;
  a.n = static_cast<std::int64_t>(span) + 1;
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
