#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <ctime>
#include <limits>
#include <iterator>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <sys/resource.h>
#include <unistd.h>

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

template <class T>
std::vector<T> AsVector(const vec<T>& v) {
    return std::vector<T>(v.begin(), v.end());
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
        {"0:1:1.999999995", {0, 1, 2}},  // last is reached within 1e-8 of a step
        {"0:1:1.99999998", {0, 1}},
        {"2*0:1+1:4", {0, 2, 4}},        // each part is an expression
        {"1:2", {1}},                    // one colon: a single item
        {"1:2:3:4", {1}},                // three colons: likewise
    };
    for (const auto& [text, expected] : cases) {
        const vec<double> v = ReadDoubleVector(text);
        ASSERT_EQ(v.size(), expected.size()) << text;
        for (std::size_t i = 0; i < v.size(); ++i) EXPECT_DOUBLE_EQ(v[i], expected[i]) << text << " #" << i;
    }
}

// The lists as a setting's text: items, each a value or a range, in the order
// written and with repeats kept; ranges at every magnitude hold first + k * step as
// the decimal numbers they stand for, which the literals here are.
TEST(ReadLists, RangesAndItemsInTheOrderWrittenAtAnyMagnitude) {
    const std::string setting = "\"S\" in p/project.xml";
    const std::pair<std::string, std::vector<double>> numbers[] = {
        {"50:10:60 70", {50, 60, 70}},
        {"0.5 1:1:3", {0.5, 1, 2, 3}},
        {"2*0:1+1:2 2", {0, 2, 2}},  // a blank ends the range: "2 2" is no longer its last value
        {"1:1:2 0:1:1", {1, 2, 0, 1}},
        {"0:0.1:1", {0, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1}},
        {"0:0.1:0.3", {0, 0.1, 0.2, 0.3}},  // (0.3 - 0) / 0.1 is 2.9999999999999996
        {"-0.3:0.1:0.3", {-0.3, -0.2, -0.1, 0, 0.1, 0.2, 0.3}},
        {"5e-9:1e-8:3e-8", {5e-9, 1.5e-8, 2.5e-8}},
        {"1e-9:1e-9:5e-9", {1e-9, 2e-9, 3e-9, 4e-9, 5e-9}},
        {"-3e-12:1e-12:0", {-3e-12, -2e-12, -1e-12, 0}},
        {"1e20:1e20:3e20", {1e20, 2e20, 3e20}},
        {"1e15:0.5:1000000000000001", {1e15, 1e15 + 0.5, 1e15 + 1}},
        {"0.12345678901234567:1:1.2", {0.12345678901234567, 1.12345678901235}},  // the first value as written
    };
    for (const auto& [text, expected] : numbers)
        EXPECT_EQ(AsVector(ReadDoubleVector(text, setting)), expected) << text;
    const vec<double> zero = ReadDoubleVector("-1:0.1:1", setting);
    ASSERT_EQ(zero.size(), 21u);
    EXPECT_EQ(zero[10], 0.0);
    EXPECT_FALSE(std::signbit(zero[10]));

    const std::pair<std::string, std::vector<long>> durations[] = {
        {"10m:10m:30m 1h", {600, 1200, 1800, 3600}},
        {"1m 5m:5m:15m", {60, 300, 600, 900}},
        {"1h 10m:10m:20m 1h", {3600, 600, 1200, 3600}},
        {"0:1m:2m 10m:10m:20m", {0, 60, 120, 600, 1200}},
    };
    for (const auto& [text, expected] : durations)
        EXPECT_EQ(AsVector(ReadTimeVector(text, setting)), expected) << text;
}

