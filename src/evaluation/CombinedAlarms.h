// How the crossings of two data sources become the alarms of their combination,
// and how a pair of thresholds is shown in the one threshold of a parameter.
#pragma once

#include <cstddef>
#include <ctime>

#include "base/helpers/AlarmList.h"

// OR: every crossing of either list is an alarm. AND: a crossing of one list and
// one of the other, close enough to each other, make one alarm.
enum class JoinRule { Or, And };

struct CombinedAlarm {
    long time;
    // The distance of the two crossings of an AND alarm; -1 (none) for OR.
    long comb;

    bool operator==(const CombinedAlarm&) const = default;
};

// The alarms of the ascending crossing lists a (data source 0) and b (data source
// 1), one after another, worked out as they are taken.
// OR merges the lists in time order; at equal times b's crossing comes first, and
// both are alarms.
// AND walks both lists once: when the current crossings lie d apart with
// minDistance <= d <= minDistance + window, the later of them is an alarm with
// comb d and both lists move on; otherwise the list with the earlier crossing
// moves on (a on equal times), so a crossing too close to the other list's current
// one is passed over even if a later crossing would have matched it. The join
// ends when either list runs out.
// The lists must outlive the join.
class CrossingJoin {
public:
    CrossingJoin(const AlarmList& a, const AlarmList& b, JoinRule rule, time_t window, time_t minDistance);

    // The next alarm, without taking it; false once the join has ended.
    bool Peek(CombinedAlarm& alarm);
    // Takes the alarm that Peek showed.
    void Pop();
    // Takes every alarm up to and including `time`. Alarms of OR are passed over
    // without being looked at one by one, so a replay that knows its alarms would
    // change nothing for a while pays per warning, not per crossing.
    void SkipThrough(time_t time);

private:
    // AND: moves the cursors on to the next pair that makes an alarm.
    bool FindAndPair();

    const long* m_a;
    const long* m_b;
    std::size_t m_na, m_nb;
    std::size_t m_ia = 0, m_ib = 0;
    JoinRule m_rule;
    time_t m_minDistance;
    time_t m_farthest;  // minDistance + window, held at the ends of time_t's range
};

// trunc(t0 * 10000) + trunc(t1 * 10000) / 10000, each product cut toward zero to a
// 32-bit integer: t0 in units of 1/10000 before the point, t1 to four decimals
// behind it. The product is cut, not rounded: 0.57 * 10000 is 5699.999..., so
// (0.57, 0.57) gives 5699.5699. Codes of different pairs may be equal; nothing
// reads a code back. Both thresholds must pass FitsThresholdCode.
double CombinedThresholdCode(double t0, double t1);

// Whether t * 10000 is a number that the 32-bit cut can hold.
bool FitsThresholdCode(double t);
