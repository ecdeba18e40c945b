// Our own MEX host. Every array keeps its values in a block of exactly the size its
// class and dimensions need, so that a module reading past the end of an input, or
// reading an empty or non-double input as doubles, shows up under AddressSanitizer as it
// would crash a real host. Arrays and scratch made during a call belong to that call and
// are released when it ends; only the arrays in the output slots survive a returned call.

#include "mexhost.h"

#include <dlfcn.h>

#include <algorithm>
#include <cstdarg>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <map>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_set>

struct mxArray_tag {
  mxClassID cls = mxDOUBLE_CLASS;
  bool complex = false;
  bool sparse = false;
  std::size_t m = 0;
  std::size_t n = 0;
  void* data = nullptr;    // real part, or the raw storage of a non-double class
  double* imag = nullptr;  // imaginary part of a complex array
  mwIndex* ir = nullptr;   // sparse: row index of each stored value
  mwIndex* jc = nullptr;   // sparse: n + 1 column starts
  std::size_t nzmax = 0;

  ~mxArray_tag() {
    std::free(data);
    std::free(imag);
    std::free(ir);
    std::free(jc);
  }
};

namespace mexhost {
namespace {

// Ends a call; derived from std::exception like Octave's, so that a module that calls
// mexErrMsgTxt inside a catch-all block shows the same fault here as there.
class CallError : public std::exception {
 public:
  explicit CallError(std::string message) : message_(std::move(message)) {}
  const char* what() const noexcept override { return message_.c_str(); }

