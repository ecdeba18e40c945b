#include "labelled_sparse_text.h"

#include "whole_numbers.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace lumbrit {
namespace {

// What may follow the last pair of a line: blanks, tabs and its line feed.
constexpr const char* white_space = " \t\n";

}  // namespace

bool holds_refused_bytes(const mexframe::line_reader& lines) {
  return lines.holds_any_of(refused_bytes);
}

line_tokens::line_tokens(char* line) : label_(strtok_r(line, " \t", &rest_)) {}

line_tokens::step line_tokens::next() {
  if (!label_ || !rest_) return step::end;
  // Blanks and tabs part the pairs; after the last one, the line may only end. A token
  // that is no pair, such as a lone number or a word, is no part of the format.
  rest_ += std::strspn(rest_, " \t");
  if (rest_[std::strspn(rest_, white_space)] == '\0') return step::end;
  if (*rest_ == ':') return step::wrong_format;
  char* index_text = strtok_r(nullptr, ":", &rest_);
  char* value_text = index_text ? strtok_r(nullptr, " \t", &rest_) : nullptr;
  if (!value_text) return step::wrong_format;
  char* end = nullptr;
  errno = 0;
  const long index = std::strtol(index_text, &end, 10);
  if (end == index_text || *end != '\0' || errno == ERANGE || index > most_columns ||
      index <= index_)
    return step::wrong_format;
  index_ = index;
  value_ = value_text;
  return step::pair;
}

bool read_label(const char* text, double& label) {
  if (!text) return false;
  char* end = nullptr;
  errno = 0;
  const long long number = std::strtoll(text, &end, 10);
  constexpr auto largest = static_cast<long long>(mexframe::largest_exact_whole);
  if (end == text || errno == ERANGE || number > largest || number < -largest) return false;
  label = static_cast<double>(number);
  return true;
}

bool read_value(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  // The C library flags a value too small for a normal double as out of range too, though
  // it gives the nearest subnormal or zero: only an overflow has no value.
  const bool overflow = errno == ERANGE && std::fabs(value) == HUGE_VAL;
  return end != text && !overflow && (*end == '\0' || std::strchr(white_space, *end));
}

Result measure(mexframe::line_reader& lines, Shape& shape) {
  shape = Shape{};
  long smallest = 1;
  long largest = 0;
  std::int64_t largest_line = 0;
  while (char* text = lines.next()) {
    ++shape.lines;
    if (holds_refused_bytes(lines)) return Result{Result::status::wrong_format, shape.lines};
    line_tokens tokens(text);
    for (;;) {
      const line_tokens::step step = tokens.next();
      if (step == line_tokens::step::end) break;
      if (step == line_tokens::step::wrong_format)
        return Result{Result::status::wrong_format, shape.lines};
      ++shape.entries;
      if (tokens.index() < smallest) smallest = tokens.index();
    }
    // The indices rise along a line, so its last is its largest.
    if (tokens.index() > largest) {
      largest = tokens.index();
      largest_line = shape.lines;
    }
  }
  if (lines.too_long()) return Result{Result::status::too_long, lines.line_number()};
  if (lines.failed()) return Result{Result::status::unreadable, shape.lines};
  shape.offset = smallest == 0 ? 0 : 1;
  shape.rows = largest + 1 - shape.offset;
  // An index 0 takes a column of its own: then the largest index needs one more.
  if (shape.rows > most_columns) return Result{Result::status::wrong_format, largest_line};
  return Result{};
}

}  // namespace lumbrit
