// [labels, instances] = lumbrit(fname): a sparse labelled data set, one instance a line,
// as a column of labels and a sparse matrix with one row per instance. Never an error:
// a failure is printed and answered with two empty matrices.

#include "labelled_sparse_text.h"
#include "line_reader.h"
#include "module_frame.h"

#include "mex.h"

#include <cstdio>
#include <cstring>

namespace {

// File names have always been held in 256 characters, the closing zero byte included: a
// longer name is refused as unopenable rather than cut down to the name of another file.
constexpr std::size_t name_buffer = 256;

struct Instances {
  mxArray* labels = nullptr;
  mxArray* matrix = nullptr;
};

// Prints what went wrong with a result that is not ok; true when it is ok.
bool report(const lumbrit::Result& result, const char* name) {
  switch (result.status) {
    case lumbrit::Result::status::ok:
      return true;
    case lumbrit::Result::status::unreadable:
      mexPrintf("can't open input file %s\n", name);
      return false;
    case lumbrit::Result::status::wrong_format:
      mexPrintf("Wrong input format at line %lld\n", static_cast<long long>(result.line));
      return false;
    case lumbrit::Result::status::too_long:
      mexPrintf("%s\n", mexframe::line_too_long(name, result.line).c_str());
      return false;
  }
  return false;
}

// Reads the file into a label column and the matrix with one column per line, which
// MATLAB's transpose turns into one row per line.
bool read_instances(const char* name, Instances& out) {
  mexframe::text_file file(std::strlen(name) < name_buffer ? std::fopen(name, "r") : nullptr);
  if (!file) {
    mexPrintf("can't open input file %s\n", name);
    return false;
  }
  mxArray* labels = nullptr;
  mxArray* by_line = nullptr;
  {
    mexframe::line_reader lines(file.get());
    lumbrit::Shape shape;
    if (!report(lumbrit::measure(lines, shape), name)) return false;
    lines.rewind();
    labels = mxCreateDoubleMatrix(static_cast<mwSize>(shape.lines), 1, mxREAL);
    by_line = mxCreateSparse(static_cast<mwSize>(shape.rows), static_cast<mwSize>(shape.lines),
                             static_cast<mwSize>(shape.entries), mxREAL);
    if (!report(lumbrit::fill(lines, shape, mxGetPr(labels), mxGetJc(by_line), mxGetIr(by_line),
                              mxGetPr(by_line)),
                name)) {
      mxDestroyArray(labels);
      mxDestroyArray(by_line);
      return false;
    }
  }
  file.reset();

  mxArray* transposed[1] = {nullptr};
  mxArray* source[1] = {by_line};
  const int failed = mexCallMATLAB(1, transposed, 1, source, "transpose");
  mxDestroyArray(by_line);
  if (failed) {
    mexPrintf("Error: cannot transpose problem\n");
    mxDestroyArray(labels);
    return false;
  }
  out.labels = labels;
  out.matrix = transposed[0];
  return true;
}

bool read(int nrhs, const mxArray* prhs[], Instances& out) {
  // A name that is no character array is no name at all.
  if (nrhs != 1 || !mxIsChar(prhs[0])) {
    mexPrintf("Usage: [label_vector, instance_matrix] = lumbrit(fname);\n");
    return false;
  }
  // The name is all the characters the array holds, in storage order, as in hestrin: a
  // column is read whole, not cut to as many characters as it has columns.
  char* name = mexframe::copy_text(prhs[0]);
  bool ok = false;
  if (mexframe::holds_nul(name, static_cast<std::size_t>(mexframe::element_count(prhs[0]))))
    mexPrintf("%s\n", mexframe::name_with_nul);
  else
    ok = read_instances(name, out);
  mxFree(name);
  return ok;
}

}  // namespace

extern "C" void mexFunction(int nlhs, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  Instances in;
  if (!read(nrhs, prhs, in)) {
    in.labels = mxCreateDoubleMatrix(0, 0, mxREAL);
    in.matrix = mxCreateDoubleMatrix(0, 0, mxREAL);
  }
  plhs[0] = in.labels;
  if (nlhs > 1)
    plhs[1] = in.matrix;
  else
    mxDestroyArray(in.matrix);
}