 private:
  std::string message_;
};

struct Call {
  std::unordered_set<mxArray*> arrays;  // made during the call and not yet destroyed
  std::unordered_set<void*> scratch;    // mxMalloc blocks not yet freed
  std::string printed;
  std::vector<std::string> warnings;
  std::string faults;
};

Call* current = nullptr;

[[noreturn]] void fail(const std::string& message) {
  if (current) throw CallError(message);
  throw std::bad_alloc();
}

std::size_t class_size(mxClassID cls) {
  switch (cls) {
    case mxLOGICAL_CLASS:
    case mxCHAR_CLASS:
      return 1;
    case mxSINGLE_CLASS:
    case mxINT32_CLASS:
      return 4;
    default:
      return 8;
  }
}

// No block may span more bytes than a pointer difference does (2^63 - 1), the most a real
// host (Octave counts in signed 64 bits) can be asked for; a size that wrapped around
// would give a block smaller than the one asked for.
constexpr std::size_t largest_block = std::numeric_limits<std::ptrdiff_t>::max();

[[noreturn]] void fail_to_allocate(std::size_t bytes) {
  fail("Out of memory: failed to allocate " + std::to_string(bytes) + " bytes");
}

// The error for asked elements of the given size beyond largest_block, asked as written
// ("m x n", or a count).
[[noreturn]] void fail_beyond_largest(const std::string& asked, std::size_t size) {
  fail("Out of memory: " + asked + " elements of " + std::to_string(size) +
       " bytes exceed 2^63 - 1 bytes");
}

// The bytes of count elements of the given size, checked against largest_block.
std::size_t checked_bytes(std::size_t count, std::size_t size) {
  if (size != 0 && count > largest_block / size) fail_beyond_largest(std::to_string(count), size);
  return count * size;
}

// The element count of an m x n array of elements of the given size, checked the same
// way before anything is multiplied.
std::size_t checked_count(std::size_t m, std::size_t n, std::size_t size) {
  const std::size_t most = largest_block / (size == 0 ? 1 : size);
  if (m != 0 && n > most / m)
    fail_beyond_largest(std::to_string(m) + " x " + std::to_string(n), size);
  return m * n;
}

// Zero-filled block of count elements of the given size; an empty block still gets its
// own pointer, with no bytes that may be read.
void* block(std::size_t count, std::size_t size) {
  const std::size_t bytes = checked_bytes(count, size);
  void* p = bytes == 0 ? std::malloc(0) : std::calloc(count, size);
  if (!p) fail_to_allocate(bytes);
  return p;
}

mxArray* adopt(std::unique_ptr<mxArray> a) {
  mxArray* raw = a.release();
  if (current) current->arrays.insert(raw);
  return raw;
}

mxArray* new_dense(mxClassID cls, std::size_t m, std::size_t n, bool complex) {
  auto a = std::make_unique<mxArray>();
  a->cls = cls;
  a->m = m;
  a->n = n;
  a->complex = complex;
  const std::size_t count = checked_count(m, n, class_size(cls));
  a->data = block(count, class_size(cls));
  if (complex) a->imag = static_cast<double*>(block(count, sizeof(double)));
  return adopt(std::move(a));
}

mxArray* new_sparse(std::size_t m, std::size_t n, std::size_t nzmax, bool complex) {
  auto a = std::make_unique<mxArray>();
  a->sparse = true;
  a->m = m;
  a->n = n;
  a->complex = complex;
  a->nzmax = std::max<std::size_t>(nzmax, 1);
  a->data = block(a->nzmax, sizeof(double));
  if (complex) a->imag = static_cast<double*>(block(a->nzmax, sizeof(double)));
  a->ir = static_cast<mwIndex*>(block(a->nzmax, sizeof(mwIndex)));
  // n + 1 column starts: n itself may be the largest size_t.
  checked_bytes(n, sizeof(mwIndex));
  a->jc = static_cast<mwIndex*>(block(n + 1, sizeof(mwIndex)));
  return adopt(std::move(a));
}

std::size_t element_count(const mxArray* a) { return a->m * a->n; }

// A fingerprint of everything an array holds, to tell whether a call wrote into its
// inputs without copying them.
std::uint64_t fingerprint(const mxArray* a) {
  std::uint64_t h = 14695981039346656037ull;
  auto add = [&h](const void* p, std::size_t bytes) {
    const unsigned char* b = static_cast<const unsigned char*>(p);
    for (std::size_t k = 0; k < bytes; ++k) h = (h ^ b[k]) * 1099511628211ull;
  };
  add(&a->m, sizeof a->m);
  add(&a->n, sizeof a->n);
  const std::size_t stored = a->sparse ? a->nzmax : element_count(a);
  add(a->data, stored * (a->sparse ? sizeof(double) : class_size(a->cls)));
  if (a->imag) add(a->imag, stored * sizeof(double));
  if (a->sparse) {
    add(a->ir, a->nzmax * sizeof(mwIndex));
    add(a->jc, (a->n + 1) * sizeof(mwIndex));
  }
  return h;
}

std::map<std::string, Function>& registry();

int builtin_transpose(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[]) {
  if (nrhs != 1 || nlhs > 1 || !prhs[0] || prhs[0]->cls != mxDOUBLE_CLASS) return 1;
  const mxArray* a = prhs[0];
  mxArray* t;
  if (!a->sparse) {
    t = new_dense(mxDOUBLE_CLASS, a->n, a->m, a->complex);
    const double* src = static_cast<const double*>(a->data);
    double* dst = static_cast<double*>(t->data);
    for (std::size_t i = 0; i < a->m; ++i)
      for (std::size_t j = 0; j < a->n; ++j) {
        dst[j + i * a->n] = src[i + j * a->m];
        if (a->complex) t->imag[j + i * a->n] = a->imag[i + j * a->m];
      }
  } else {
    const std::size_t nnz = a->jc[a->n];
    t = new_sparse(a->n, a->m, nnz, a->complex);
    // Counting sort by row: the rows of a become the columns of t.
    for (std::size_t k = 0; k < nnz; ++k) ++t->jc[a->ir[k] + 1];
    for (std::size_t r = 0; r < a->m; ++r) t->jc[r + 1] += t->jc[r];
    std::vector<mwIndex> next(t->jc, t->jc + a->m);
    const double* src = static_cast<const double*>(a->data);
    double* dst = static_cast<double*>(t->data);
    for (std::size_t j = 0; j < a->n; ++j)
      for (mwIndex k = a->jc[j]; k < a->jc[j + 1]; ++k) {
        const mwIndex to = next[a->ir[k]]++;
        t->ir[to] = j;
        dst[to] = src[k];
        if (a->complex) t->imag[to] = a->imag[k];
      }
  }
  plhs[0] = t;
  return 0;
}

std::map<std::string, Function>& registry() {
  static std::map<std::string, Function> functions{{"transpose", builtin_transpose}};
  return functions;
}

Array own(mxArray* a) { return Array(a); }

}  // namespace

Array matrix(std::size_t rows, std::size_t cols, const std::vector<double>& values) {
  if (!values.empty() && values.size() != rows * cols)
    throw std::invalid_argument("mexhost::matrix: value count does not match the dimensions");
  Array a = own(new_dense(mxDOUBLE_CLASS, rows, cols, false));
  std::copy(values.begin(), values.end(), static_cast<double*>(a->data));
  return a;
}

Array row(const std::vector<double>& values) { return matrix(1, values.size(), values); }
Array column(const std::vector<double>& values) { return matrix(values.size(), 1, values); }
Array scalar(double value) { return matrix(1, 1, {value}); }

Array complex_matrix(std::size_t rows, std::size_t cols, const std::vector<double>& re,
                     const std::vector<double>& im) {
  if (re.size() != rows * cols || im.size() != rows * cols)
    throw std::invalid_argument("mexhost::complex_matrix: value count does not match");
  Array a = own(new_dense(mxDOUBLE_CLASS, rows, cols, true));
  std::copy(re.begin(), re.end(), static_cast<double*>(a->data));
  std::copy(im.begin(), im.end(), a->imag);
  return a;
}

Array char_array(const std::string& text) { return char_matrix(1, text); }

Array char_matrix(std::size_t rows, const std::string& text) {
  if (rows == 0 || text.size() % rows != 0)
    throw std::invalid_argument("mexhost::char_matrix: the text does not fill the rows");
  Array a = own(new_dense(mxCHAR_CLASS, rows, text.size() / rows, false));
  std::memcpy(a->data, text.data(), text.size());
  return a;
}

Array int32_matrix(std::size_t rows, std::size_t cols, const std::vector<std::int32_t>& values) {
  if (values.size() != rows * cols)
    throw std::invalid_argument("mexhost::int32_matrix: value count does not match");
  Array a = own(new_dense(mxINT32_CLASS, rows, cols, false));
  std::copy(values.begin(), values.end(), static_cast<std::int32_t*>(a->data));
  return a;
}

Array sparse(std::size_t rows, std::size_t cols,
             const std::vector<std::tuple<std::size_t, std::size_t, double>>& entries) {
  Array a = own(new_sparse(rows, cols, entries.size(), false));
  double* pr = static_cast<double*>(a->data);
  std::size_t k = 0;
  for (const auto& [r, c, v] : entries) {
    if (r >= rows || c >= cols) throw std::invalid_argument("mexhost::sparse: entry outside");
    a->ir[k] = r;
    pr[k] = v;
    ++a->jc[c + 1];
    ++k;
  }
  for (std::size_t c = 0; c < cols; ++c) a->jc[c + 1] += a->jc[c];
  return a;
}

std::vector<double> values(const mxArray* a) {
  if (a->cls != mxDOUBLE_CLASS || a->sparse)
    throw std::invalid_argument("mexhost::values: not a dense double array");
  const double* p = static_cast<const double*>(a->data);
  return std::vector<double>(p, p + element_count(a));
}

void set_function(const std::string& name, Function f) {
  if (f)
    registry()[name] = std::move(f);
  else
    registry().erase(name);
}

void reset_functions() {
  registry().clear();
  registry().emplace("transpose", builtin_transpose);
}

Module::Module(std::string path) : path_(std::move(path)) { load(); }

Module::~Module() { unload(); }

void Module::load() {
  handle_ = dlopen(path_.c_str(), RTLD_NOW | RTLD_LOCAL);
  if (!handle_) throw std::runtime_error("cannot load module " + path_ + ": " + dlerror());
  entry_ = reinterpret_cast<Entry>(dlsym(handle_, "mexFunction"));
  if (!entry_) {
    unload();
    throw std::runtime_error("module " + path_ + " has no mexFunction");
  }
}

void Module::unload() {
  if (handle_) dlclose(handle_);
  handle_ = nullptr;
  entry_ = nullptr;
}

void Module::clear() {
  unload();
  load();
}

CallResult Module::call(int nlhs, const std::vector<const mxArray*>& inputs) {
  if (current) throw std::logic_error("mexhost: a module call is already running");
  CallResult result;
  std::vector<std::uint64_t> before;
  for (const mxArray* a : inputs) before.push_back(fingerprint(a));

  // Exactly as many slots as a real host gives, so that writing past them is caught.
  const int slots = std::max(nlhs, 1);
  auto plhs = std::make_unique<mxArray*[]>(slots);
  auto prhs = std::make_unique<const mxArray*[]>(inputs.size());
  std::copy(inputs.begin(), inputs.end(), prhs.get());

  Call call;
  current = &call;
  try {
    entry_(nlhs, plhs.get(), static_cast<int>(inputs.size()), prhs.get());
  } catch (const CallError& e) {
    result.outcome = Outcome::error;
    result.message = e.what();
  } catch (const std::exception& e) {
    result.outcome = Outcome::fault;
    result.message = std::string("C++ exception escaped the module: ") + e.what();
  } catch (...) {
    result.outcome = Outcome::fault;
    result.message = "unknown C++ exception escaped the module";
  }
  current = nullptr;

  if (result.outcome == Outcome::returned) {
    for (int i = 0; i < slots; ++i) {
      mxArray* out = plhs[i];
      if (out && call.arrays.erase(out) == 0) {
        call.faults += "output " + std::to_string(i) + " is not an array made by the call; ";
        out = nullptr;
      }
      result.outputs.emplace_back(out);
    }
    result.scratch_left = call.scratch.size();
  }
  for (mxArray* a : call.arrays) delete a;
  for (void* p : call.scratch) std::free(p);
  if (!call.faults.empty() && result.outcome != Outcome::fault) {
    result.outcome = Outcome::fault;
    result.message = call.faults;
    result.outputs.clear();
  }
  result.printed = std::move(call.printed);
  result.warnings = std::move(call.warnings);
  for (std::size_t i = 0; i < inputs.size(); ++i)
    if (fingerprint(inputs[i]) != before[i]) result.inputs_changed = true;
  return result;
}

}  // namespace mexhost

