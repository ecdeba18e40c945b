// [E, w] = fennick(X, dims), fennick(X, dims, delays) or fennick(X, dims, delays, shifts):
// the delay-embedding matrix of the channels (columns) of X, each with its own embedding
// dimension, delay and shift, and the longest window w.

#include "delay_embedding.h"
#include "module_frame.h"

#include "mex.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

const char* const wrong_dimensions = "wrong matrix dimensions";
const char* const too_large = "dims, delays and their windows must not exceed 2^53";

// Its own type test: these inputs are read as doubles.
bool corrupt(const mxArray* a) { return !mexframe::is_real_double(a); }

bool is_row_of(const mxArray* a, std::int64_t length) {
  return mexframe::rows(a) == 1 && mexframe::cols(a) == length;
}

// The first failed check of the arguments, or nullptr when they are fine. Fills the
// channel table, which holds the defaults until the given values replace them.
const char* check_arguments(int nrhs, const mxArray* prhs[], fennick::channel*& channels) {
  using namespace mexframe;
  if (nrhs < 2 || nrhs > 4) return "wrong number of input arguments";
  if (nrhs == 4 && corrupt(prhs[3])) return "corrupt input arg 4";
  if (nrhs >= 3 && corrupt(prhs[2])) return "corrupt input arg 3";
  if (corrupt(prhs[1]) || corrupt(prhs[0])) return "corrupt input arg 1 or 2";

  const std::int64_t C = cols(prhs[0]);
  // At least one entry: a zero-byte request may come back empty-handed.
  channels = static_cast<fennick::channel*>(
      mxMalloc(sizeof(fennick::channel) * static_cast<std::size_t>(C > 1 ? C : 1)));
  if (!channels) return "mexFunction(): error while allocating memory";
  for (std::int64_t c = 0; c < C; ++c) channels[c] = fennick::channel{};

  if (C < 1) return wrong_dimensions;
  if (nrhs >= 3 && !is_row_of(prhs[2], C)) return wrong_dimensions;
  if (!is_row_of(prhs[1], C)) return wrong_dimensions;
  // A single channel has no shifts: whatever stands in their place is never read.
  const bool shifted = nrhs == 4 && C > 1;
  if (shifted && !is_row_of(prhs[3], C - 1)) return wrong_dimensions;

  for (std::int64_t c = 0; c < C; ++c) {
    const double m = mxGetPr(prhs[1])[c];
    const double tau = nrhs >= 3 ? mxGetPr(prhs[2])[c] : 1.0;
    const auto dim = truncate_to_int64(m);
    const auto delay = truncate_to_int64(tau);
    if (!dim || *dim < 1 || !delay || *delay < 0)
      return "dims must be at least 1 and delays not negative";
    if (beyond_exact_whole(m) || beyond_exact_whole(tau)) return too_large;
    channels[c].dim = *dim;
    channels[c].delay = *delay;
  }
  // The longest window is the second output, a double, which must hold it exactly.
  if (fennick::get_p_max_index(channels, C) > static_cast<std::int64_t>(largest_exact_whole))
    return too_large;
  if (shifted) {
    for (std::int64_t c = 1; c < C; ++c) {
      const auto shift = truncate_to_int64(mxGetPr(prhs[3])[c - 1]);
      if (!shift) return "shifts out of range";
      channels[c].shift = *shift;
    }
    if (!fennick::shifts_in_range(channels, C)) return "shifts out of range";
  }
  return nullptr;
}

// The message that refuses a result that cannot be held, naming the arguments that size it.
std::string too_large_result(std::int64_t N, std::int64_t w, const fennick::channel* channels,
                             std::int64_t C) {
  long double columns = 0;  // exact below 2^64, as each dimension is a whole number
  for (std::int64_t c = 0; c < C; ++c) columns += static_cast<long double>(channels[c].dim);
  const std::int64_t rows = fennick::row_count(N, w);
  char arguments[160];
  std::snprintf(arguments, sizeof arguments,
                "result too large: %lld samples of X, window w = %lld and the sum of dims "
                "ask for ",
                static_cast<long long>(N), static_cast<long long>(w));
  return arguments + mexframe::double_matrix_size(static_cast<long double>(rows), columns);
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  using namespace mexframe;
  fennick::channel* channels = nullptr;
  if (const char* failure = check_arguments(nrhs, prhs, channels)) {
    mexErrMsgTxt(failure);
    return;
  }
  const std::int64_t N = rows(prhs[0]);
  const std::int64_t C = cols(prhs[0]);
  const std::int64_t w = fennick::get_p_max_index(channels, C);
  const std::int64_t columns = fennick::column_count(channels, C);
  // Sized before it is asked for: a count that overflows or wraps the byte count would
  // have the host make a block far smaller than the rows written into it.
  if (!double_matrix_fits(fennick::row_count(N, w), columns)) {
    const std::string message = too_large_result(N, w, channels, C);
    mexErrMsgTxt(message.c_str());
    return;
  }
  mxArray* E = mxCreateDoubleMatrix(static_cast<mwSize>(fennick::row_count(N, w)),
                                    static_cast<mwSize>(columns), mxREAL);
  if (!E) {
    mexErrMsgTxt("embed(): error while allocating memory");
    return;
  }
  fennick::embed(mxGetPr(prhs[0]), N, channels, C, w, mxGetPr(E));
  mxFree(channels);
  plhs[0] = E;
  if (nlhs > 1) {
    plhs[1] = mxCreateDoubleMatrix(1, 1, mxREAL);
    mxGetPr(plhs[1])[0] = static_cast<double>(w);
  }
}