// A string stream whose allocation fails sets its bad bit instead of throwing; read as
// the end of the text, a list cut short would pass for one that was written so.
TEST(ReadLists, MemoryThatRunsOutIsNoShorterList) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an address-space limit, and AddressSanitizer reserves more than any";
#endif
    const ChildResult r = RunInChild([] {
        constexpr std::size_t kItem = 200u << 20;
        std::string text = "1 " + std::string(kItem, '2');
        // Room for the stream's copy of the text, not for the item that grows to its size.
        long pages = 0;
        std::ifstream("/proc/self/statm") >> pages;
        const rlim_t room = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE)) + kItem + (64u << 20);
        const rlimit limit{room, room};
        if (setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(4);
        try {
            const vec<double> values = ReadDoubleVector(std::move(text), "\"S\" in p/project.xml");
            std::_Exit(values.size() == 1 ? 2 : 5);
        } catch (const std::bad_alloc&) {
            std::_Exit(3);
        }
    });
    EXPECT_EQ(r.status, 3) << r.err;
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

// Read for a setting, what the rules read in full gives the same value as before;
// an empty text is a setting not given.
TEST(ReadForASetting, WhatIsReadInFullKeepsItsValue) {
    const std::string setting = "\"S\" in p/project.xml";
    const std::string numbers[] = {"2.5", "1e6", "1+2*3", "-0.5", "5+-3", ".5", "5.", "10/4", "2 3", "1 + 2",
                                   "0.5*4", "+5", "1e-3", "8/2/2", ""};
    for (const std::string& text : numbers) EXPECT_EQ(Interpret(text, setting), Interpret(text)) << text;
    const std::string durations[] = {"90", "10m", "1h30m", "1.5h", "14d", "1h-30m", "2*1h", "1h*2", "1h/2",
                                     "30 m", "10m 5m", "1h 30 m", "1.5s1.5s", "-1.9", "1e3d", "0.5m", ""};
    for (const std::string& text : durations) EXPECT_EQ(InterpretTime(text, setting), InterpretTime(text)) << text;
    const std::string doubleLists[] = {"0.03 0.15", "1.6 2 2.4", "0:0.5:2", " 1+1\t2*3\r\n4 ", "2*0:1+1:2 2"};
    for (const std::string& text : doubleLists)
        EXPECT_EQ(AsVector(ReadDoubleVector(text, setting)), AsVector(ReadDoubleVector(text))) << text;
    const std::string timeLists[] = {"1m 5m", "10m:10m:30m", "0:10m:1h", "1h 2h", "90 1.5m", "1h30m\n2*1h"};
    for (const std::string& text : timeLists)
        EXPECT_EQ(AsVector(ReadTimeVector(text, setting)), AsVector(ReadTimeVector(text))) << text;
    EXPECT_EQ(StringToInt(" -300 ", setting), -300);
    EXPECT_EQ(StringToInt("+600", setting), 600);
    EXPECT_EQ(StringToInt("", setting), 0);
}

// The readers of a setting's text that the tables of refused texts run, each in a
// child, which the refusal ends; the NonNegative ones take no value below 0.
enum class Reads { Number, Duration, Numbers, Durations, Int, Count, NonNegativeDuration, NonNegativeDurations,
                   NonNegativeNumbers };

ChildResult ReadInChild(Reads reads, const std::string& text, const std::string& setting) {
    return RunInChild([&] {
        switch (reads) {
            case Reads::Number: Interpret(text, setting); break;
            case Reads::Duration: InterpretTime(text, setting); break;
            case Reads::Numbers: ReadDoubleVector(text, setting); break;
            case Reads::Durations: ReadTimeVector(text, setting); break;
            case Reads::Int: StringToInt(text, setting); break;
            case Reads::Count: ReadCount(text, setting); break;
            case Reads::NonNegativeDuration: ReadDuration(text, setting, Negative::Refused); break;
            case Reads::NonNegativeDurations: ReadDurations(text, setting, Negative::Refused); break;
            case Reads::NonNegativeNumbers: ReadDoubleVector(text, setting, Negative::Refused); break;
        }
    });
}

