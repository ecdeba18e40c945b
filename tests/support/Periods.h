// Lists of periods as plain (start, end) pairs: they compare with ==, print in
// failure messages, and are short to write in tables of cases.
#pragma once

#include <ctime>
#include <string>
#include <utility>
#include <vector>

#include "base/Period.h"

using PeriodPairs = std::vector<std::pair<time_t, time_t>>;

inline vec<TimePeriod> ToPeriods(const PeriodPairs& pairs) {
    vec<TimePeriod> periods;
    for (const auto& [start, end] : pairs) periods.push_back(TimePeriod(start, end));
    return periods;
}

inline PeriodPairs ToPairs(const vec<TimePeriod>& periods) {
    PeriodPairs pairs;
    for (const TimePeriod& p : periods) pairs.emplace_back(p.startTime, p.endTime);
    return pairs;
}

// "[start,end][start,end]..." for traces and failure messages.
inline std::string ShowPeriods(const PeriodPairs& pairs) {
    std::string text;
    // Appended piece by piece: g++ 12 at -O3 warns falsely (-Wrestrict) on "[" + to_string.
    for (const auto& [start, end] : pairs)
        text.append("[").append(std::to_string(start)).append(",").append(std::to_string(end)).append("]");
    return text;
}

inline std::string ShowPeriods(const vec<TimePeriod>& periods) { return ShowPeriods(ToPairs(periods)); }
