#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "base/helpers/FeatureLine.h"
#include "support/StreamFeatureLine.h"

namespace {

using featureline::LineStatus;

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
    };
    for (const char* line : lines) {
        for (int before = 0; before <= 2; ++before) {
            time_t expectedTime = -7, time = -7;
            double expectedValue = -7.0, value = -7.0;
            const LineStatus expected = StreamReading(line, before, expectedTime, expectedValue);
            const LineStatus got = featureline::ReadFeatureLine(line, before, time, value);
            ASSERT_EQ(static_cast<int>(got), static_cast<int>(expected)) << '"' << line << "\" before=" << before;
            if (expected == LineStatus::NoTime) continue;
            EXPECT_EQ(time, expectedTime) << line;
            if (expected == LineStatus::Ok) {
                EXPECT_EQ(std::memcmp(&value, &expectedValue, sizeof value), 0)
                    << '"' << line << "\" before=" << before << ": " << value << " vs " << expectedValue;
            }
        }
    }
}

}  // namespace
