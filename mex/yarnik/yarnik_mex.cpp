// E = yarnik(D, maxgrad): the exponent vectors of all monomials in D variables of total
// degree at most maxgrad, one per column.

#include "module_frame.h"
#include "monomial_exponents.h"

#include "mex.h"

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>

namespace {

const char* const usage = "yarnik : Input arguments D and maxgrad must be given";

struct Size {
  std::int64_t D = 0;
  std::int64_t maxgrad = 0;
  std::int64_t count = 0;
};

// The message that refuses a result that cannot be held, with the size asked for: the
// column count exact where it fits in 64 bits, else from the logarithms of the factorials.
std::string too_large(std::int64_t D, std::int64_t maxgrad, std::optional<std::int64_t> count) {
  char arguments[96];
  std::snprintf(arguments, sizeof arguments,
                "yarnik : Result too large: D = %lld and maxgrad = %lld ask for ",
                static_cast<long long>(D), static_cast<long long>(maxgrad));
  const long double rows = static_cast<long double>(D);
  if (count)
    return arguments + mexframe::double_matrix_size(rows, static_cast<long double>(*count));
  const long double log_count = std::lgamma(rows + maxgrad + 1) - std::lgamma(rows + 1) -
                                std::lgamma(static_cast<long double>(maxgrad) + 1);
  if (log_count < 11000)  // within the range of long double
    return arguments + mexframe::double_matrix_size(rows, std::exp(log_count), true);
  char columns[64];
  std::snprintf(columns, sizeof columns, " x about 10^%.1Lf doubles", log_count / std::log(10.0L));
  return arguments + std::to_string(D) + columns;
}

// The first failed check of the arguments, or an empty text with the size of the result.
std::string check_arguments(int nrhs, const mxArray* prhs[], Size& size) {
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
  if (!count || !double_matrix_fits(*D, *count)) return too_large(*D, *maxgrad, count);
  size = {*D, *maxgrad, *count};
  return {};
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Size size;
  const std::string failure = check_arguments(nrhs, prhs, size);
  if (!failure.empty()) {
    mexErrMsgTxt(failure.c_str());
    return;
  }
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(size.D), static_cast<mwSize>(size.count),
                                 mxREAL);
  yarnik::monomial_exponents(size.D, size.maxgrad, mxGetPr(plhs[0]));
}