// An item whose reading stops before its end, or that holds no number, ends the run
// with the setting, its text and the item; the lenient readers took these as other
// values without a word ("14,16" as 14, "1H" as 1 second, "M" as 0).
TEST(ReadForASetting, TextLeftOverOrNoNumberEndsTheRun) {
    const std::string setting = "\"S\" in p/project.xml";
    const std::string number =
        "a number is written like 12, -0.5 or 2.5e-3, without a unit, and may be an expression such as 2*1.5 worked "
        "out from left to right";
    const std::string duration =
        "a duration is a number of seconds or a number directly followed by one of the units s, m, h or d, and may "
        "be an expression such as 1h30m or 2*1h";
    const std::string list =
        "; the items of a list are separated by blanks or line breaks, and a range is written first:step:last";
    const std::string nan = ", no number at all (0/0 and the like have no value";
    const std::string integer = ", which is not a whole number from -2147483648 to 2147483647 (digits with an "
                                "optional sign, such as -300, without a unit";
    using enum Reads;
    struct Case {
        Reads reader;
        std::string text;
        std::string problem;  // what follows "The setting S is "<text>""
    };
    const Case cases[] = {
        {Numbers, "14,16,18,20", ", which is read only up to \"14\", \",16,18,20\" is left over (" + number + list},
        {Numbers, "1h 3h", ": its item \"1h\" is read only up to \"1\", \"h\" is left over (" + number + list},
        {Numbers, "1:2", ", which is read only up to \"1\", \":2\" is left over (" + number + list},
        {Numbers, "1:2:3:4", ", which is read only up to \"1\", \":2:3:4\" is left over (" + number + list},
        {Numbers, "0.1 abc", ": its item \"abc\" is not a number (" + number + list},
        {Numbers, "1::5", ": the range's step \"\" is not a number (" + number + list},
        {Numbers, "1 1::5", ": the step \"\" of its range \"1::5\" is not a number (" + number + list},
        {Numbers, "0 : 1 : 5", ": its item \":\" is not a number (" + number + list},  // no blank within a range
        {Durations, "2m,10m", ", which is read only up to \"2m\", \",10m\" is left over (" + duration + list},
        {Durations, "30 M 1H", ": its item \"M\" is not a duration (" + duration + list},
        {Durations, "30 1H", ": its item \"1H\" is read only up to \"1\", \"H\" is left over (" + duration + list},
        {Durations, "30 m", ": its item \"m\" is not a duration (" + duration + list},  // two items in a list
        {Durations, "0:10M:1h", ": the range's step \"10M\" is read only up to \"10\", \"M\" is left over (" + duration + list},
        {Duration, "30 M", ", which is read only up to \"30 \", \"M\" is left over (" + duration},
        {Duration, "10-5m", ", which is read only up to \"10\", \"-5m\" is left over (" + duration},
        {Duration, "1hm", ", which is read only up to \"1h\", \"m\" is left over (" + duration},
        {Duration, "m30", ", which is not a duration (" + duration},
        {Number, "5-3", ", which is read only up to \"5\", \"-3\" is left over (" + number},
        {Number, "1e+06", ", which is not a number (" + number},
        {Number, "2 * 3", ", which is read only up to \"2 \", \"* 3\" is left over (" + number},
        {Number, "2*", ", which is read only up to \"2\", \"*\" is left over (" + number},
        {Number, "*5", ", which is not a number (" + number},
        {Number, "1e400", ", which is not a number (" + number},
        {Number, "+", ", which is not a number (" + number},
        {Number, "1,5", ", which is read only up to \"1\", \",5\" is left over (" + number},
        {Int, "5m", integer},
        {Int, "1.5", integer},
        {Int, "2147483648", integer},
        {Int, "-", integer},
        {Int, "3 4", integer},
        // 0/0 has no value, wherever it stands and whatever would be done with 0.
        {Number, "0/0", ", which gives nan" + nan},
        {Number, "1/0*0", ", which gives nan" + nan},
        {Duration, "0/0", ", which gives nan" + nan},
        {Duration, "0*1h/0m", ", which gives nan" + nan},
        {Numbers, "1 0/0", ": its item \"0/0\" gives nan" + nan},
        {Numbers, "0/0:10:150", ": the range's first value \"0/0\" gives nan" + nan},
        {Numbers, "50:0/0:150", ": the range's step \"0/0\" gives nan" + nan},
        {Numbers, "50:10:0/0", ": the range's last value \"0/0\" gives nan" + nan},
        {Durations, "1m 5m:0/0:15m", ": the step \"0/0\" of its range \"5m:0/0:15m\" gives nan" + nan},
        {Count, "0/0", ", which gives nan" + nan},
    };
    for (const Case& c : cases)
        ExpectError(ReadInChild(c.reader, c.text, setting),
                    "The setting " + setting + " is \"" + c.text + "\"" + c.problem + ")!", Shown::AloneOnBoth);
}

