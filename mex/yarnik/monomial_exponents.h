// The exponent vectors of all monomials in D variables up to a total degree maxgrad: all
// vectors of D non-negative integers whose sum is at most maxgrad, in lexicographic order
// with the last element changing fastest.
#pragma once

#include <cstdint>
#include <optional>

namespace yarnik {

// Their number, (D + maxgrad choose D), for D >= 0 and maxgrad >= 0; nullopt when it does
// not fit in a signed 64-bit integer.
std::optional<std::int64_t> monomial_count(std::int64_t D, std::int64_t maxgrad);

// Writes the vectors as the columns of the D x monomial_count(D, maxgrad) matrix out,
// which is zero-filled on entry; D >= 1.
void monomial_exponents(std::int64_t D, std::int64_t maxgrad, double* out);

}  // namespace yarnik
