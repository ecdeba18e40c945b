// A closed interval of whole seconds; both ends belong to it.
#pragma once

#include <cstddef>
#include <ctime>
#include <ostream>
#include <string>
#include <string_view>

#include "base/helpers/svector.h"

struct TimePeriod {
    time_t startTime;
    time_t endTime;

    TimePeriod() : startTime(0), endTime(0) {}
    TimePeriod(time_t start, time_t end) : startTime(start), endTime(end) {}
};

bool IsInPeriod(time_t timepoint, const TimePeriod& period);
int GetPeriod(time_t timepoint, const vec<TimePeriod>& periods);
bool IsInPeriods(time_t timepoint, const vec<TimePeriod>& periods);
time_t SumPeriods(vec<TimePeriod> periods);
time_t TotalPeriodsTime(const vec<TimePeriod>& periods);
void AddPeriodsOffset(vec<TimePeriod>& periods, int startOffset, int endOffset);
void SortPeriods(vec<TimePeriod>& periods);
void NormalizePeriods(vec<TimePeriod>& periods);
void MergeNormalizePeriods(vec<TimePeriod>& periods, const vec<TimePeriod>& mergePeriods);
void IntersectPeriods(vec<TimePeriod>& _ps0, const vec<TimePeriod>& _ps1);
void SubtractPeriod(vec<TimePeriod>& periods, const TimePeriod& subtractPeriod);
void SubtractPeriods(vec<TimePeriod>& periods, const vec<TimePeriod>& subtractPeriods);
void InvertPeriods(vec<TimePeriod>& periods);

// One time of a period as a periods file or "patients.xml" writes it: a time string
// (StringToTime) or a time stamp of whole seconds up to kLatestPeriodTimeStamp, read
// in full. Any other text ends the run with a message that starts with `where` (the
// file, the line, the element or the period).
time_t ReadPeriodTime(std::string_view word, bool timeString, const std::string& where);
// A period as text: its start, a tab and its end (whole seconds).
std::ostream& operator<<(std::ostream& os, const TimePeriod& period);

// A list as text, one element a line: for periods the form of every periods file.
template <class T>
std::ostream& operator<<(std::ostream& os, const vec<T>& v) {
    for (const auto& e : v) os << e << std::endl;
    return os;
}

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
