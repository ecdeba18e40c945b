#include "evaluation/CombinedAlarms.h"

#include <algorithm>
#include <cstdint>
#include <limits>

namespace {

constexpr time_t kLatest = std::numeric_limits<time_t>::max();
constexpr time_t kEarliest = std::numeric_limits<time_t>::min();

// The first position from `from` on whose value is not below `value` (or, with
// `after`, is above it): a short run is stepped over, a long one galloped over.
std::size_t Advance(const long* list, std::size_t from, std::size_t n, time_t value, bool after) {
    auto passes = [&](long x) { return after ? x <= value : x < value; };
    std::size_t i = from;
    const std::size_t near = std::min(n, i + 8);
    while (i < near && passes(list[i])) ++i;
    if (i < near || i == n) return i;
    std::size_t step = 8;
    while (i + step < n && passes(list[i + step])) {
        i += step;
        step *= 2;
    }
    const long* end = list + std::min(i + step, n);
    return static_cast<std::size_t>(
        (after ? std::upper_bound(list + i, end, value) : std::lower_bound(list + i, end, value)) - list);
}

}  // namespace

CrossingJoin::CrossingJoin(const AlarmList& a, const AlarmList& b, JoinRule rule, time_t window, time_t minDistance)
    : m_a(a.data()), m_b(b.data()), m_na(a.size()), m_nb(b.size()), m_rule(rule), m_minDistance(minDistance) {
    if (__builtin_add_overflow(minDistance, window, &m_farthest)) m_farthest = window > 0 ? kLatest : kEarliest;
    // Two crossings are never less than 0 apart: with no distance in the range the
    // AND join raises nothing.
    if (rule == JoinRule::And && m_farthest < std::max<time_t>(minDistance, 0)) m_ia = m_na;
}

bool CrossingJoin::Peek(CombinedAlarm& alarm) {
    if (m_rule == JoinRule::Or) {
        if (m_ib < m_nb && (m_ia == m_na || m_b[m_ib] <= m_a[m_ia])) {
            alarm = {m_b[m_ib], -1};
            return true;
        }
        if (m_ia == m_na) return false;
        alarm = {m_a[m_ia], -1};
        return true;
    }
    if (!FindAndPair()) return false;
    const long t0 = m_a[m_ia];
    const long t1 = m_b[m_ib];
    alarm = {std::max(t0, t1), t0 > t1 ? t0 - t1 : t1 - t0};
    return true;
}

void CrossingJoin::Pop() {
    if (m_rule == JoinRule::Or) {
        if (m_ib < m_nb && (m_ia == m_na || m_b[m_ib] <= m_a[m_ia]))
            ++m_ib;
        else
            ++m_ia;
        return;
    }
    ++m_ia;
    ++m_ib;
}

void CrossingJoin::SkipThrough(time_t time) {
    if (m_rule == JoinRule::Or) {
        m_ia = Advance(m_a, m_ia, m_na, time, true);
        m_ib = Advance(m_b, m_ib, m_nb, time, true);
        return;
    }
    // Which AND alarms follow depends on every step of the walk.
    CombinedAlarm next;
    while (Peek(next) && next.time <= time) Pop();
}

bool CrossingJoin::FindAndPair() {
    while (m_ia < m_na && m_ib < m_nb) {
        const long t0 = m_a[m_ia];
        const long t1 = m_b[m_ib];
        const long d = t0 > t1 ? t0 - t1 : t1 - t0;
        if (d >= m_minDistance && d <= m_farthest) return true;
        // The earlier crossing moves on; while it stays too far before the other
        // one, it keeps moving, so that whole run is galloped over.
        time_t from = 0;
        if (t0 > t1) {
            if (d > m_farthest && !__builtin_sub_overflow(t0, m_farthest, &from))
                m_ib = Advance(m_b, m_ib, m_nb, from, false);
            else
                ++m_ib;
        } else {
            if (d > m_farthest && !__builtin_sub_overflow(t1, m_farthest, &from))
                m_ia = Advance(m_a, m_ia, m_na, from, false);
            else
                ++m_ia;
        }
    }
    return false;
}

double CombinedThresholdCode(double t0, double t1) {
    const std::int32_t whole = static_cast<std::int32_t>(t0 * 10000.0);
    const std::int32_t fraction = static_cast<std::int32_t>(t1 * 10000.0);
    return static_cast<double>(whole) + fraction / 10000.0;
}

bool FitsThresholdCode(double t) {
    const double scaled = t * 10000.0;
    // Both comparisons fail for a value that is not a number.
    return scaled > -2147483649.0 && scaled < 2147483648.0;
}
