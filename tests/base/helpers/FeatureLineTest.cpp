/*
 * Checks the featureline readers against reference readings, line by line and bit for bit.
 * ReadFeatureLine is held to StreamReading, the stream-extraction reading from the test support,
 * over lines with signs, blanks, special values, exponents and huge or tiny numbers; GluedNumber
 * is held to the text a number runs on into. ReadPlainLine, which needs a line ending in '\n',
 * must agree with ReadFeatureLine on every line it accepts. ReadShortDecimal is held to
 * std::from_chars on random decimals, and AreEightDigits and EightDigitsValue to single bad
 * characters and to std::stoull.
 */
#include <gtest/gtest.h>

#include <charconv>
#include <cstdint>
#include <cstring>
#include <random>
#include <span>
#include <string>

#include "base/helpers/FeatureLine.h"
#include "support/StreamFeatureLine.h"

namespace {

using featureline::LineStatus;

// Every line is read with before 0, 1 and 2, so lines with too few columns and columns read past
// their end are covered as well.
TEST(FeatureLine, ReadsExactlyWhatTheStreamExtractionReads) {
    const char* lines[] = {
        "1000 1.5", "  1000\t1.5", "+1000 +1.5", "1000 -1.5", "\t1000 2 garbage", "1000\t\v\f2", "1000 1.5\r",
        "1000 nan", "1000 NaN", "1000 inf", "1000 -INF", "1000 infinity", "1000 +nan",
        "1000 1e", "1000 1e+", "1000 1E-", "1000 1ex", "1000 1E5", "1000 1e+5", "1000 1e5e3", "1000 1.e3",
        "1000 .5", "1000 5.", "1000 .", "1000 -.5", "1000 -", "1000 -e5", "1000 .e5", "1000 e5",
        "1000 1.5.3", "1000.5 7", "1000 +-1", "1000 ++1", "1000 + 1", "1000 0x1p3", "1000 1,5", "1000 00012",
        "1000 1e400", "1000 -1e400", "1000 1e-400", "1000 1e-310", "1000 2.4703282292062327e-324",
        "1000 179769313486231580793728971405303415079934132710037826936173778980444968292764750946649017977587207096"
        "330286416692887910946555547851940402630657488671505820681908902000708383676273854845817711531764475730270"
        "069855571366959622842914819860834936475292719074168444365510704342711559699508093042880177904174497791.0",
        "abc 1", "   ", "\r", "", "-5 3", "+-5 3", "- 5 3", "9223372036854775807 1", "9223372036854775808 1",
        "-9223372036854775809 1", "1000", "1000 ", "1000 x 3", "1000 2 3", "1000 2 x", "1000 0012 -0",
        // Around the lengths and sizes up to which numbers are read directly.
        "999999999999999999 1", "0999999999999999999 1", "000000000000000001 1", "0000000000000000001 1",
        "1000 9007199254740992", "1000 9007199254740993", "1000 -9007199254740993", "1000 900719925474099.3",
        "1000 9999999999999999999", "1000 18446744073709551616", "1000 0.000000000000000000001",
        "1000 0.0000000000000000000001", "1000 1.0000000000000000000000001", "1000 0.1", "1000 -0.0",
        "1000 123.456e", "1000 12.5E3", "1000 7.25x", "1000 -.25", "1000 4.", "1000 0.30000000000000004",
    };
    for (const char* line : lines) {
        for (int before = 0; before <= 2; ++before) {
            // Both readings start from the same sentinel values, so a field that neither reading
            // writes still compares equal.
            time_t expectedTime = -7, time = -7;
            double expectedValue = -7.0, value = -7.0;
            const LineStatus expected = StreamReading(line, before, expectedTime, expectedValue);
            const LineStatus got = featureline::ReadFeatureLine(line, before, time, value);
            // The statuses are compared as ints so that a mismatch prints as a number.
            ASSERT_EQ(static_cast<int>(got), static_cast<int>(expected)) << '"' << line << "\" before=" << before;
            // With NoTime neither time nor value needs to have been written, so nothing more is
            // compared.
            if (expected == LineStatus::NoTime) continue;
            EXPECT_EQ(time, expectedTime) << line;
            if (expected == LineStatus::Ok) {
                // memcmp compares the bits, so -0 and 0 differ and two NaNs are equal only when
                // their bits match, which EXPECT_EQ on doubles would not check.
                EXPECT_EQ(std::memcmp(&value, &expectedValue, sizeof value), 0)
                    << '"' << line << "\" before=" << before << ": " << value << " vs " << expectedValue;
            }
        }
    }
}

// A number ends at white space or the line end; what follows a value after a blank
// or a tab is not looked at.
TEST(FeatureLine, ANumberRunningOnIntoTextIsToldWithTheTextAsWritten) {
    struct Case {
        const char* line;
        int before;
        LineStatus status;
        // Empty whenever nothing is glued, as in the Ok and BadColumns cases.
        const char* shown;  // GluedNumber
    };
    // With before 1 the column after the time is passed over and the next one is read, yet "1,5"
    // in that passed-over column still gives Glued.
    const Case cases[] = {
        {"1262304000 0,9508", 0, LineStatus::Glued, "0,9508"},
        {"1262304000\t1.5abc\tmore", 0, LineStatus::Glued, "1.5abc"},
        {"1262304000.5 7", 0, LineStatus::Glued, "1262304000.5"},
        {"1262304000 1,5 7", 1, LineStatus::Glued, "1,5"},
        {"1262304000 2 7;", 1, LineStatus::Glued, "7;"},
        {"1262304000 7 1,5 text", 0, LineStatus::Ok, ""},
        {"1262304000 7\r", 0, LineStatus::Ok, ""},
        {"1262304000 abc", 0, LineStatus::BadColumns, ""},
    };
    for (const Case& c : cases) {
        time_t time;
        double value;
        EXPECT_EQ(static_cast<int>(featureline::ReadFeatureLine(c.line, c.before, time, value)),
                  static_cast<int>(c.status))
            << c.line;
        EXPECT_EQ(featureline::GluedNumber(c.line, c.before), c.shown) << c.line;
    }
}

// The one-pass reading of the common line must agree with the general reading of
// the same line wherever it takes the line, and take the lines that make up nearly
// every file.
TEST(FeatureLine, PlainLinesReadInOnePassAsTheGeneralReadingReadsThem) {
    struct Case {
        const char* text;
        bool plain;
    };
    const Case cases[] = {
        {"1262304000\t38.5157\n", true}, {"1262304000 38.5157\n", true}, {"1262304000 \t 38\n", true},
        {"1262304000\t-0.5\n", true}, {"1262304000\t-0\n", true}, {"0\t0\n", true},
        {"999999999999999999\t1\n", true}, {"1000\t9007199254740992\n", true},
        {"1000\t0.1234567890123456\n", true}, {"1000\t0000000000000000.5\n", true},
        {"1000\t0.1234567890123456789\n", false}, {"1000\t1e-22\n", false},
        {"1000\t0.0000000000000000000001\n", false}, {"1000\t12345678901234567890\n", false},
        {"1000\t9007199254740993\n", false}, {"1000000000000000000\t1\n", false},
        {"1262304000\t38.5157", false}, {"1262304000\t38.5157\r\n", false}, {"1262304000\t38.5157 \n", false},
        {"1262304000\t38.5157\t2\n", false}, {" 1262304000\t38.5\n", false}, {"+1262304000\t38.5\n", false},
        {"-5\t38.5\n", false}, {"1262304000\t+38.5\n", false}, {"1262304000\t\n", false}, {"1262304000\n", false},
        {"1262304000\t.5\n", false}, {"1262304000\t5.\n", false}, {"1262304000\t5e3\n", false},
        {"1262304000\t5.5E\n", false}, {"1262304000\t--5\n", false}, {"1262304000\tnan\n", false},
        {"1262304000\t1.5.3\n", false}, {"1262304000\v38.5\n", false}, {"\n", false}, {"", false},
    };
    for (const Case& c : cases) {
        const std::string text = c.text;
        time_t time = -7;
        double value = -7.0;
        // Takes the text as a begin and an end pointer and returns the line feed it stopped at, or
        // nullptr when the line is not plain; a missing '\n', "\r\n" and a trailing blank all give
        // nullptr.
        const char* lineFeed = featureline::ReadPlainLine(text.data(), text.data() + text.size(), time, value);
        EXPECT_EQ(lineFeed != nullptr, c.plain) << text;
        if (lineFeed == nullptr) continue;
        // The returned pointer must be the first '\n' itself, not one past it.
        ASSERT_EQ(lineFeed, text.data() + text.find('\n')) << text;
        time_t generalTime = -8;
        double generalValue = -8.0;
        // The view stops before the '\n', so the general reading gets the line without its line
        // feed.
        const std::string_view line(text.data(), static_cast<std::size_t>(lineFeed - text.data()));
        ASSERT_EQ(static_cast<int>(featureline::ReadFeatureLine(line, 0, generalTime, generalValue)),
                  static_cast<int>(LineStatus::Ok))
            << text;
        EXPECT_EQ(time, generalTime) << text;
        // Here too the bits are compared: "-0" must give the same -0.0 in both readings.
        EXPECT_EQ(std::memcmp(&value, &generalValue, sizeof value), 0) << text << ": " << value << " vs " << generalValue;
    }
}

// Decimals of every length and point position that the direct reading takes: the
// division must round as std::from_chars does, bit for bit.
TEST(FeatureLine, ShortDecimalsRoundAsFromChars) {
    std::mt19937_64 random(20261216);
    for (int i = 0; i < 200000; ++i) {
        // From 1 to 19 digits.
        const int length = 1 + static_cast<int>(random() % 19);
        // A point at 0 is skipped by the k > 0 test and one at length is never reached by the
        // loop, so both ends give a whole number; length 3 with point 1 gives "d.dd".
        const int point = static_cast<int>(random() % (length + 1));  // the digit it stands before; none at either end
        std::string text;
        for (int k = 0; k < length; ++k) {
            if (k == point && k > 0) text += '.';
            text += static_cast<char>('0' + random() % 10);
        }
        double expected = 0.0;
        // The result of from_chars is taken as it is; the random digits always form a number in
        // range.
        std::from_chars(text.data(), text.data() + text.size(), expected);
        double got = -1.0;
        const char* end = featureline::ReadShortDecimal(text.data(), text.data() + text.size(), false, got);
        if (end == nullptr) continue;  // above 2^53: left to the general reading
        // An accepted decimal must be read to its very end.
        ASSERT_EQ(end, text.data() + text.size()) << text;
        ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
}

// Eight characters taken at once: every position with the characters next to the
// digits, and random digits for the value.
TEST(FeatureLine, EightDigitsAtOnce) {
    // '/' and ':' are the ASCII neighbours of '0' and '9'; the others are separators, the NUL, DEL
    // and bytes with the high bit set.
    const char notDigits[] = {'/', ':', ' ', '\t', '\n', '.', '-', '\0', '\x7f', '\x80', '\xb9', '\xc6', '\xff'};
    for (int at = 0; at < 8; ++at)
        for (char c : notDigits) {
            char text[8];
            std::memcpy(text, "12345678", 8);
            // Exactly one character is bad each time, so a failure names its position.
            text[at] = c;
            std::uint64_t eight;
            // memcpy puts the eight characters into the word in memory order without breaking
            // aliasing rules.
            std::memcpy(&eight, text, 8);
            EXPECT_FALSE(featureline::AreEightDigits(eight)) << "position " << at << ", character " << int(c);
        }
    std::mt19937_64 random(8);
    for (int i = 0; i < 10000; ++i) {
        // The ninth byte stays 0, so text is terminated for std::stoull and for the failure
        // message.
        char text[9] = {};
        for (char& c : std::span(text, 8)) c = static_cast<char>('0' + random() % 10);
        std::uint64_t eight;
        std::memcpy(&eight, text, 8);
        ASSERT_TRUE(featureline::AreEightDigits(eight)) << text;
        ASSERT_EQ(featureline::EightDigitsValue(eight), std::stoull(text)) << text;
    }
}

}  // namespace
