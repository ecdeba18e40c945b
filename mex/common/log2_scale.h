// The divisor that turns natural logarithms into the bits of the modules' outputs.
#pragma once

namespace mexframe {

// ln 2 cut to 14 decimals: the scale that these curves have always been given, and that
// callers compare against.
inline constexpr double log2_divisor = 0.69314718055995;

}  // namespace mexframe
