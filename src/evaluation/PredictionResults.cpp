#include "evaluation/PredictionResults.h"

#include <algorithm>

#include "base/helpers.h"

namespace {

bool ByStart(const TimePeriod& a, const TimePeriod& b) { return a.startTime < b.startTime; }

// Walks windows sorted by start as the union of their seconds: touching and
// overlapping windows are joined, which takes the same seconds away.
class JoinedWindows {
public:
    JoinedWindows(const TimePeriod* begin, const TimePeriod* end) : m_next(begin), m_end(end) { Advance(); }

    bool Valid() const { return m_valid; }
    const TimePeriod& Current() const { return m_current; }
    void Advance() {
        m_valid = m_next != m_end;
        if (!m_valid) return;
        m_current = *m_next++;
        while (m_next != m_end && m_next->startTime <= m_current.endTime + 1) {
            m_current.endTime = std::max(m_current.endTime, m_next->endTime);
            ++m_next;
        }
    }

private:
    const TimePeriod* m_next;
    const TimePeriod* m_end;
    TimePeriod m_current;
    bool m_valid = false;
};

}  // namespace

time_t SumPeriodsWithout(const vec<TimePeriod>& periods, const vec<TimePeriod>& windows) {
    auto reversed = [](const TimePeriod& p) { return p.endTime < p.startTime; };
    // A reversed period or window makes the piecewise subtraction yield overlapping
    // pieces that no set operation describes; such lists take the literal way.
    if (std::any_of(periods.begin(), periods.end(), reversed) ||
        std::any_of(windows.begin(), windows.end(), reversed)) {
        vec<TimePeriod> rest = periods;
        SubtractPeriods(rest, windows);
        return SumPeriods(rest);
    }

    // What the subtraction leaves of one period are the maximal runs of its seconds
    // that no window covers, and the sum does not depend on the order of the
    // periods: so both lists can be walked in order of their starts, together. The
    // alarms are booked in time order, so the lists rarely need sorting.
    vec<TimePeriod> sortedWindows, sortedPeriods;
    const vec<TimePeriod>* w = &windows;
    const vec<TimePeriod>* ps = &periods;
    if (!std::is_sorted(windows.begin(), windows.end(), ByStart)) {
        sortedWindows = windows;
        std::sort(sortedWindows.begin(), sortedWindows.end(), ByStart);
        w = &sortedWindows;
    }
    if (!std::is_sorted(periods.begin(), periods.end(), ByStart)) {
        sortedPeriods = periods;
        std::sort(sortedPeriods.begin(), sortedPeriods.end(), ByStart);
        ps = &sortedPeriods;
    }

    // first: the first joined window that reaches the current period's start; it
    // only moves forward, since the starts do.
    JoinedWindows first(w->data(), w->data() + w->size());
    time_t sum = 0;
    for (const TimePeriod& p : *ps) {
        while (first.Valid() && first.Current().endTime < p.startTime) first.Advance();
        time_t from = p.startTime;
        bool rest = true;
        for (JoinedWindows cut = first; cut.Valid() && cut.Current().startTime <= p.endTime; cut.Advance()) {
            const TimePeriod& c = cut.Current();
            if (c.startTime > from) sum += (c.startTime - 1) - from;
            if (c.endTime >= p.endTime) {
                rest = false;
                break;
            }
            from = c.endTime + 1;
        }
        if (rest) sum += p.endTime - from;
    }
    return sum;
}
namespace {
template <class V>
bool Replaces(V candidateValue, size_t candidateCorrects, V bestValue, size_t bestCorrects, double limit,
              bool forFeatures) {
    const bool candidateWithin = static_cast<double>(candidateValue) <= limit;
    const bool candidateOver = static_cast<double>(candidateValue) > limit;
    const bool bestOver = static_cast<double>(bestValue) > limit;
    if (candidateWithin && (candidateCorrects > bestCorrects ||
                            (candidateCorrects == bestCorrects && candidateValue < bestValue)))
        return true;
    // Keeping to the limit comes first, whatever the number of correct alarms.
    if (candidateWithin && bestOver) return true;
    // Both over the limit: thresholds move to the lower (or equal) value, features stay.
    return !forFeatures && candidateOver && bestOver && candidateValue <= bestValue;
}
}  // namespace

bool ReplacesBest(double candidateValue, size_t candidateCorrects, double bestValue, size_t bestCorrects,
                  double limit, bool forFeatures) {
    return Replaces(candidateValue, candidateCorrects, bestValue, bestCorrects, limit, forFeatures);
}

bool ReplacesBest(time_t candidateValue, size_t candidateCorrects, time_t bestValue, size_t bestCorrects,
                  double limit, bool forFeatures) {
    return Replaces(candidateValue, candidateCorrects, bestValue, bestCorrects, limit, forFeatures);
}
