// Plain number text: every token of every line that does not start with '#', tokens
// separated by ';', ',', blanks and line ends (not by tabs), each read as atof reads it,
// so that a token that is no number counts as 0.
#pragma once

#include "line_reader.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace hestrin {

// A NUL, vertical tab or form feed in a line that counts is no separator: atof would end
// its token there and the rest of the token would be lost, so the line is refused.
// (Carriage returns part tokens.) A comment line is not read and may hold them.
inline constexpr std::string_view refused_bytes{"\0\v\f", 3};

// What the call ends with at such a line: the file and the line, counted from 1.
inline std::string wrong_format(const char* name, std::int64_t line) {
  return "Wrong input format at line " + std::to_string(line) + " of " + name +
         ": a NUL, vertical tab or form feed byte";
}

// How a walk over the lines ended: at the end of the file; at a read error or a line too
// long (the reader tells which); at a line refused (the last line read); or stopped
// because the file no longer holds the tokens counted.
enum class walk { complete, unreadable, refused_line, stopped };

// Counts the tokens in the file.
walk count_numbers(mexframe::line_reader& lines, std::int64_t& count);

// Reads the tokens, in file order, into numbers[0 .. count - 1].
walk read_numbers(mexframe::line_reader& lines, double* numbers, std::int64_t count);

}  // namespace hestrin
