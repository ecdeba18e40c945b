#include "base/Period.h"

#include <algorithm>
#include <limits>
#include <string>

#include "base/Log.h"
#include "base/TimeBounds.h"
#include "base/helpers.h"

namespace {

constexpr time_t kEarliest = std::numeric_limits<time_t>::min();
constexpr time_t kLatest = std::numeric_limits<time_t>::max();

// True when a period starting at nextStart overlaps or directly follows one that
// ends at end. Written without end + 1 so that a period reaching the largest
// time_t (as InvertPeriods makes) does not overflow.
bool JoinsOnto(time_t nextStart, time_t end) { return nextStart <= end || nextStart - 1 == end; }

}  // namespace

bool IsInPeriod(time_t timepoint, const TimePeriod& period) {
    return period.startTime <= timepoint && timepoint <= period.endTime;
}

int GetPeriod(time_t timepoint, const vec<TimePeriod>& periods) {
    for (std::size_t i = 0; i < periods.size(); ++i)
        if (IsInPeriod(timepoint, periods[i])) return static_cast<int>(i);
    return -1;
}

bool IsInPeriods(time_t timepoint, const vec<TimePeriod>& periods) { return GetPeriod(timepoint, periods) != -1; }

time_t SumPeriods(vec<TimePeriod> periods) { return TotalPeriodsTime(periods); }

time_t TotalPeriodsTime(const vec<TimePeriod>& periods) {
    time_t sum = 0;
    for (const TimePeriod& p : periods) sum += p.endTime - p.startTime;
    return sum;
}

void AddPeriodsOffset(vec<TimePeriod>& periods, int startOffset, int endOffset) {
    for (TimePeriod& p : periods) {
        p.startTime += startOffset;
        p.endTime += endOffset;
    }
}

void SortPeriods(vec<TimePeriod>& periods) {
    std::stable_sort(periods.begin(), periods.end(), [](const TimePeriod& a, const TimePeriod& b) {
        return a.startTime != b.startTime ? a.startTime < b.startTime : a.endTime < b.endTime;
    });
}

void NormalizePeriods(vec<TimePeriod>& periods) {
    SortPeriods(periods);
    vec<TimePeriod> merged;
    std::size_t i = 0;
    while (i < periods.size()) {
        TimePeriod current = periods[i++];
        while (i < periods.size() && JoinsOnto(periods[i].startTime, current.endTime)) {
            current.endTime = std::max(current.endTime, periods[i].endTime);
            ++i;
        }
        merged.push_back(current);
    }
    periods = std::move(merged);
}

void MergeNormalizePeriods(vec<TimePeriod>& periods, const vec<TimePeriod>& mergePeriods) {
    periods.insert(periods.end(), mergePeriods.begin(), mergePeriods.end());
    NormalizePeriods(periods);
}

void IntersectPeriods(vec<TimePeriod>& _ps0, const vec<TimePeriod>& _ps1) {
    NormalizePeriods(_ps0);
    vec<TimePeriod> other = _ps1;
    NormalizePeriods(other);

    vec<TimePeriod> pieces;
    std::size_t j = 0;
    for (const TimePeriod& a : _ps0) {
        while (j < other.size() && other[j].endTime < a.startTime) ++j;
        while (j < other.size() && other[j].startTime <= a.endTime) {
            TimePeriod& b = other[j];
            const TimePeriod piece(std::max(a.startTime, b.startTime), std::min(a.endTime, b.endTime));
            pieces.push_back(piece);
            if (piece.endTime < b.endTime) {
                // The rest of b may still meet the next period of _ps0.
                b.startTime = piece.endTime + 1;
                break;
            }
            ++j;
        }
    }
    NormalizePeriods(pieces);
    _ps0 = std::move(pieces);
}

void SubtractPeriod(vec<TimePeriod>& periods, const TimePeriod& subtractPeriod) {
    const time_t s0 = subtractPeriod.startTime;
    const time_t s1 = subtractPeriod.endTime;
    vec<TimePeriod> rest;
    for (const TimePeriod& p : periods) {
        const time_t p0 = p.startTime;
        const time_t p1 = p.endTime;
        if (s1 < p0 || p1 < s0) {
            rest.push_back(p);
            continue;
        }
        // What is left on either side of the cut, if anything.
        if (p0 < s0) rest.push_back(TimePeriod(p0, s0 - 1));
        if (s1 < p1) rest.push_back(TimePeriod(s1 + 1, p1));
    }
    periods = std::move(rest);
}

