// The test side of our own MEX host: building input arrays, loading a module from its
// shared object and calling its mexFunction the way a real host does, with everything
// the call left behind (outputs, printed text, warnings, scratch) laid open.
#pragma once

#include "mex.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

namespace mexhost {

struct ArrayDeleter {
  void operator()(mxArray* a) const { mxDestroyArray(a); }
};
// An array owned by the test (inputs, and the outputs a call delivered).
using Array = std::unique_ptr<mxArray, ArrayDeleter>;

// Real double matrix from its values in column-major order; no values gives zeros.
Array matrix(std::size_t rows, std::size_t cols, const std::vector<double>& values = {});
Array row(const std::vector<double>& values);     // 1 x n
Array column(const std::vector<double>& values);  // n x 1
Array scalar(double value);
Array complex_matrix(std::size_t rows, std::size_t cols, const std::vector<double>& re,
                     const std::vector<double>& im);
Array char_array(const std::string& text);  // 1 x n
// rows x (n / rows) characters holding text in storage order (column-major), as a column
// ('abc')' or a matrix of characters holds it.
Array char_matrix(std::size_t rows, const std::string& text);
Array int32_matrix(std::size_t rows, std::size_t cols, const std::vector<std::int32_t>& values);
// Sparse real double matrix from (row, column, value) entries sorted by column, then row.
Array sparse(std::size_t rows, std::size_t cols,
             const std::vector<std::tuple<std::size_t, std::size_t, double>>& entries);

// The real doubles of a dense array, column-major.
std::vector<double> values(const mxArray* a);

enum class Outcome {
  returned,  // mexFunction returned normally
  error,     // the module raised an error through mexErrMsgTxt (or the host ran out of memory)
  fault      // something a real host would crash on: an escaped C++ exception, an output slot
             // holding an array that is not the call's own, an input destroyed by the module
};

struct CallResult {
  Outcome outcome = Outcome::returned;
  std::string message;  // the error text, or what went wrong for a fault
  // max(nlhs, 1) slots after a returned call (null where the module stored nothing);
  // empty after an error: a failed call delivers nothing.
  std::vector<Array> outputs;
  std::string printed;                // everything mexPrintf wrote
  std::vector<std::string> warnings;  // every mexWarnMsgTxt text, in order
  std::size_t scratch_left = 0;       // mxMalloc blocks still held when the call returned
  bool inputs_changed = false;        // the module wrote into an input array
};

// Functions that mexCallMATLAB reaches by name. "transpose" is built in (dense and sparse
// real or complex doubles); tests may replace it or add others. An unknown name gives 1.
using Function = std::function<int(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[])>;
void set_function(const std::string& name, Function f);
void reset_functions();

class Module {
 public:
  explicit Module(std::string path);
  ~Module();
  Module(const Module&) = delete;
  Module& operator=(const Module&) = delete;

  // Unloads and loads the module again, as a host's clear does: its statics start afresh.
  void clear();

  CallResult call(int nlhs, const std::vector<const mxArray*>& inputs);
  CallResult call(int nlhs, std::initializer_list<const mxArray*> inputs) {
    return call(nlhs, std::vector<const mxArray*>(inputs));
  }

 private:
  using Entry = void (*)(int, mxArray*[], int, const mxArray*[]);
  void load();
  void unload();

  std::string path_;
  void* handle_ = nullptr;
  Entry entry_ = nullptr;
};

}  // namespace mexhost
