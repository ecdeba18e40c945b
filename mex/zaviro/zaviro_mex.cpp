// I = zaviro(x, maxlag, P): auto mutual information of the series x for the time lags
// 0 .. maxlag (rows) and every bin count in P (columns).

#include "module_frame.h"
#include "partition_counts.h"
#include "mutual_information.h"

#include "mex.h"

#include <string>

namespace {

const char* const usage =
    "zaviro : Scalar time series, maximal timelag and number of partitions per axis must be "
    "given";

const char* message(zaviro::Status status) {
  switch (status) {
    case zaviro::Status::out_of_range:
      return "Data values must be rang values in the range [0 1)";
    case zaviro::Status::out_of_memory:
      return "zaviro : Ran out of memory";
    case zaviro::Status::ok:
      break;
  }
  return nullptr;
}

// The first failed check of the arguments, or nullptr when they are fine.
const char* check_arguments(int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (nrhs < 3) return usage;
  const mxArray* x = prhs[0];
  const mxArray* lag = prhs[1];
  const mxArray* P = prhs[2];
  if (!is_real_double(x) || !is_real_scalar(lag) || !is_real_double(P)) return usage;
  const std::int64_t n = vector_length(x);
  const auto maxlag = truncate_to_int(mxGetPr(lag)[0]);
  if (!maxlag || n - *maxlag <= 0) return "Length of time series much to short for given timelag";
  if (*maxlag < 0) return "Maximal timelag may not be negative";
  return check_partition_counts(P);
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  if (const char* failure = check_arguments(nrhs, prhs)) {
    mexErrMsgTxt(failure);
    return;
  }
  const double* x = mxGetPr(prhs[0]);
  const long n = vector_length(prhs[0]);
  const int maxlag = *truncate_to_int(mxGetPr(prhs[1])[0]);
  const long nP = vector_length(prhs[2]);

  // Only inputs of some 20 GB reach a result beyond 2^63 bytes, but its size must not wrap.
  if (!double_matrix_fits(maxlag + 1L, nP)) {
    const std::string failure = "zaviro : result too large: maxlag = " + std::to_string(maxlag) +
                                " and " + std::to_string(nP) + " partition counts ask for " +
                                double_matrix_size(maxlag + 1.0L, static_cast<long double>(nP));
    mexErrMsgTxt(failure.c_str());
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(maxlag) + 1, static_cast<mwSize>(nP), mxREAL);
  double* I = mxGetPr(plhs[0]);
  for (long i = 0; i < nP; ++i) {
    const int bins = partition_count(prhs[2], i);
    mexPrintf("Number of partitions per axis   : %d\n", bins);
    const zaviro::Status status = guarded(
        [&] { return zaviro::auto_mutual_information(x, n, maxlag, bins, I + i * (maxlag + 1L)); },
        zaviro::Status::out_of_memory);
    if (status != zaviro::Status::ok) {
      mexErrMsgTxt(message(status));
      return;
    }
  }
}
