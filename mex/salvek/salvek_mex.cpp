// [C, I, K] = salvek(X, P): box-counting, information and correlation sums of the points
// (rows) of X for every partition count in P.

#include "box_counting.h"
#include "module_frame.h"
#include "partition_counts.h"

#include "mex.h"

namespace {

const char* const usage =
    "Salvek : Data set of points (row vectors) and number of partitions (per axis) must be given";

const char* message(salvek::Status status) {
  switch (status) {
    case salvek::Status::out_of_range:
      return "Data values seem not to be in range [0,1]";
    case salvek::Status::out_of_memory:
      return "Ran out of memory";
    case salvek::Status::incomplete_tree:
      return "Internal error, tree did not contain all points";
    case salvek::Status::ok:
      break;
  }
  return nullptr;
}

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (nrhs < 2) return usage;
  const mxArray* X = prhs[0];
  const mxArray* P = prhs[1];
  if (!is_real_double(X) || !is_real_double(P)) return usage;
  if (rows(X) < 1) return "Data set must consist of at least two points (row vectors)";
  if (cols(X) < 1) return "Data points must be at least of dimension one";
  if (cols(X) > salvek::max_dimension) return "Maximal dimension exceeded";
  return check_partition_counts(P);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure = check_arguments(nrhs, prhs)) {
    mexErrMsgTxt(failure);
    return;
  }
  const mxArray* X = prhs[0];
  const mxArray* P = prhs[1];
  const long N = rows(X);
  const long D = cols(X);
  const long nP = vector_length(P);

  // C always goes to the caller, I and K when asked for; what is not asked for is still
  // computed, into scratch of the same size.
  double* out[3];
  bool scratch[3] = {false, false, false};
  for (int j = 0; j < 3; ++j) {
    if (j == 0 || j < nlhs) {
      plhs[j] = mxCreateDoubleMatrix(static_cast<mwSize>(nP), static_cast<mwSize>(D), mxREAL);
      out[j] = mxGetPr(plhs[j]);
    } else {
      out[j] = static_cast<double*>(mxMalloc(sizeof(double) * nP * D));
      scratch[j] = true;
    }
  }

  const double* x = mxGetPr(X);
  const salvek::ValueRange range = salvek::value_range(x, static_cast<std::size_t>(N * D));
  if (range.min == range.max) {
    mexPrintf("Data values are indentical, nothing to compute\n");
  } else {
    for (long i = 0; i < nP; ++i) {
      const int bins = partition_count(P, i);
      const salvek::Status status = guarded(
          [&] {
            return salvek::count_boxes(x, N, D, bins, range, out[0] + i, out[1] + i, out[2] + i,
                                       nP);
          },
          salvek::Status::out_of_memory);
      if (status != salvek::Status::ok) {
        mexErrMsgTxt(message(status));
        return;
      }
    }
  }
  for (int j = 0; j < 3; ++j)
    if (scratch[j]) mxFree(out[j]);
}
