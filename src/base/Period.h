// A closed interval of whole seconds; both ends belong to it.
#pragma once

#include <cstddef>
#include <ctime>

#include "base/helpers/svector.h"

struct TimePeriod {
    time_t startTime;
    time_t endTime;

    TimePeriod() : startTime(0), endTime(0) {}
    TimePeriod(time_t start, time_t end) : startTime(start), endTime(end) {}
};

// Answers "does some period start in [from, to]" and "does some period contain t"
// (both ends included) in logarithmic time, for sorting long lists of alarms
// against periods. A period that ends before it starts contains nothing.
class PeriodLookup {
public:
    explicit PeriodLookup(const vec<TimePeriod>& periods);
    bool AnyStartIn(time_t from, time_t to) const;
    bool Contains(time_t t) const;
    // The same answers for queries that mostly come in rising order: cursor
    // (0 at first) carries the position from one query to the next.
    bool AnyStartIn(time_t from, time_t to, std::size_t& cursor) const;
    bool Contains(time_t t, std::size_t& cursor) const;

private:
    vec<time_t> m_starts;       // sorted period starts
    vec<TimePeriod> m_byStart;  // periods sorted by start
    vec<time_t> m_maxEndUpTo;   // largest end among m_byStart[0..i]
};
