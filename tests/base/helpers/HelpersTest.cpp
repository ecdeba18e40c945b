#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <limits>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "base/Log.h"
#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/TimeZone.h"

namespace {

TEST(Trim, RemovesDelimitersAtBothEndsOnly) {
    const std::pair<std::string, std::string> cases[] = {
        {" \t a b \r\n", "a b"}, {" \t \t", ""}, {"", ""}, {"x", "x"}, {"\n\nx y\tz", "x y\tz"},
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(trim(in), out) << '[' << in << ']';
    EXPECT_EQ(trim("--a-b--", "-"), "a-b");
}

TEST(Replace, ReplacesEveryOccurrenceWithoutSearchingInsertedText) {
    struct Case {
        std::string s, find, with, expected;
    };
    const Case cases[] = {
        {"/d/%PatNr%/f_%PatNr%.txt", "%PatNr%", "12", "/d/12/f_12.txt"},
        {"1s2s", "s", "s+", "1s+2s+"},
        {"aa", "a", "aa", "aaaa"},  // the inserted text holds the searched text
        {"aaa", "aa", "b", "ba"},   // occurrences do not overlap
        {"C:\\a\\b", "\\", "/", "C:/a/b"},
        {"12:30", ":", "", "1230"},
        {"name.ext", "", "x", "name.ext"},  // an empty searched text changes nothing
        {"abc", "zz", "y", "abc"},
    };
    for (const auto& c : cases) EXPECT_EQ(replace(c.s, c.find, c.with), c.expected) << c.s << " / " << c.find;
}

TEST(StringToNumber, ReadsTheLongestNumberAtTheStartAndNeverFails) {
    struct Case {
        std::string text;
        int asInt;
        double asDouble;
    };
    const Case cases[] = {
        {"", 0, 0},
        {"12abc", 12, 12},
        {"3.7", 3, 3.7},
        {"2.5e3", 2, 2500},
        {"  -42 7", -42, -42},
        {"+5", 5, 5},
        {"abc", 0, 0},
        {"-", 0, 0},
        {".5", 0, 0.5},
        {"1.5.3", 1, 1.5},
        {"2147483647", INT_MAX, 2147483647.0},
        {"2147483648", INT_MAX, 2147483648.0},  // beyond int: the nearest limit
        {"-2147483649", INT_MIN, -2147483649.0},
        {"99999999999999999999", INT_MAX, 1e20},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(StringToInt(c.text), c.asInt) << c.text;
        EXPECT_DOUBLE_EQ(StringToDouble(c.text), c.asDouble) << c.text;
    }
}

TEST(ReadWholeNumber, TakesASignAndDigitsAndNothingElse) {
    struct Case {
        const char* text;
        bool read;
        long long value;
    };
    const Case cases[] = {
        {"0", true, 0},
        {"+7", true, 7},
        {"-007", true, -7},
        {"9223372036854775807", true, LLONG_MAX},
        {"-9223372036854775808", true, LLONG_MIN},
        {"9223372036854775808", false, 0},  // beyond the range
        {"", false, 0},
        {"+", false, 0},
        {"+-1", false, 0},
        {" 1", false, 0},
        {"1 ", false, 0},
        {"1.0", false, 0},
        {"1e3", false, 0},
        {"0x1", false, 0},
    };
    for (const Case& c : cases) {
        long long value = 0;
        EXPECT_EQ(ReadWholeNumber(c.text, value), c.read) << c.text;
        if (c.read) {
            EXPECT_EQ(value, c.value) << c.text;
        }
    }
}

TEST(ParseWholeNumber, TellsOutOfRangeFromNotANumberAndGivesTheNearestEnd) {
    long long value = 0;
    EXPECT_EQ(ParseWholeNumber("9223372036854775808", value), WholeNumber::OutOfRange);
    EXPECT_EQ(value, LLONG_MAX);
    EXPECT_EQ(ParseWholeNumber("-99999999999999999999", value), WholeNumber::OutOfRange);
    EXPECT_EQ(value, LLONG_MIN);
    EXPECT_EQ(ParseWholeNumber("+99999999999999999999x", value), WholeNumber::NotANumber);
}

TEST(Interpret, EvaluatesStrictlyFromLeftToRight) {
    const std::pair<std::string, double> cases[] = {
        {"", 0},        {"   ", 0},     {"7", 7},       {"1+2*3", 9},  {"2 3", 5},     {"10/4", 2.5},
        {"8/2/2", 2},   {"6/2*3", 9},   {"5+-3", 2},    {"5-3", 5},    {"1e6", 1e6},   {"/5", 0},
        {"*5", 0},      {"+5", 5},      {" 5", 5},      {"5+", 5},     {"2*", 0},      {"2*+3", 3},
        {"1+2 3", 6},   {"x+1", 1},     {"0.5*4", 2},  {"/5+3", 3},    {"+", 0},
    };
    for (const auto& [text, value] : cases) EXPECT_DOUBLE_EQ(Interpret(text), value) << '[' << text << ']';
    // An exponent with a sign is split at its '+' like any other text.
    EXPECT_NE(Interpret("1e+06"), 1e6);
}

TEST(ReadAndConsumeLastDouble, TakesTheTrailingNumberOffTheText) {
    struct Case {
        std::string text;
        double value;
        std::string rest;
    };
    const Case cases[] = {
        {"abc12.5", 12.5, "abc"}, {"12", 12, ""},        {"abc", 0, "abc"},   {"", 0, ""},
        {"3600+-30", -30, "3600+"}, {"x1e3", 1000, "x"}, {"10-5", 10, ""},    {"a 7 ", 0, "a 7 "},
    };
    for (auto c : cases) {
        const std::string original = c.text;
        EXPECT_DOUBLE_EQ(ReadAndConsumeLastDouble(c.text), c.value) << original;
        EXPECT_EQ(c.text, c.rest) << original;
    }
}

TEST(InterpretTime, MixesUnitsAndTruncatesToWholeSeconds) {
    constexpr time_t tMax = std::numeric_limits<time_t>::max();
    constexpr time_t tMin = std::numeric_limits<time_t>::min();
    const std::pair<std::string, time_t> cases[] = {
        {"90", 90},
        {"1h30m", 5400},
        {"1.5h", 5400},
        {"14d", 1209600},
        {"12d", 1036800},
        {"1e3d", 86400000},  // products are written without exponent before they are added up
        {"1h-30m", 1800},
        {"2*1h", 7200},
        {"30 m", 30},  // the letter's own number is empty
        {"10m 5m", 900},
        {"10-5m", 600},
        {"1.5s1.5s", 3},  // fractions survive until the end
        {"0.5m", 30},
        {"-1.9", -1},
        {"1.9", 1},
        {"", 0},
        {"d", 0},
        {"1H", 1},  // units are lower case only
        {"1e300d", tMax},
        {"-1e300d", tMin},
    };
    for (const auto& [text, seconds] : cases) EXPECT_EQ(InterpretTime(text), seconds) << '[' << text << ']';
}

TEST(ReadDoubleVector, ReadsItemsOrARange) {
    const std::pair<std::string, std::vector<double>> cases[] = {
        {"0:0.5:2", {0, 0.5, 1, 1.5, 2}},
        {"0.1 0.2 0.3", {0.1, 0.2, 0.3}},
        {" 1+1\t2*3\r\n4 ", {2, 6, 4}},
        {"", {}},
        {"5:1:1", {}},
        {"1:1:1", {1}},
        {"0:1:2.5", {0, 1, 2}},
        {"0:1:1.999999995", {0, 1, 2}},  // last is reached within 1e-8
        {"0:1:1.99999998", {0, 1}},
        {"2*0:1+1:2 2", {0, 2, 4}},      // each part is an expression
        {"1:2", {1}},                    // one colon: a single item
        {"1:2:3:4", {1}},                // three colons: likewise
        {"0:0.5:1 x", {0, 0.5, 1}},      // last reads "1 x" as 1+0
    };
    for (const auto& [text, expected] : cases) {
        const vec<double> v = ReadDoubleVector(text);
        ASSERT_EQ(v.size(), expected.size()) << text;
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << text << " #" << i;
    }
}

TEST(ReadDoubleVector, RangeKeepsTheRunningSumAndSnapsZero) {
    const vec<double> tenths = ReadDoubleVector("0:0.1:1");
    ASSERT_EQ(tenths.size(), 11u);
    EXPECT_EQ(tenths[10], 0.9999999999999999);  // ten additions of 0.1, not replaced by last

    const vec<double> around = ReadDoubleVector("-1:0.1:1");
    ASSERT_EQ(around.size(), 21u);
    EXPECT_EQ(around[10], 0.0);
    EXPECT_FALSE(std::signbit(around[10]));
    EXPECT_DOUBLE_EQ(around[11], 0.1);  // continues from the stored zero
}

TEST(ReadTimeVector, ReadsDurationsOrARangeOfWholeSeconds) {
    const std::pair<std::string, std::vector<long>> cases[] = {
        {"0:10m:1h", {0, 600, 1200, 1800, 2400, 3000, 3600}},
        {"1h 2h", {3600, 7200}},
        {"0:7:20", {0, 7, 14}},
        {"1:1:1", {1}},
        {"5:1:1", {}},
        {"0:1:0.5", {0}},  // no tolerance: last is 0 seconds
        {"", {}},
        {"90 1.5m", {90, 90}},
    };
    for (const auto& [text, expected] : cases) {
        const vec<long> v = ReadTimeVector(text);
        EXPECT_EQ(std::vector<long>(v.begin(), v.end()), expected) << text;
    }
}

std::string RangeMessage(const std::string& text) {
    return "The range \"" + text +
           "\" never reaches its end: its step must be positive and large enough to change each value!";
}

TEST(ReadVectors, ARangeThatCannotReachItsEndEndsTheRun) {
    const std::string doubles[] = {"0:0:1", "0:-1:1", "1:0:1"};
    for (const auto& text : doubles) {
        auto r = RunInChild([&] { ReadDoubleVector(text); });
        ExpectError(r, RangeMessage(text), Shown::AloneOnBoth);
    }
    const std::string durations[] = {"0:0:1h", "1h:-1m:2h", "5:0.5:10"};
    for (const auto& text : durations) {
        auto r = RunInChild([&] { ReadTimeVector(text); });
        ExpectError(r, RangeMessage(text), Shown::AloneOnBoth);
    }
    // A range that is empty from the start needs no step.
    EXPECT_TRUE(ReadDoubleVector("2:0:1").empty());
    EXPECT_TRUE(ReadTimeVector("2:-1:1").empty());
}

// A range that would hold more than a million items ends the run before the first
// is made: "1/0" is the largest time, so such a typo would otherwise fill memory.
TEST(ReadVectors, ARangeOfMoreThanAMillionItemsEndsTheRun) {
    struct Case {
        bool durations;
        std::string text;
        std::string items;
    };
    const Case cases[] = {
        {false, "0:1:1e30", "1e+30"},
        {false, "0:0.5:500000", "1000001"},
        {true, "0:1:1000000", "1000001"},
        {true, "10m:10m:1/0", "15372286728091293"},
        {true, "-1/0:1:1/0", "18446744073709551616"},
    };
    for (const Case& c : cases) {
        auto r = RunInChild([&] {
            if (c.durations)
                ReadTimeVector(c.text, "\"SOPs\" in p/project.xml");
            else
                ReadDoubleVector(c.text, "\"SOPs\" in p/project.xml");
        });
        ExpectError(r, "The setting \"SOPs\" in p/project.xml is the range \"" + c.text + "\", which would hold " +
                           c.items + " items: a range may hold at most 1000000!",
                    Shown::AloneOnBoth);
    }
    // A million is still fine.
    EXPECT_EQ(ReadDoubleVector("0:0.5:499999.5").size(), 1000000u);
    EXPECT_EQ(ReadTimeVector("0:1:999999").size(), 1000000u);
}

TEST(StringToTime, ReadsLocalTimeAndRollsFieldsOver) {
    SetZone("UTC");
    const std::pair<std::string, time_t> utc[] = {
        {"01/01/1970/00:00:00", 0},
        {"01/01/1970/01:00:00", 3600},
        {"13/02/2009/23:31:30", 1234567890},
        {"31/02/2009/00:00:00", 1236038400},  // the third of March
        {"00/01/1970/00:00:60", -86400 + 60},
    };
    for (const auto& [text, t] : utc) EXPECT_EQ(StringToTime(text), t) << text;

    SetZone("Europe/Berlin");
    EXPECT_EQ(StringToTime("01/01/2009/12:00:00"), 1230807600);  // UTC+1
    EXPECT_EQ(StringToTime("01/07/2009/12:00:00"), 1246442400);  // summer time, UTC+2
    SetZone("UTC");
}

TEST(StringToTime, ReadsBackWhatTimeToStringWrites) {
    SetZone("Europe/Berlin");
    // The hour repeated when summer time ends (25/10/2009, 00:00 to 02:00 UTC) has no unique text.
    const time_t repeatedFrom = 1256428800, repeatedTo = repeatedFrom + 7200;
    for (time_t t = 1230768000; t < 1230768000 + 366L * 86400; t += 3571) {
        if (t >= repeatedFrom && t < repeatedTo) continue;
        ASSERT_EQ(StringToTime(TimeToString(t)), t) << TimeToString(t);
    }
    SetZone("UTC");
}

TEST(StringToTime, AMalformedTextEndsTheRun) {
    const std::string texts[] = {
        "01/01/09 00:00:00",     // 17 characters
        "",
        "1",
        "01/01/2009 00:00:00",   // blank in place of '/'
        "01-01-2009/00:00:00",
        "01/01/2009/00.00:00",
        "01/01/2009/00:00:000",  // 20 characters
    };
    for (const auto& text : texts) {
        auto r = RunInChild([&] { StringToTime(text); });
        ExpectError(r, "The time \"" + text + "\" should be formatted like \"DD/MM/YY hh:mm:ss\"!",
                    Shown::AloneOnBoth);
    }
}

TEST(ByteOrderMark, IsPassedOverAtTheStartOnly) {
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB\xBF" "12 34"), "12 34");
    EXPECT_EQ(WithoutByteOrderMark("12 \xEF\xBB\xBF"), "12 \xEF\xBB\xBF");
    EXPECT_EQ(WithoutByteOrderMark("\xEF\xBB"), "\xEF\xBB");
    for (const auto& [text, rest] : std::vector<std::pair<std::string, std::string> >{
             {"\xEF\xBB\xBF" "12 34", "12 34"}, {"12 34", "12 34"}, {"\xEF\xBB" "12", "\xEF\xBB" "12"}, {"", ""}}) {
        std::istringstream in(text);
        SkipByteOrderMark(in);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), rest) << text;
    }
}

TEST(ToString, UsesTheStreamDefaultsAndAppendsToText) {
    EXPECT_EQ(ToString(1209600.0), "1.2096e+06");
    EXPECT_EQ(ToString(0.1), "0.1");
    EXPECT_EQ(ToString(-7), "-7");
    EXPECT_EQ(ToString(5000000000L), "5000000000");
    EXPECT_EQ(std::string("pat") + 12, "pat12");
    EXPECT_EQ(std::string("x") + -3, "x-3");
}

}  // namespace
