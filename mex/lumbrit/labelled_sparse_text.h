// Sparse labelled text: one instance a line, an integer label and then pairs
// "index:value" with strictly increasing indices, the first at least 0. Read in two
// passes over the same lines: the first checks the indices and measures, the second
// fills arrays of exactly the measured size.
#pragma once

#include "line_reader.h"

#include <cstdint>
#include <string_view>

namespace lumbrit {

// The most columns the instance matrix may have, the largest index of a 32-bit host: a
// larger index would ask the host for a matrix beyond its index type, whose column starts
// alone take 16 GB on a 64-bit one.
inline constexpr long most_columns = 2147483647;

// The tokens of one line, cut the same way in both passes: the label up to a blank or a
// tab, then per pair the text up to ':' as the index and the next text up to a blank or a
// tab as the value.
class line_tokens {
 public:
  explicit line_tokens(char* line);

  const char* label() const { return label_; }

  enum class step { pair, end, wrong_format };
  // Moves to the next pair; after the last one, nothing but white space may follow. Its
  // index must be a whole number and nothing else, at most most_columns, and larger than
  // the index before it on the line.
  step next();
  long index() const { return index_; }
  const char* value() const { return value_; }

 private:
  char* rest_ = nullptr;
  const char* label_;
  const char* value_ = nullptr;
  long index_ = -1;
};

// A NUL, carriage return (but the one of a line end), vertical tab or form feed is no part
// of the format: where the C string functions would end the text or take it for white
// space, the rest of the line would be lost, so the line is refused instead.
inline constexpr std::string_view refused_bytes{"\0\r\v\f", 4};
bool holds_refused_bytes(const mexframe::line_reader& lines);

// A label must begin with a whole number that a double holds exactly (at most 2^53 in
// magnitude); what follows the digits is ignored.
bool read_label(const char* text, double& label);
// A value must be a number the C library reads without overflow (a subnormal is read),
// followed by the end of its token, a blank, a tab or the line feed.
bool read_value(const char* text, double& value);

struct Shape {
  std::int64_t lines = 0;    // instances
  std::int64_t entries = 0;  // pairs over all lines
  std::int64_t rows = 0;     // the largest index, one more when some index is 0
  long offset = 1;           // index - offset is the row: 1, or 0 when some index is 0
};

struct Result {
  enum class status { ok, unreadable, wrong_format, too_long } status = status::ok;
  std::int64_t line = 0;  // the line of a wrong format or too long, counted from 1
};

// The first pass.
Result measure(mexframe::line_reader& lines, Shape& shape);

// The second pass, into the arrays of a sparse matrix with one column per line: labels
// and starts hold shape.lines (+ 1 for starts) elements, rows and values shape.entries.
// A file that changed since it was measured is a wrong format where it no longer fits.
template <class Index>
Result fill(mexframe::line_reader& lines, const Shape& shape, double* labels, Index* starts,
            Index* rows, double* values) {
  const auto wrong_format = [](std::int64_t line) {
    return Result{Result::status::wrong_format, line};
  };
  std::int64_t line = 0;
  std::int64_t stored = 0;
  while (char* text = lines.next()) {
    if (line == shape.lines) return wrong_format(line + 1);
    starts[line] = static_cast<Index>(stored);
    if (holds_refused_bytes(lines)) return wrong_format(line + 1);
    line_tokens tokens(text);
    if (!read_label(tokens.label(), labels[line++])) return wrong_format(line);
    for (;;) {
      const line_tokens::step step = tokens.next();
      if (step == line_tokens::step::end) break;
      const std::int64_t row = tokens.index() - shape.offset;
      if (step == line_tokens::step::wrong_format || stored == shape.entries || row < 0 ||
          row >= shape.rows || !read_value(tokens.value(), values[stored]))
        return wrong_format(line);
      rows[stored++] = static_cast<Index>(row);
    }
  }
  if (lines.too_long()) return Result{Result::status::too_long, lines.line_number()};
  if (lines.failed()) return Result{Result::status::unreadable, line};
  if (line != shape.lines || stored != shape.entries) return wrong_format(line + 1);
  starts[line] = static_cast<Index>(stored);
  return Result{};
}

}  // namespace lumbrit
