// X = wopsel(N, p): N steps of the Henon map, p = (a, b, x0, y0); row n is (x_n, x_{n-1}).

#include "henon_map.h"
#include "map_generator.h"

#include "mex.h"

namespace {

const mexframe::GeneratorArguments arguments{
    "Wopsel : number of samples to compute and parameter vector must be given", 4,
    "Need parameter vector of length 4 (a,b,x0,y0)",
    "Parameters (a,b,x0,y0) must be finite"};

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  if (const auto call = mexframe::start_generator(nrhs, prhs, plhs, arguments, 2))
    wopsel::henon_series(call->parameters, call->samples, call->output, [] {
      mexWarnMsgTxt("Values exceed threshold of 1000000, limiting values");
    });
}