void SubtractPeriods(vec<TimePeriod>& periods, const vec<TimePeriod>& subtractPeriods) {
    for (const TimePeriod& s : subtractPeriods) SubtractPeriod(periods, s);
}

void InvertPeriods(vec<TimePeriod>& periods) {
    // The complement of nothing is everything.
    if (periods.empty()) {
        periods.push_back(TimePeriod(kEarliest, kLatest));
        return;
    }
    vec<TimePeriod> gaps;
    if (periods.front().startTime != kEarliest) gaps.push_back(TimePeriod(kEarliest, periods.front().startTime - 1));
    for (std::size_t i = 1; i < periods.size(); ++i) {
        const time_t previousEnd = periods[i - 1].endTime;
        const time_t nextStart = periods[i].startTime;
        if (previousEnd < nextStart && previousEnd + 1 < nextStart)
            gaps.push_back(TimePeriod(previousEnd + 1, nextStart - 1));
    }
    if (periods.back().endTime != kLatest) gaps.push_back(TimePeriod(periods.back().endTime + 1, kLatest));
    periods = std::move(gaps);
}

time_t ReadPeriodTime(std::string_view word, bool timeString, const std::string& where) {
    if (timeString) return StringToTime(std::string(word), where);
    time_t value = 0;
    const WholeNumber read = ParseTimeStamp(word, value, kLatestPeriodTimeStamp);
    if (read != WholeNumber::Read)
        analyzeLog.error(where + ": " + RefusedTimeStamp(word, read, kLatestPeriodTimeStamp) + "!");
    return value;
}

std::ostream& operator<<(std::ostream& os, const TimePeriod& period) {
    return os << period.startTime << '\t' << period.endTime;
}

PeriodLookup::PeriodLookup(const vec<TimePeriod>& periods) : m_byStart(periods) {
    std::sort(m_byStart.begin(), m_byStart.end(),
              [](const TimePeriod& a, const TimePeriod& b) { return a.startTime < b.startTime; });
    m_starts.reserve(m_byStart.size());
    m_maxEndUpTo.reserve(m_byStart.size());
    for (const TimePeriod& p : m_byStart) {
        m_starts.push_back(p.startTime);
        m_maxEndUpTo.push_back(m_maxEndUpTo.empty() ? p.endTime : std::max(m_maxEndUpTo.back(), p.endTime));
    }
}

bool PeriodLookup::AnyStartIn(time_t from, time_t to) const {
    auto it = std::lower_bound(m_starts.begin(), m_starts.end(), from);
    return it != m_starts.end() && *it <= to;
}

bool PeriodLookup::AnyStartIn(time_t from, time_t to, size_t& cursor) const {
    // The cursor stays at the first start at or after from; a from that goes back
    // is searched afresh.
    if (cursor > 0 && m_starts[cursor - 1] >= from)
        cursor = std::lower_bound(m_starts.begin(), m_starts.end(), from) - m_starts.begin();
    while (cursor < m_starts.size() && m_starts[cursor] < from) ++cursor;
    return cursor < m_starts.size() && m_starts[cursor] <= to;
}

bool PeriodLookup::Contains(time_t t) const {
    // Of the periods starting at or before t, one contains t exactly when the
    // largest end among them reaches t (a period whose end lies before its start
    // contains nothing and cannot reach t either).
    const size_t n = std::upper_bound(m_starts.begin(), m_starts.end(), t) - m_starts.begin();
    return n > 0 && m_maxEndUpTo[n - 1] >= t;
}

bool PeriodLookup::Contains(time_t t, size_t& cursor) const {
    // The cursor stays at the number of starts at or before t; a t that goes back is
    // searched afresh.
    if (cursor > 0 && m_starts[cursor - 1] > t)
        cursor = std::upper_bound(m_starts.begin(), m_starts.end(), t) - m_starts.begin();
    while (cursor < m_starts.size() && m_starts[cursor] <= t) ++cursor;
    return cursor > 0 && m_maxEndUpTo[cursor - 1] >= t;
}
