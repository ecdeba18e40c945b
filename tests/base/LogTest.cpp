/*
 * Tests the Log output. TimeToString must render a time in the current zone as
 * day/month/year/time. log, warning, error and directLog each have their own line form and stream.
 * Line breaks inside a message are flattened. Each SIGTERM, once term is installed, becomes a
 * cancellation warning. The tests that write output or exit run in a child process, so that
 * standard output, standard error and the status can be matched against patterns built from kTime.
 */
#include <gtest/gtest.h>

#include <csignal>
#include <regex>

#include "run/AnalysisFramework.h"
#include "base/Log.h"
#include "support/ChildProcess.h"
#include "support/TimeZone.h"

namespace {

// Matches the time stamp at the start of each line; it is used as a regular expression.
const std::string kTime = R"(\d\d/\d\d/\d\d\d\d/\d\d:\d\d:\d\d)";

TEST(TimeToString, WritesDayMonthYearAndTimeWithPadding) {
    // Fixing the zone makes local-time conversion the same on every machine. The test ends in UTC
    // again, so later tests see the same zone.
    SetZone("UTC");
    struct Case {
        time_t t;
        const char* text;
    };
    const Case cases[] = {
        {0, "01/01/1970/00:00:00"},
        {1236262925, "05/03/2009/14:22:05"},
        {-62135596800 + 86400L * 31, "01/02/0001/00:00:00"},  // year padded to four digits
    };
    for (const auto& c : cases) EXPECT_EQ(TimeToString(c.t), c.text) << c.t;
    SetZone("Europe/Berlin");
    EXPECT_EQ(TimeToString(1236262925), "05/03/2009/15:22:05");
    EXPECT_EQ(TimeToString(1246800000), "05/07/2009/15:20:00");  // summer time
    SetZone("UTC");
}

TEST(Log, LineFormatsOfLogWarningAndDirectLog) {
    auto r = RunInChild([] {
        Log l("Init.");
        // An empty message still writes the stamp and the prefix with its trailing blank.
        l.log("");
        // false leaves the line open, so directLog adds "rest" to the same line without a new
        // stamp.
        l.log("first part ", false);
        l.directLog("rest\n");
        l.SetPrefix("pat12");
        // A warning goes to both streams and uses the prefix set just before it.
        l.warning("careful");
    });
    ASSERT_EQ(r.status, 0);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kTime + " Init. \n" + kTime + " Init. first part rest\n" + kTime +
                                                   " pat12 WARNING: careful\n")))
        << r.out;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(kTime + " pat12 WARNING: careful\n"))) << r.err;
}

TEST(Log, ErrorWritesBothStreamsAndEndsWithStatusOne) {
    auto r = RunInChild([] {
        Log l("pat3");
        l.error("broken");
        // error ends the process with status 1 first, so this line never appears.
        std::cout << "not reached" << std::endl;
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_match(r.out, std::regex(kTime + " pat3 ERROR: broken\n"))) << r.out;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(kTime + " pat3 ERROR: broken\n"))) << r.err;
}

// A message that carries text of several lines (a parser's, a file's) stays one line,
// so that an error is the last line of its run.
TEST(Log, LineBreaksInAMessageBecomeOneBlankEach) {
    auto r = RunInChild([] {
        Log l("pat3");
        l.log("a\nb");
        l.warning("Input is not proper UTF-8, indicate encoding !\nBytes: 0xE9 0x20\n");
        // A run of line breaks, together with any blank before it, turns into one blank, and
        // trailing breaks disappear: this message becomes "one two three".
        l.error("one\r\n\ntwo \nthree\n\n");
    });
    EXPECT_EQ(r.status, 1);
    EXPECT_TRUE(std::regex_match(
        r.out, std::regex(kTime + " pat3 a b\n" + kTime +
                          " pat3 WARNING: Input is not proper UTF-8, indicate encoding ! Bytes: 0xE9 0x20\n" + kTime +
                          " pat3 ERROR: one two three\n")))
        << r.out;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(kTime +
                                                   " pat3 WARNING: Input is not proper UTF-8, indicate encoding ! "
                                                   "Bytes: 0xE9 0x20\n" +
                                                   kTime + " pat3 ERROR: one two three\n")))
        << r.err;
}

}  // namespace

namespace {

TEST(Log, EverySigtermBecomesOneWarningBeforeTheNextLineAndTheRunGoesOn) {
    auto r = RunInChild([] {
        // analyzeLog is a shared log with the prefix "Init.", and term is installed as the handler
        // for SIGTERM.
        std::signal(SIGTERM, term);
        std::raise(SIGTERM);
        // Two signals before the next line give two warnings ahead of it, on both streams.
        std::raise(SIGTERM);
        analyzeLog.log("still running");
        std::raise(SIGTERM);
        // No line follows the third signal, so its warning appears only through this explicit
        // call.
        analyzeLog.ReportCancellations();
    });
    EXPECT_EQ(r.status, 0);
    const std::string warn = kTime + " Init. WARNING: Analysis was cancelled!\n";
    EXPECT_TRUE(std::regex_match(r.out, std::regex(warn + warn + kTime + " Init. still running\n" + warn))) << r.out;
    EXPECT_TRUE(std::regex_match(r.err, std::regex(warn + warn + warn))) << r.err;
}

}  // namespace
