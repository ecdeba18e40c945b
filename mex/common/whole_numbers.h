// Whole numbers held in doubles, as every module receives its counts.
#pragma once

namespace mexframe {

// Up to 2^53 a double holds every whole number; beyond it, it skips some. A count, length,
// size, delay, index or label beyond it (infinity included) cannot stand for the number
// meant, and is refused before anything is made of it. NaN is not beyond: each check
// words its own refusal of it.
inline constexpr double largest_exact_whole = 9007199254740992.0;
inline bool beyond_exact_whole(double v) { return v > largest_exact_whole; }

}  // namespace mexframe
