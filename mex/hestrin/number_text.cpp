#include "number_text.h"

#include <cstdlib>
#include <cstring>

namespace hestrin {
namespace {

constexpr const char* separators = ";, \n\r";

// Calls take(token) for every token of every line that counts; false when the file could
// not be read to its end (a line too long included). One walk for both passes, so that
// they find the same tokens.
template <class Take>
bool for_each_token(mexframe::line_reader& lines, Take take) {
  while (char* line = lines.next()) {
    if (line[0] == '#') continue;
    char* rest = nullptr;
    for (char* token = strtok_r(line, separators, &rest); token;
         token = strtok_r(nullptr, separators, &rest))
      if (!take(token)) return false;
  }
  return !lines.failed() && !lines.too_long();
}

}  // namespace

std::int64_t count_numbers(mexframe::line_reader& lines) {
  std::int64_t count = 0;
  const bool complete = for_each_token(lines, [&](const char*) {
    ++count;
    return true;
  });
  return complete ? count : -1;
}

bool read_numbers(mexframe::line_reader& lines, double* numbers, std::int64_t count) {
  std::int64_t stored = 0;
  // A file that grew since it was counted must not write past the column.
  const bool complete = for_each_token(lines, [&](const char* token) {
    if (stored == count) return false;
    numbers[stored++] = std::atof(token);
    return true;
  });
  return complete && stored == count;
}

}  // namespace hestrin
