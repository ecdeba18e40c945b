/*
 * Tests the time-period helpers by building lists from pairs of seconds with ToPeriods, running
 * one operation and comparing the result back through ToPairs, so each case is an input list and
 * the list expected. Periods are closed: the start and the end second both belong to them. That is
 * why periods that touch, or have no second between them, merge, and why subtracting a period
 * leaves its neighbours one second short. Reading a period time runs in a child process, since a
 * faulty time ends the run with a logged error that ExpectError compares.
 */
#include <gtest/gtest.h>

#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "base/Period.h"
#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/Periods.h"
#include "support/ScratchDir.h"
#include "support/TimeZone.h"

namespace {

// The two ends of time_t, used to check that merging and inverting reach the limits of the type
// without overflowing when they step one second past a period's end or start.
constexpr time_t kMin = std::numeric_limits<time_t>::min();
constexpr time_t kMax = std::numeric_limits<time_t>::max();

TEST(Periods, MembershipIncludesBothEnds) {
    // The list is unsorted so that the index GetPeriod returns follows list order: 21 lies only in
    // {15,30} and gives 2, and 50 gives 0.
    const vec<TimePeriod> list = ToPeriods({{50, 60}, {10, 20}, {15, 30}});
    struct Case {
        time_t t;
        int index;
    };
    const Case cases[] = {
        {9, -1}, {10, 1}, {20, 1}, {21, 2}, {30, 2}, {31, -1}, {49, -1}, {50, 0}, {60, 0}, {61, -1},
        {15, 1},  // in two periods: the first in list order
    };
    for (const auto& c : cases) {
        // GetPeriod gives -1 for a time outside every period, so IsInPeriods must be true exactly
        // when the index is not -1.
        EXPECT_EQ(GetPeriod(c.t, list), c.index) << c.t;
        EXPECT_EQ(IsInPeriods(c.t, list), c.index != -1) << c.t;
    }
    EXPECT_TRUE(IsInPeriod(10, TimePeriod(10, 20)));
    EXPECT_TRUE(IsInPeriod(20, TimePeriod(10, 20)));
    EXPECT_FALSE(IsInPeriod(21, TimePeriod(10, 20)));
    EXPECT_EQ(GetPeriod(5, vec<TimePeriod>()), -1);
}

TEST(Periods, SumCountsEndMinusStart) {
    // Each period adds end minus start, so {0,10} and {20,20} give 10 + 0 = 10. A period of a
    // single second counts as zero here, although membership includes both of its ends.
    const std::pair<PeriodPairs, time_t> cases[] = {
        {{{0, 10}, {20, 20}}, 10},
        {{{0, 59}}, 59},
        {{}, 0},
        {{{10, 4}, {0, 2}}, -4},  // an inverted period is not checked and counts negative
    };
    for (const auto& [ps, sum] : cases) {
        EXPECT_EQ(SumPeriods(ToPeriods(ps)), sum) << ShowPeriods(ps);
        // SumPeriods and TotalPeriodsTime must give the same sum for every case.
        EXPECT_EQ(TotalPeriodsTime(ToPeriods(ps)), sum) << ShowPeriods(ps);
    }
}

TEST(Periods, OffsetsMoveEachEndAndSortOrdersByStartThenEnd) {
    vec<TimePeriod> list = ToPeriods({{1000, 2000}, {500, 600}});
    // The first offset moves every start and the second every end: {1000,2000} becomes {700,2300},
    // and the list keeps its order.
    AddPeriodsOffset(list, -300, 300);
    EXPECT_EQ(ToPairs(list), (PeriodPairs{{700, 2300}, {200, 900}}));

    // Equal starts are ordered by their ends, so {1,2} comes before {1,4} and {5,6} before {5,9}.
    list = ToPeriods({{5, 9}, {1, 4}, {5, 6}, {-3, 100}, {1, 2}});
    SortPeriods(list);
    EXPECT_EQ(ToPairs(list), (PeriodPairs{{-3, 100}, {1, 2}, {1, 4}, {5, 6}, {5, 9}}));
}

TEST(Periods, NormalizeMergesOverlappingAndAdjacentPeriods) {
    // No second lies between 10 and 11, so {0,10} and {11,15} become {0,15}, while {20,30} stays
    // apart and moves behind them in the sorted result.
    const std::pair<PeriodPairs, PeriodPairs> cases[] = {
        {{{20, 30}, {0, 10}, {11, 15}}, {{0, 15}, {20, 30}}},
        {{{0, 10}, {2, 5}}, {{0, 10}}},
        {{{0, 10}, {12, 20}}, {{0, 10}, {12, 20}}},  // one free second keeps them apart
        {{{0, 10}, {10, 20}}, {{0, 20}}},            // touching
        {{{5, 5}, {6, 6}, {7, 7}, {9, 9}}, {{5, 7}, {9, 9}}},
        {{{0, 100}, {10, 20}, {30, 200}}, {{0, 200}}},  // the end only ever grows
        {{}, {}},
        {{{kMin, 0}, {1, kMax}}, {{kMin, kMax}}},  // no overflow at the ends of time_t
    };
    for (const auto& [in, out] : cases) {
        vec<TimePeriod> list = ToPeriods(in);
        NormalizePeriods(list);
        EXPECT_EQ(ToPairs(list), out) << ShowPeriods(in);
    }
    vec<TimePeriod> list = ToPeriods({{20, 30}});
    // MergeNormalizePeriods adds the second list to the first and normalizes the whole: {31,40}
    // joins {20,30}, since no second lies between them, and {0,5} moves to the front.
    MergeNormalizePeriods(list, ToPeriods({{31, 40}, {0, 5}}));
    EXPECT_EQ(ToPairs(list), (PeriodPairs{{0, 5}, {20, 40}}));
}

TEST(Periods, IntersectKeepsTheSecondsInBothLists) {
    struct Case {
        PeriodPairs a, b, expected;
    };
    const Case cases[] = {
        {{{0, 100}}, {{10, 20}, {30, 40}}, {{10, 20}, {30, 40}}},
        {{{0, 100}}, {}, {}},
        {{}, {{0, 100}}, {}},
        {{{0, 10}, {20, 30}}, {{5, 25}}, {{5, 10}, {20, 25}}},  // one period across two
        {{{0, 10}}, {{10, 20}}, {{10, 10}}},                    // sharing one second
        {{{0, 10}}, {{11, 20}}, {}},                            // adjacent, nothing shared
        {{{20, 30}, {0, 10}}, {{8, 12}, {5, 9}, {28, 40}}, {{5, 10}, {28, 30}}},  // unsorted input
        {{{0, 10}, {11, 20}}, {{5, 15}}, {{5, 15}}},            // adjacent periods merge first
        {{{0, 5}, {7, 9}, {50, 60}}, {{1, 2}, {3, 8}, {55, 100}}, {{1, 5}, {7, 8}, {55, 60}}},
    };
    for (const auto& c : cases) {
        vec<TimePeriod> a = ToPeriods(c.a);
        const vec<TimePeriod> b = ToPeriods(c.b);
        IntersectPeriods(a, b);
        EXPECT_EQ(ToPairs(a), c.expected) << ShowPeriods(c.a) << " & " << ShowPeriods(c.b);
        // Only the first list receives the result; the second must come out unchanged.
        EXPECT_EQ(ToPairs(b), c.b);
    }
}

TEST(Periods, SubtractRemovesTheSecondsOfOnePeriod) {
    struct Case {
        TimePeriod s;
        PeriodPairs expected;
    };
    // Each case subtracts from {0,10}. A period inside it splits the list in two, each part one
    // second short of the subtracted ends, so {3,7} leaves {0,2} and {8,10}. One covering an end
    // trims that end, and one outside, such as {11,11} or {-9,-1}, leaves the period whole.
    const Case cases[] = {
        {{3, 7}, {{0, 2}, {8, 10}}},
        {{0, 10}, {}},
        {{-5, 20}, {}},
        {{0, 5}, {{6, 10}}},
        {{5, 10}, {{0, 4}}},
        {{-5, 5}, {{6, 10}}},
        {{5, 20}, {{0, 4}}},
        {{20, 30}, {{0, 10}}},
        {{-9, -1}, {{0, 10}}},
        {{11, 11}, {{0, 10}}},
        {{10, 10}, {{0, 9}}},
        {{0, 0}, {{1, 10}}},
    };
    for (const auto& c : cases) {
        vec<TimePeriod> list = ToPeriods({{0, 10}});
        SubtractPeriod(list, c.s);
        EXPECT_EQ(ToPairs(list), c.expected) << c.s.startTime << ',' << c.s.endTime;
    }
}

TEST(Periods, SubtractListKeepsTheListOrder) {
    // Each period is cut where it stands rather than sorted. {100,200} minus {150,160} and
    // {40,120} becomes {121,149} and {161,200}, still ahead of {0,39}, and {300,300} goes
    // entirely.
    vec<TimePeriod> list = ToPeriods({{100, 200}, {0, 50}, {300, 300}});
    SubtractPeriods(list, vec<TimePeriod>());
    EXPECT_EQ(ToPairs(list), (PeriodPairs{{100, 200}, {0, 50}, {300, 300}}));

    SubtractPeriods(list, ToPeriods({{150, 160}, {40, 120}, {300, 300}}));
    EXPECT_EQ(ToPairs(list), (PeriodPairs{{121, 149}, {161, 200}, {0, 39}}));
}

TEST(Periods, InvertGivesTheComplementWithinTimeT) {
    // The complement spans all of time_t: between {10,20} and {30,40} the gap is {21,29}, and a
    // list that reaches kMin or kMax leaves no gap before or after it.
    const std::pair<PeriodPairs, PeriodPairs> cases[] = {
        {{{10, 20}, {30, 40}}, {{kMin, 9}, {21, 29}, {41, kMax}}},
        {{{kMin, 5}}, {{6, kMax}}},
        {{{0, kMax}}, {{kMin, -1}}},
        {{{kMin, kMax}}, {}},
        {{}, {{kMin, kMax}}},
    };
    for (const auto& [in, out] : cases) {
        vec<TimePeriod> list = ToPeriods(in);
        InvertPeriods(list);
        EXPECT_EQ(ToPairs(list), out) << ShowPeriods(in);
    }
}

// The time of a period is read in full and within range, as a time stamp or as a time
// string that names a real time, or the run ends with a message that begins with where
// the time stands and shows it as written.
TEST(PeriodTime, IsReadInFullAndInRangeOrEndsTheRun) {
    // Time strings are read as local time, so a fixed zone fixes the expected values; in UTC,
    // 01/01/1970/01:00:00 is 3600.
    SetZone("UTC");
    // Every error message must begin with this location followed by ": ".
    const std::string where = "Periods file p/seizures.txt, line 3, the start of period 2";
    enum Outcome { Read, NotWhole, Beyond, Form, NoTime };
    struct Case {
        std::string text;
        bool timeString;
        Outcome outcome;
        time_t value = 0;    // when Read
        std::string why{};  // when NoTime
    };
    const Case cases[] = {
        // Time stamps: an optional sign and digits, within 32 bits.
        {"3600", false, Read, 3600},
        {"+3600", false, Read, 3600},
        {"-3600", false, Read, -3600},
        {"0", false, Read, 0},
        {"2147483647", false, Read, 2147483647},
        {"-2147483648", false, Read, -2147483648L},
        {"2147483648", false, Beyond},
        {"-2147483649", false, Beyond},
        {"1262440800000", false, Beyond},  // milliseconds
        {"99999999999999999999", false, Beyond},
        {"12624264O0", false, NotWhole},  // a letter O for a zero
        {"1262426400.5", false, NotWhole},
        {"1262426400,", false, NotWhole},
        {"1e9", false, NotWhole},
        {"0x10", false, NotWhole},
        {"-", false, NotWhole},
        {"", false, NotWhole},
        {"01/01/2010/00:00:00", false, NotWhole},
        // Time strings: local time, every field within its range.
        {"01/01/1970/01:00:00", true, Read, 3600},
        {"13/02/2009/23:31:30", true, Read, 1234567890},
        {"29/02/2012/23:59:59", true, Read, 1330559999},  // a leap day
        {"29/02/2000/00:00:00", true, Read, 951782400},   // divisible by 400: a leap year
        {"31/12/2038/00:00:00", true, Read, 2177366400},  // beyond 32 bits
        {"29/02/2010/00:00:00", true, NoTime, 0, "the month 02 of 2010 has no day 29"},
        {"29/02/1900/00:00:00", true, NoTime, 0, "the month 02 of 1900 has no day 29"},
        {"31/04/2010/00:00:00", true, NoTime, 0, "the month 04 of 2010 has no day 31"},
        {"00/01/2010/00:00:00", true, NoTime, 0, "the month 01 of 2010 has no day 00"},
        {"02/13/2010/10:00:00", true, NoTime, 0, "there is no month 13"},  // month first
        {"01/00/2010/10:00:00", true, NoTime, 0, "there is no month 00"},
        {"01/01/2010/24:00:00", true, NoTime, 0, "there is no hour 24"},
        {"01/01/2010/10:61:00", true, NoTime, 0, "there is no minute 61"},
        {"01/01/2010/10:00:60", true, NoTime, 0, "there is no second 60"},
        {"01/01/2010 10:00:00", true, Form},
        {"1/1/2010/10:00:00", true, Form},
        {" 1/01/2010/10:00:00", true, Form},
        {"01/01/2010/10:00:00x", true, Form},
        {"7200", true, Form},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A readable time must return its value in this process. Every other outcome ends the run,
        // so it is checked in a child, together with the message it logs.
        if (c.outcome == Read) {
            EXPECT_EQ(ReadPeriodTime(c.text, c.timeString, where), c.value);
            continue;
        }
        // The messages quote the text exactly as it was written, with any spaces or sign.
        const std::string shown = "\"" + c.text + "\"";
        std::string message;
        switch (c.outcome) {
            case NotWhole:
                message = shown + " is not a whole number of seconds: a time stamp is written as digits with an "
                                  "optional sign and nothing else!";
                break;
            case Beyond:
                message = shown + " lies beyond the time stamps that can be read, whole seconds from -2147483648 to "
                                  "2147483647!";
                break;
            case Form:
                message = "the time " + shown + " should be formatted like \"DD/MM/YYYY/hh:mm:ss\"!";
                break;
            // Only NoTime is left here. Its message adds the reason of the case and then the range
            // of every field.
            default:
                message = "the time " + shown + " names no real time: " + c.why +
                          " (DD/MM/YYYY/hh:mm:ss: the day from 01 to the last of its month, the month from 01 to 12, "
                          "the hour from 00 to 23, the minute and the second from 00 to 59)!";
        }
        ExpectError(RunInChild([&] { ReadPeriodTime(c.text, c.timeString, where); }), where + ": " + message,
                    Shown::AloneOnBoth);
    }
}

TEST(PeriodText, WritesOneLinePerPeriod) {
    std::ostringstream one;
    // A period is written as start, tab and end with no line end, and 1234567890123 shows that a
    // value beyond 32 bits is written in full. A list ends each period with a line end, and an
    // empty list writes nothing.
    one << TimePeriod(-5, 1234567890123);
    EXPECT_EQ(one.str(), "-5\t1234567890123");

    std::ostringstream list;
    list << ToPeriods({{0, 10}, {20, 30}});
    EXPECT_EQ(list.str(), "0\t10\n20\t30\n");

    std::ostringstream none;
    none << vec<TimePeriod>();
    EXPECT_EQ(none.str(), "");
}

}  // namespace
