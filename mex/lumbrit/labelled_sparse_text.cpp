#include "labelled_sparse_text.h"

#include <cctype>
#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>

namespace lumbrit {

line_tokens::line_tokens(char* line) : label_(strtok_r(line, " \t", &rest_)) {}

line_tokens::step line_tokens::next() {
  if (!label_) return step::end;
  char* index_text = strtok_r(nullptr, ":", &rest_);
  char* value_text = index_text ? strtok_r(nullptr, " \t", &rest_) : nullptr;
  if (!value_text) return step::end;
  char* end = nullptr;
  errno = 0;
  const long index = std::strtol(index_text, &end, 10);
  if (end == index_text || *end != '\0' || errno == ERANGE || index == LONG_MAX ||
      index <= index_)
    return step::wrong_format;
  index_ = index;
  value_ = value_text;
  return step::pair;
}

bool read_label(const char* text, double& label) {
  if (!text) return false;
  char* end = nullptr;
  const long number = std::strtol(text, &end, 10);
  if (end == text) return false;
  label = static_cast<double>(number);
  return true;
}

bool read_value(const char* text, double& value) {
  char* end = nullptr;
  errno = 0;
  value = std::strtod(text, &end);
  return end != text && errno != ERANGE &&
         (*end == '\0' || std::isspace(static_cast<unsigned char>(*end)));
}

Result measure(mexframe::line_reader& lines, Shape& shape) {
  shape = Shape{};
  long smallest = 1;
  long largest = 0;
  while (char* text = lines.next()) {
    ++shape.lines;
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
    if (tokens.index() > largest) largest = tokens.index();
  }
  if (lines.failed()) return Result{Result::status::unreadable, shape.lines};
  shape.offset = smallest == 0 ? 0 : 1;
  shape.rows = largest + 1 - shape.offset;
  return Result{};
}

}  // namespace lumbrit