using mexhost::current;

extern "C" {

double* mxGetPr(const mxArray* a) { return static_cast<double*>(a->data); }
double* mxGetPi(const mxArray* a) { return a->imag; }
size_t mxGetM(const mxArray* a) { return a->m; }
size_t mxGetN(const mxArray* a) { return a->n; }
size_t mxGetNumberOfElements(const mxArray* a) { return a->m * a->n; }
mxClassID mxGetClassID(const mxArray* a) { return a->cls; }
bool mxIsDouble(const mxArray* a) { return a->cls == mxDOUBLE_CLASS; }
bool mxIsComplex(const mxArray* a) { return a->complex; }
bool mxIsSparse(const mxArray* a) { return a->sparse; }
bool mxIsChar(const mxArray* a) { return a->cls == mxCHAR_CLASS; }
bool mxIsEmpty(const mxArray* a) { return a->m == 0 || a->n == 0; }

int mxGetString(const mxArray* a, char* buf, mwSize buflen) {
  if (buflen == 0) return 1;
  if (!a || a->cls != mxCHAR_CLASS) {
    buf[0] = '\0';
    return 1;
  }
  const std::size_t length = a->m * a->n;
  const std::size_t copied = std::min<std::size_t>(length, buflen - 1);
  std::memcpy(buf, a->data, copied);
  buf[copied] = '\0';
  return copied < length ? 1 : 0;
}

mxArray* mxCreateDoubleMatrix(mwSize m, mwSize n, mxComplexity complexity) {
  return mexhost::new_dense(mxDOUBLE_CLASS, m, n, complexity == mxCOMPLEX);
}

mxArray* mxCreateSparse(mwSize m, mwSize n, mwSize nzmax, mxComplexity complexity) {
  return mexhost::new_sparse(m, n, nzmax, complexity == mxCOMPLEX);
}

mwIndex* mxGetIr(const mxArray* a) { return a->ir; }
mwIndex* mxGetJc(const mxArray* a) { return a->jc; }
mwSize mxGetNzmax(const mxArray* a) { return a->nzmax; }

void mxDestroyArray(mxArray* a) {
  if (!a) return;
  if (current && current->arrays.erase(a) == 0) {
    // Only a call's own arrays are the module's to destroy; its inputs belong to the caller.
    current->faults += "the module destroyed an array that is not its own; ";
    return;
  }
  delete a;
}

void* mxMalloc(size_t n) {
  void* p = n <= mexhost::largest_block ? std::malloc(n == 0 ? 1 : n) : nullptr;
  if (!p) mexhost::fail_to_allocate(n);
  if (current) current->scratch.insert(p);
  return p;
}

void* mxCalloc(size_t n, size_t size) {
  const std::size_t bytes = mexhost::checked_bytes(n, size);
  void* p = mxMalloc(bytes);
  std::memset(p, 0, bytes);
  return p;
}

void mxFree(void* ptr) {
  if (!ptr) return;
  if (current) current->scratch.erase(ptr);
  std::free(ptr);
}

void mexErrMsgTxt(const char* message) { throw mexhost::CallError(message ? message : ""); }

void mexWarnMsgTxt(const char* message) {
  if (current)
    current->warnings.emplace_back(message ? message : "");
  else
    std::fprintf(stderr, "Warning: %s\n", message ? message : "");
}

int mexPrintf(const char* format, ...) {
  va_list args;
  va_start(args, format);
  va_list copy;
  va_copy(copy, args);
  const int length = std::vsnprintf(nullptr, 0, format, copy);
  va_end(copy);
  if (length > 0) {
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, args);
    text.pop_back();
    if (current)
      current->printed += text;
    else
      std::fputs(text.c_str(), stdout);
  }
  va_end(args);
  return length;
}

int mexCallMATLAB(int nlhs, mxArray* plhs[], int nrhs, mxArray* prhs[], const char* name) {
  auto& functions = mexhost::registry();
  const auto it = functions.find(name ? name : "");
  if (it == functions.end()) return 1;
  return it->second(nlhs, plhs, nrhs, prhs);
}

}  // extern "C"
