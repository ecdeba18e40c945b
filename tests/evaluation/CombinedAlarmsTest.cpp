/*
 * Tests how CrossingJoin merges two crossing lists into combined alarms, and the number
 * CombinedThresholdCode builds from a pair of thresholds. The join is read through Peek, Pop and
 * SkipThrough. Under And, a pair of crossings whose distance lies between minDistance and window
 * gives one alarm at the later time, carrying that distance. Under Or, both lists are merged in
 * time order with comb -1. A randomized run checks that skipping drops exactly the alarms up to a
 * time, and the code tests cover cutting toward zero and the signed 32-bit range.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "evaluation/CombinedAlarms.h"

// Failures show an alarm as (time, comb).
void PrintTo(const CombinedAlarm& a, std::ostream* os) { *os << "(" << a.time << ", " << a.comb << ")"; }

namespace {

// Used as a window whose end reaches past every time, to check that the And rule still matches a
// pair.
constexpr time_t kForever = std::numeric_limits<time_t>::max();

// Every alarm of the join, taken one by one.
std::vector<CombinedAlarm> Joined(const AlarmList& a, const AlarmList& b, JoinRule rule, time_t window,
                                  time_t minDistance) {
    CrossingJoin join(a, b, rule, window, minDistance);
    std::vector<CombinedAlarm> out;
    // Peek fills the alarm and returns false once the join is used up, and Pop moves on by one.
    // The result is every alarm in the join's own order.
    for (CombinedAlarm alarm; join.Peek(alarm); join.Pop()) out.push_back(alarm);
    return out;
}

TEST(CrossingJoin, CasesOfBothRules) {
    struct Case {
        const char* what;
        JoinRule rule;
        time_t window, minDistance;
        AlarmList a, b;
        std::vector<CombinedAlarm> expected;
    };
    // Each case gives the expected (time, comb) pairs. Under And the comb is the distance between
    // the two crossings, 0 when they coincide; under Or every case shows -1.
    const Case cases[] = {
        {"AND without window: only crossings at the same second", JoinRule::And, 0, 0, {100, 200, 300},
         {100, 250, 300}, {{100, 0}, {300, 0}}},
        {"AND within [60, 660]: the later crossing, with the distance", JoinRule::And, 600, 60, {1000}, {1100},
         {{1100, 100}}},
        {"AND at both ends of the range", JoinRule::And, 600, 60, {1000, 5000}, {1060, 5660},
         {{1060, 60}, {5660, 660}}},
        {"AND too close", JoinRule::And, 600, 60, {1000}, {1030}, {}},
        {"AND too far", JoinRule::And, 600, 60, {1000}, {1700}, {}},
        {"AND passes over the earlier crossing, though a later one would match it", JoinRule::And, 600, 60,
         {1000}, {1030, 1100}, {}},
        {"AND passes over the earlier crossing of either list", JoinRule::And, 600, 60, {1030, 2000}, {1000, 1100},
         {{1100, 70}}},
        {"AND moves the first list on at equal times", JoinRule::And, 600, 60, {500}, {500, 600}, {}},
        {"AND moves the second list on when its crossing is earlier", JoinRule::And, 600, 60, {500, 600}, {499},
         {}},
        {"AND ends when one list runs out", JoinRule::And, 1000, 0, {100}, {100, 200, 300}, {{100, 0}}},
        {"AND with an empty list", JoinRule::And, 1000, 0, {}, {100}, {}},
        {"AND with a window reaching past the end of time", JoinRule::And, kForever, 5, {0}, {10}, {{10, 10}}},
        {"OR merges in time order; equal times give two alarms", JoinRule::Or, 0, 0, {100, 300}, {200, 300, 400},
         {{100, -1}, {200, -1}, {300, -1}, {300, -1}, {400, -1}}},
        {"OR goes on with the rest of either list", JoinRule::Or, 0, 0, {}, {5, 6}, {{5, -1}, {6, -1}}},
        {"OR ignores the window", JoinRule::Or, 10, 60, {7, 8}, {}, {{7, -1}, {8, -1}}},
    };
    for (const Case& c : cases) EXPECT_EQ(Joined(c.a, c.b, c.rule, c.window, c.minDistance), c.expected) << c.what;
}

// Skipping through a time passes over exactly the alarms up to it, whether the
// skip steps or gallops: random lists, long enough for both, checked against the
// whole join alarm by alarm.
TEST(CrossingJoin, SkippingThroughATimePassesOverTheAlarmsUpToIt) {
    // A fixed seed gives the same lists, and so the same failures, on every run.
    std::mt19937 random(7);
    auto list = [&](int n) {
        AlarmList l;
        long t = 0;
        // Each gap is 1 to 40 seconds, so every list rises strictly and holds no repeated times.
        for (int i = 0; i < n; ++i) l.push_back(t += 1 + static_cast<long>(random() % 40));
        return l;
    };
    for (int round = 0; round < 400; ++round) {
        const AlarmList a = list(static_cast<int>(random() % 150));
        const AlarmList b = list(static_cast<int>(random() % 150));
        const JoinRule rule = round % 2 ? JoinRule::And : JoinRule::Or;
        const time_t window = static_cast<time_t>(random() % 30);
        const time_t minDistance = static_cast<time_t>(random() % 10);
        // The whole join, built with Pop alone, is the reference that the skipping join below is
        // compared against alarm by alarm.
        const std::vector<CombinedAlarm> all = Joined(a, b, rule, window, minDistance);
        CrossingJoin join(a, b, rule, window, minDistance);
        std::size_t i = 0;
        for (CombinedAlarm alarm; join.Peek(alarm);) {
            ASSERT_LT(i, all.size());
            ASSERT_EQ(alarm, all[i]) << "round " << round;
            // About one step in three skips to a time up to 1499 seconds past the current alarm.
            // The reference index then moves past every alarm at or before that time, including
            // ones with equal times.
            if (random() % 3 == 0) {
                const time_t through = alarm.time + static_cast<time_t>(random() % 1500);
                join.SkipThrough(through);
                while (i < all.size() && all[i].time <= through) ++i;
            } else {
                join.Pop();
                ++i;
            }
        }
        // The join must not run out before the reference does, so a skip may not drop alarms
        // beyond its time.
        EXPECT_EQ(i, all.size()) << "round " << round;
    }
}

TEST(CombinedThresholdCode, CutsEachProductTowardZero) {
    struct Case {
        double t0, t1;
        const char* shown;  // with the 12 significant digits of the result files
    };
    // The code is t0 times 10000 cut toward zero, plus t1 times 10000 cut toward zero and divided
    // by 10000. For example, 0.57 times 10000 is 5699.99…, which is cut to 5699, giving 5699 +
    // 0.5699. With -0.5 and 0.25 the result is -5000 + 0.25 = -4999.75.
    const Case cases[] = {
        {0.5, 0.7, "5000.7"},
        {0.57, 0.57, "5699.5699"},  // 0.57 * 10000 is just below 5700
        {-0.5, 0.25, "-4999.75"},
        {0.5, -0.25, "4999.75"},
        {3, 12.5, "30012.5"},        // a second threshold of 1 or more runs into the first
        {0.00001, 0.00009, "0"},     // below 1/10000 nothing is left
        {214748.3647, 0, "2147483647"},
        {-214748.3648, 0, "-2147483648"},
    };
    for (const Case& c : cases) {
        std::ostringstream shown;
        // Twelve significant digits show the whole value, so it can be compared as text.
        shown.precision(12);
        shown << CombinedThresholdCode(c.t0, c.t1);
        EXPECT_EQ(shown.str(), c.shown) << c.t0 << ", " << c.t1;
    }
}

// A threshold fits when it times 10000 stays within the signed 32-bit range. 214748.3647 gives
// 2147483647, the largest value, while 214748.3649 goes past it; NaN and both infinities are
// rejected here.
TEST(FitsThresholdCode, OnlyNumbersWhoseProductFits32Bits) {
    for (double t : {0.0, -1.5, 214748.3647, -214748.3648}) EXPECT_TRUE(FitsThresholdCode(t)) << t;
    for (double t : {214748.3649, -214748.365, 1e300, std::nan(""), std::numeric_limits<double>::infinity(),
                     -std::numeric_limits<double>::infinity()})
        EXPECT_FALSE(FitsThresholdCode(t)) << t;
}

}  // namespace
