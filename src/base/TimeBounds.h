// How far times read from outside may reach. Time stamps of the feature files lie
// in 0 ... 2^40 s (the years 1970 to 36812); every duration or offset of the
// configuration lies within 100 years either way; times of periods are read as
// 32-bit numbers or as calendar dates of four-digit years. Every sum the program
// forms adds at most a few durations to such a time, so none can leave time_t.
#pragma once

#include <ctime>
#include <limits>

constexpr time_t kLatestTimeStamp = time_t(1) << 40;
// The time stamps of periods, in the XML files and the periods files, are 32-bit
// numbers: up to January 2038.
constexpr time_t kLatestPeriodTimeStamp = 2147483647;
constexpr time_t kLongestDuration = 3155760000;  // 100 years of 365.25 days

// The largest sums the analysis forms (a time stamp plus the SPH, the SOP and the
// time after a seizure, or a period time widened by both offsets and a duration)
// stay far inside time_t even with a wide margin for the ones not listed.
static_assert(kLatestTimeStamp + 16 * kLongestDuration < std::numeric_limits<time_t>::max() / 1024,
              "time stamps and durations must leave room for their sums");

inline bool IsTimeStamp(time_t t) { return t >= 0 && t <= kLatestTimeStamp; }
inline bool IsDuration(time_t t) { return t >= -kLongestDuration && t <= kLongestDuration; }
