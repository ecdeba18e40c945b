// x = kintral(N, p): N samples of a generalized tent map, p = (h, e, s, x0).

#include "map_generator.h"
#include "tent_map.h"

#include "mex.h"

namespace {

const mexframe::GeneratorArguments arguments{
    "Kintral : number of samples to compute and parameter vector must be given", 4,
    "Need parameter vector of length 4 (h, e, s, x0)",
    "Parameters (h, e, s, x0) must be finite"};

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (const auto call = mexframe::start_generator(nrhs, prhs, plhs, arguments, 1))
    kintral::tent_series(call->parameters, call->samples, call->output);
}
