#include "number_text.h"

#include <cstdlib>
#include <cstring>

namespace hestrin {
namespace {

constexpr const char* separators = ";, \n\r";

// Calls take(token) for every token of every line that counts, until take returns false
// (stopped). One walk for both passes, so that they find the same tokens.
template <class Take>
walk for_each_token(mexframe::line_reader& lines, Take take) {
  while (char* line = lines.next()) {
    if (line[0] == '#') continue;
    if (lines.holds_any_of(refused_bytes)) return walk::refused_line;
    char* rest = nullptr;
    for (char* token = strtok_r(line, separators, &rest); token;
         token = strtok_r(nullptr, separators, &rest))
      if (!take(token)) return walk::stopped;
  }
  return lines.failed() || lines.too_long() ? walk::unreadable : walk::complete;
}

}  // namespace

walk count_numbers(mexframe::line_reader& lines, std::int64_t& count) {
  count = 0;
  return for_each_token(lines, [&](const char*) {
    ++count;
    return true;
  });
}

walk read_numbers(mexframe::line_reader& lines, double* numbers, std::int64_t count) {
  std::int64_t stored = 0;
  // A file that grew since it was counted must not write past the column.
  const walk end = for_each_token(lines, [&](const char* token) {
    if (stored == count) return false;
    numbers[stored++] = std::atof(token);
    return true;
  });
  return end == walk::complete && stored != count ? walk::stopped : end;
}

}  // namespace hestrin
