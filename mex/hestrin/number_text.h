// Plain number text: every token of every line that does not start with '#', tokens
// separated by ';', ',', blanks and line ends (not by tabs), each read as atof reads it,
// so that a token that is no number counts as 0.
#pragma once

#include "line_reader.h"

#include <cstdint>

namespace hestrin {

// The number of tokens in the file; -1 when it cannot be read to its end, because of a
// read error or a line too long (lines tells which).
std::int64_t count_numbers(mexframe::line_reader& lines);

// Reads the tokens, in file order, into numbers[0 .. count - 1]; false when the file
// cannot be read to its end or no longer holds count tokens.
bool read_numbers(mexframe::line_reader& lines, double* numbers, std::int64_t count);

}  // namespace hestrin
