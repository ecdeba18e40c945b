// What every module adapter needs between the host's arrays and its plain computation:
// sizes as signed numbers, the checks of input types, the conversion of count arguments,
// and a guard that keeps C++ exceptions inside mexFunction.
//
// Compiles against our own mex.h and against Octave's, where mwSize is signed and
// mexErrMsgTxt returns by throwing an exception derived from std::exception. So adapters
// call mexErrMsgTxt only outside any try block, and follow it by a return.
#pragma once

#include "mex.h"
#include "whole_numbers.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <optional>
#include <string>
#include <utility>

namespace mexframe {

inline std::int64_t rows(const mxArray* a) { return static_cast<std::int64_t>(mxGetM(a)); }
inline std::int64_t cols(const mxArray* a) { return static_cast<std::int64_t>(mxGetN(a)); }
inline std::int64_t element_count(const mxArray* a) {
  return static_cast<std::int64_t>(mxGetNumberOfElements(a));
}

// The length of a vector argument: the larger of its row and column counts. An empty
// array has no elements to read, whatever its other dimension (zeros(0, 5) has length 0).
inline std::int64_t vector_length(const mxArray* a) {
  if (element_count(a) == 0) return 0;
  return rows(a) > cols(a) ? rows(a) : cols(a);
}

// The only arrays whose data may be read as doubles: real, full (not sparse) double arrays.
// Any other class hands out storage of another layout or size.
inline bool is_real_double(const mxArray* a) {
  return mxIsDouble(a) && !mxIsComplex(a) && !mxIsSparse(a);
}

// An argument read as a scalar: a real double array with a first element to read.
inline bool is_real_scalar(const mxArray* a) { return is_real_double(a) && element_count(a) > 0; }

// The text of a character array (a file name), in scratch memory of the call, so that
// the host releases it also when the call ends by an error.
inline char* copy_text(const mxArray* a) {
  const std::size_t size = static_cast<std::size_t>(element_count(a)) + 1;
  char* text = static_cast<char*>(mxMalloc(size));
  mxGetString(a, text, static_cast<mwSize>(size));
  return text;
}

// A file name holds no NUL character: the C library would open the file named by the
// part before it, another file than the one asked for.
inline const char* const name_with_nul = "File name must not contain a NUL character";
inline bool holds_nul(const char* text, std::size_t length) { return std::strlen(text) < length; }

// A count, size or index argument truncated toward zero, clamped to int's range first
// (converting an out-of-range double is undefined). NaN has no integer value: nullopt,
// which the caller treats as failing the first check that reads the argument.
inline std::optional<int> truncate_to_int(double v) {
  if (std::isnan(v)) return std::nullopt;
  constexpr double lowest = std::numeric_limits<int>::min();
  constexpr double highest = std::numeric_limits<int>::max();
  if (v <= lowest) return std::numeric_limits<int>::min();
  if (v >= highest) return std::numeric_limits<int>::max();
  return static_cast<int>(v);
}

// The same for counts that may exceed int: sizes, delays and window lengths.
inline std::optional<std::int64_t> truncate_to_int64(double v) {
  if (std::isnan(v)) return std::nullopt;
  // -2^63 and 2^63 as doubles: the first is the lowest int64, the second one past the highest.
  constexpr double lowest = static_cast<double>(std::numeric_limits<std::int64_t>::min());
  if (v <= lowest) return std::numeric_limits<std::int64_t>::min();
  if (v >= -lowest) return std::numeric_limits<std::int64_t>::max();
  return static_cast<std::int64_t>(v);
}

// The most bytes one array may take: what a pointer difference spans (2^63 - 1). A result
// beyond it cannot be held by any host, and its byte count would wrap around in the
// host's own arithmetic (Octave's sizes are signed 64-bit numbers).
inline constexpr std::int64_t largest_array_bytes = std::numeric_limits<std::ptrdiff_t>::max();

// Whether a rows x columns double matrix can be asked for: its element count and its byte
// count within largest_array_bytes, worked out without wrap-around. A negative size, such
// as a count that overflowed, does not fit.
inline bool double_matrix_fits(std::int64_t rows, std::int64_t columns) {
  std::int64_t elements = 0;
  return rows >= 0 && columns >= 0 && !__builtin_mul_overflow(rows, columns, &elements) &&
         elements <= largest_array_bytes / static_cast<std::int64_t>(sizeof(double));
}

// "rows x columns doubles (bytes bytes)" for the message that refuses a result: sizes in
// full below 2^64, where long double holds every whole number, else rounded to four
// digits, as are columns that are only approximate.
inline std::string double_matrix_size(long double rows, long double columns,
                                      bool approximate_columns = false) {
  const auto text = [](long double v, bool approximate) {
    char buffer[64];
    const bool whole = !approximate && v < 18446744073709551616.0L;
    std::snprintf(buffer, sizeof buffer, whole ? "%.0Lf" : "%.4Lg", v);
    return std::string(buffer);
  };
  char bytes[64];
  std::snprintf(bytes, sizeof bytes, "%.4Lg", rows * columns * sizeof(double));
  return text(rows, false) + " x " + text(columns, approximate_columns) + " doubles (" + bytes +
         " bytes)";
}

// Runs a computation so that no exception (std::bad_alloc from a container sized by the
// input, above all) leaves mexFunction, which would end the host process: returns what
// compute returned, or on_exception when it threw. The caller reports a failure through
// mexErrMsgTxt after this has returned.
template <class Compute, class Result>
Result guarded(Compute&& compute, Result on_exception) noexcept {
  try {
    return std::forward<Compute>(compute)();
  } catch (...) {
    return on_exception;
  }
}

}  // namespace mexframe
