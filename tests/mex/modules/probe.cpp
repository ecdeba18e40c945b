// A module that exercises the host instead of computing anything: probe(mode, ...) does
// what the mode says, so that the tests can see how the host treats each case.

#include "mex.h"

#include <stdexcept>

namespace {

// A function-local static inside a template: a GNU-unique symbol unless the module is
// built with -fno-gnu-unique, and then clearing the module would not reset it.
template <int>
int& calls() {
  static int count = 0;
  return count;
}

enum Mode {
  make_output = 0,     // plhs[0] = 2 x 3 matrix of 7, one mxMalloc block kept, prints a note
  error_after_output,  // creates plhs[0] and scratch, then raises "probe : failed"
  warn_twice,
  throw_exception,     // lets a C++ exception out of mexFunction
  count_calls,         // returns the number of calls since the module was loaded
  write_input,         // writes into its second input
  transpose_input,     // returns the transpose of its second input through mexCallMATLAB
  return_input,        // stores its second input in an output slot
  fill_all_outputs,    // stores a 1 x 1 matrix k in every slot k < max(nlhs, 1)
  allocate             // second input [what, a, b]: what 0 mxCreateDoubleMatrix(a, b),
                       // 1 mxCalloc(a, b), 2 mxMalloc(a), 3 mxCreateSparse(a, b, 1)
};

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  const int mode = nrhs > 0 ? static_cast<int>(mxGetPr(prhs[0])[0]) : -1;
  switch (mode) {
    case make_output: {
      plhs[0] = mxCreateDoubleMatrix(2, 3, mxREAL);
      for (int k = 0; k < 6; ++k) mxGetPr(plhs[0])[k] = 7;
      mxMalloc(16);
      void* freed = mxMalloc(16);
      mxFree(freed);
      mexPrintf("probe %d of %s\n", 42, "notes");
      return;
    }
    case error_after_output:
      plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
      mxMalloc(1000);
      mexErrMsgTxt("probe : failed");
      return;
    case warn_twice:
      mexWarnMsgTxt("first");
      mexWarnMsgTxt("second");
      return;
    case throw_exception:
      throw std::runtime_error("escaped");
    case count_calls:
      plhs[0] = mxCreateDoubleMatrix(1, 1, mxREAL);
      mxGetPr(plhs[0])[0] = ++calls<0>();
      return;
    case write_input:
      mxGetPr(prhs[1])[0] += 1;
      return;
    case transpose_input: {
      mxArray* in[1] = {const_cast<mxArray*>(prhs[1])};
      if (mexCallMATLAB(1, plhs, 1, in, "transpose") != 0) mexErrMsgTxt("probe : cannot transpose");
      return;
    }
    case return_input:
      plhs[0] = const_cast<mxArray*>(prhs[1]);
      return;
    case fill_all_outputs:
      for (int k = 0; k < (nlhs > 1 ? nlhs : 1); ++k) {
        plhs[k] = mxCreateDoubleMatrix(1, 1, mxREAL);
        mxGetPr(plhs[k])[0] = k;
      }
      return;
    case allocate: {
      const double* request = mxGetPr(prhs[1]);
      const auto a = static_cast<size_t>(request[1]);
      const auto b = static_cast<size_t>(request[2]);
      switch (static_cast<int>(request[0])) {
        case 0:
          mxCreateDoubleMatrix(a, b, mxREAL);
          break;
        case 1:
          mxCalloc(a, b);
          break;
        case 2:
          mxMalloc(a);
          break;
        default:
          mxCreateSparse(a, b, 1, mxREAL);
      }
      return;
    }
    default:
      mexErrMsgTxt("probe : unknown mode");
  }
}
