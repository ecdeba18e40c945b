#include "PredictionResults.h"

#include <algorithm>

#include "helpers.h"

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
    // that no window covers, so only the union of the windows matters: sort and
    // join them (joining touching windows removes the same seconds).
    vec<TimePeriod> cover = windows;
    auto byStart = [](const TimePeriod& a, const TimePeriod& b) { return a.startTime < b.startTime; };
    if (!std::is_sorted(cover.begin(), cover.end(), byStart)) std::sort(cover.begin(), cover.end(), byStart);
    size_t joined = 0;
    for (size_t i = 0; i < cover.size(); ++i) {
        if (joined > 0 && cover[i].startTime <= cover[joined - 1].endTime + 1)
            cover[joined - 1].endTime = std::max(cover[joined - 1].endTime, cover[i].endTime);
        else
            cover[joined++] = cover[i];
    }
    cover.resize(joined);

    time_t sum = 0;
    for (const TimePeriod& p : periods) {
        // The first joined window that reaches into or beyond the period's start.
        auto w = std::lower_bound(cover.begin(), cover.end(), p.startTime,
                                  [](const TimePeriod& c, time_t t) { return c.endTime < t; });
        time_t from = p.startTime;
        bool rest = true;
        for (; w != cover.end() && w->startTime <= p.endTime; ++w) {
            if (w->startTime > from) sum += (w->startTime - 1) - from;
            if (w->endTime >= p.endTime) {
                rest = false;
                break;
            }
            from = w->endTime + 1;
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
