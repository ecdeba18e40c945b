// X = baker(N, p): N steps of a generalized baker map, p = (eta, l1, l2, x0, y0); row n is
// (x_n, y_n).

#include "baker_map.h"
#include "map_generator.h"

#include "mex.h"

namespace {

const mexframe::GeneratorArguments arguments{
    "baker : number of samples to compute and parameter vector must be given", 5,
    "Need parameter vector of length 5 (eta,l1,l2,x0,y0)",
    "Parameters (eta,l1,l2,x0,y0) must be finite"};

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (const auto call = mexframe::start_generator(nrhs, prhs, plhs, arguments, 2))
    baker::baker_series(call->parameters, call->samples, call->output);
}
