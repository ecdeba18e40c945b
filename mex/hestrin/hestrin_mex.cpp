// v = hestrin(fname): every number of a text file, in file order, as one column.

#include "line_reader.h"
#include "module_frame.h"
#include "number_text.h"

#include "mex.h"

#include <cstdint>
#include <cstdio>
#include <string>

namespace {

enum class Outcome { column, no_numbers, unreadable, line_too_long, wrong_format };

// Counts the numbers, creates the column of exactly that size and reads them into it.
// A file that cannot be opened, or not read to its end in either pass, is unreadable;
// line is the line that ended the reading when it was too long or refused.
Outcome readmatrix(const char* name, mxArray*& column, std::int64_t& line) {
  mexframe::text_file file(std::fopen(name, "r"));
  if (!file) return Outcome::unreadable;
  mexframe::line_reader lines(file.get());
  const auto incomplete = [&](hestrin::walk end) {
    line = lines.line_number();
    if (end == hestrin::walk::refused_line) return Outcome::wrong_format;
    return lines.too_long() ? Outcome::line_too_long : Outcome::unreadable;
  };
  std::int64_t count = 0;
  const hestrin::walk counted = hestrin::count_numbers(lines, count);
  if (counted != hestrin::walk::complete) return incomplete(counted);
  if (count == 0) return Outcome::no_numbers;
  lines.rewind();
  column = mxCreateDoubleMatrix(static_cast<mwSize>(count), 1, mxREAL);
  const hestrin::walk read = hestrin::read_numbers(lines, mxGetPr(column), count);
  if (read != hestrin::walk::complete) return incomplete(read);
  return Outcome::column;
}

}  // namespace

extern "C" void mexFunction(int, mxArray* plhs[], int nrhs, const mxArray* prhs[]) {
  // A name that is no character array is no name at all.
  if (nrhs < 1 || !mxIsChar(prhs[0])) {
    mexErrMsgTxt("filename must be given");
    return;
  }
  char* name = mexframe::copy_text(prhs[0]);
  if (mexframe::holds_nul(name, static_cast<std::size_t>(mexframe::element_count(prhs[0])))) {
    mexErrMsgTxt(mexframe::name_with_nul);
    return;
  }
  mxArray* column = nullptr;
  std::int64_t line = 0;
  const Outcome outcome = readmatrix(name, column, line);
  if (outcome == Outcome::line_too_long || outcome == Outcome::wrong_format) {
    const std::string message = outcome == Outcome::line_too_long
                                    ? mexframe::line_too_long(name, line)
                                    : hestrin::wrong_format(name, line);
    mexErrMsgTxt(message.c_str());
    return;
  }
  if (outcome == Outcome::unreadable) {
    mexPrintf("Error opening argument list file %s \n", name);
    mexErrMsgTxt("");
    return;
  }
  mxFree(name);
  // No numbers: a note, and no output, which the caller hears of when it asked for one.
  if (outcome == Outcome::no_numbers)
    std::fprintf(stderr, "There seem to be no data in input file\n");
  else
    plhs[0] = column;
}
