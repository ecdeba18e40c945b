// The arguments that the map generators share: a sample count N and a parameter vector p
// whose leading elements are the map's parameters and its start point.
#pragma once

#include "module_frame.h"

#include <cmath>
#include <cstdint>
#include <optional>

namespace mexframe {

// How one generator words its checks.
struct GeneratorArguments {
  const char* usage;        // too few arguments, or arguments that cannot be read
  std::int64_t parameters;  // the elements p must have at least
  const char* too_few;      // p has fewer
  const char* not_finite;   // one of them is infinite or NaN
};

// The first failed check of (N, p), or nullptr when they are fine.
inline const char* check_generator_arguments(int nrhs, const mxArray* prhs[],
                                             const GeneratorArguments& arguments) {
  if (nrhs < 2) return arguments.usage;
  if (!is_real_scalar(prhs[0]) || !is_real_double(prhs[1])) return arguments.usage;
  const double samples = mxGetPr(prhs[0])[0];
  if (beyond_exact_whole(samples)) return "requested number of samples must not exceed 2^53";
  const auto N = truncate_to_int64(samples);
  if (!N || *N < 1) return "requested number of samples must be positive";
  if (element_count(prhs[1]) < arguments.parameters) return arguments.too_few;
  // A map started from, or driven by, a value that is no number gives none either.
  const double* p = mxGetPr(prhs[1]);
  for (std::int64_t k = 0; k < arguments.parameters; ++k)
    if (!std::isfinite(p[k])) return arguments.not_finite;
  return nullptr;
}

struct GeneratorCall {
  std::int64_t samples;      // N
  const double* parameters;  // p
  double* output;            // the N x columns output, zero-filled
};

// Checks the arguments and creates the N x columns output in slot 0. After a failed check
// the call has ended with its error and there is nothing to compute.
inline std::optional<GeneratorCall> start_generator(int nrhs, const mxArray* prhs[],
                                                    mxArray* plhs[],
                                                    const GeneratorArguments& arguments,
                                                    int columns) {
  if (const char* failure = check_generator_arguments(nrhs, prhs, arguments)) {
    mexErrMsgTxt(failure);
    return std::nullopt;
  }
  const std::int64_t N = *truncate_to_int64(mxGetPr(prhs[0])[0]);
  plhs[0] = mxCreateDoubleMatrix(static_cast<mwSize>(N), static_cast<mwSize>(columns), mxREAL);
  return GeneratorCall{N, mxGetPr(prhs[1]), mxGetPr(plhs[0])};
}

}  // namespace mexframe