// A duration or count that cannot be negative names the item that is; 0 is allowed, and
// so is a value that the reading cuts to 0. A range written downwards says so instead
// of reading as a list without items.
TEST(ReadForASetting, NegativeValuesWhereNoneCanBeAndDownwardRangesEndTheRun) {
    const std::string setting = "\"S\" in p/project.xml";
    using enum Reads;
    struct Case {
        Reads reader;
        std::string text;
        std::string problem;  // what follows "The setting S is "
    };
    const std::string one = ", but it cannot be negative!";
    const std::string none = ", but none can be negative!";
    const std::string count = ", but it must be a whole number from 0 to 2147483647!";
    const std::string downwards = " has its last value below its first: it would hold no value (a range is "
                                  "written first:step:last, from its smallest value up to its largest)!";
    const Case cases[] = {
        {NonNegativeDuration, "-10m", "\"-10m\", which gives -600 seconds" + one},
        {NonNegativeDuration, "1h-2h", "\"1h-2h\", which gives -3600 seconds" + one},
        {NonNegativeDurations, "-30m", "\"-30m\", which gives -1800 seconds" + one},
        {NonNegativeDurations, "1m -1s 2m", "\"1m -1s 2m\": its item \"-1s\" gives -1 seconds" + none},
        {NonNegativeDurations, "-10m:10m:30m",
         "\"-10m:10m:30m\": the range's first value \"-10m\" gives -600 seconds" + none},
        {NonNegativeNumbers, "0.5 -0.01", "\"0.5 -0.01\": its item \"-0.01\" gives -0.01" + none},
        {NonNegativeNumbers, "-1:0.5:1", "\"-1:0.5:1\": the range's first value \"-1\" gives -1" + none},
        {Count, "-1", "\"-1\", which gives -1" + count},
        {Count, "2.9", "\"2.9\", which gives 2.9" + count},
        {Count, "1e10", "\"1e10\", which gives 1e+10" + count},
        {NonNegativeNumbers, "1 -1:0.5:1", "\"1 -1:0.5:1\": the first value \"-1\" of its range \"-1:0.5:1\" gives -1" + none},
        {NonNegativeDurations, "30m:10m:10m", "the range \"30m:10m:10m\", which" + downwards},
        {NonNegativeNumbers, "1:0.5:0", "the range \"1:0.5:0\", which" + downwards},
        {NonNegativeDurations, "1h 30m:10m:10m", "\"1h 30m:10m:10m\": its range \"30m:10m:10m\"" + downwards},
    };
    for (const Case& c : cases)
        ExpectError(ReadInChild(c.reader, c.text, setting), "The setting " + setting + " is " + c.problem,
                    Shown::AloneOnBoth);
    EXPECT_EQ(ReadDuration("-0.5", setting, Negative::Refused), 0);
    EXPECT_EQ(ReadDuration("-5m", setting, Negative::Allowed), -300);
    EXPECT_EQ(AsVector(ReadDurations("0 -0 1m", setting, Negative::Refused)), (std::vector<long>{0, 0, 60}));
    EXPECT_EQ(AsVector(ReadDoubleVector("0:0.5:1", setting, Negative::Refused)), (std::vector<double>{0, 0.5, 1}));
    EXPECT_EQ(AsVector(ReadDoubleVector("-1 -2", setting)), (std::vector<double>{-1, -2}));
    EXPECT_EQ(ReadCount("1+1", setting), 2);
    EXPECT_EQ(ReadCount("", setting), 0);
    // Without a setting, as the lenient reading always did.
    EXPECT_EQ(ReadCount("2.9", ""), 2);
    EXPECT_TRUE(ReadTimeVector("30m:10m:10m").empty());
}

std::string RangeMessage(const std::string& text) {
    return "The range \"" + text +
           "\" never reaches its end: its step must be positive and large enough to change each value!";
}

TEST(ReadVectors, ARangeThatCannotReachItsEndEndsTheRun) {
    const std::string doubles[] = {"0:0:1", "0:-1:1", "1:0:1", "1e20:1e3:1e20+1e8"};
    for (const auto& text : doubles) {
        auto r = RunInChild([&] { ReadDoubleVector(text); });
        ExpectError(r, RangeMessage(text), Shown::AloneOnBoth);
    }
    const std::string durations[] = {"0:0:1h", "1h:-1m:2h", "5:0.5:10"};
    for (const auto& text : durations) {
        auto r = RunInChild([&] { ReadTimeVector(text); });
        ExpectError(r, RangeMessage(text), Shown::AloneOnBoth);
    }
    // Read for a setting, the message names it; within a list, the range as well.
    const std::string setting = "\"S\" in p/project.xml";
    const std::string never = " never reaches its end: its step must be positive and large enough to change each value!";
    ExpectError(RunInChild([&] { ReadDoubleVector("0:0:1", setting); }),
                "The setting " + setting + " is the range \"0:0:1\", which" + never, Shown::AloneOnBoth);
    ExpectError(RunInChild([&] { ReadTimeVector("1h 0:0:1h", setting); }),
                "The setting " + setting + " is \"1h 0:0:1h\": its range \"0:0:1h\"" + never, Shown::AloneOnBoth);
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
    // Several ranges in one list are held to the bound of one.
    ExpectError(RunInChild([] { ReadTimeVector("0:1:999999 1:1:2", "\"SOPs\" in p/project.xml"); }),
                "The setting \"SOPs\" in p/project.xml is \"0:1:999999 1:1:2\", which would hold more than 1000000 "
                "values: a list may hold at most 1000000!",
                Shown::AloneOnBoth);
    // A million is still fine.
    EXPECT_EQ(ReadDoubleVector("0:0.5:499999.5").size(), 1000000u);
    EXPECT_EQ(ReadTimeVector("0:1:999999").size(), 1000000u);
}

// Fields out of range, which the C library would roll over, end the run: see the table
// of period times.
TEST(StringToTime, ReadsLocalTime) {
    SetZone("UTC");
    const std::pair<std::string, time_t> utc[] = {
        {"01/01/1970/00:00:00", 0},
        {"01/01/1970/01:00:00", 3600},
        {"13/02/2009/23:31:30", 1234567890},
        {"31/12/1969/23:59:59", -1},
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
    // Every year of four digits, leap days and the first and last second included.
    SetZone("UTC");
    const time_t first = -62167219200;  // 01/01/0000/00:00:00
    const time_t last = 253402300799;   // 31/12/9999/23:59:59
    for (time_t t : {first, last, time_t(951782400) /* 29/02/2000 */, time_t(-2203891200) /* 01/03/1900 */})
        ASSERT_EQ(StringToTime(TimeToString(t)), t) << TimeToString(t);
    for (time_t t = first; t <= last; t += 86400 * 97 + 3607)
        ASSERT_EQ(StringToTime(TimeToString(t)), t) << TimeToString(t);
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
        ExpectError(r, "The time \"" + text + "\" should be formatted like \"DD/MM/YYYY/hh:mm:ss\"!",
                    Shown::AloneOnBoth);
    }
    auto r = RunInChild([] { StringToTime("1/1/2010 00:00:00", "p/patients.xml, line 3, <Start>"); });
    ExpectError(r,
                "p/patients.xml, line 3, <Start>: the time \"1/1/2010 00:00:00\" should be formatted like "
                "\"DD/MM/YYYY/hh:mm:ss\"!",
                Shown::AloneOnBoth);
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
