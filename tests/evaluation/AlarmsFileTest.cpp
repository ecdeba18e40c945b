/*
 * Tests the alarms reader in two layers. ParseAlarmLine splits one line into an abbreviation, a
 * threshold and alarm times, and records the token and kind of fault that ended the times.
 * ReadAlarmsFile matches the file's lines in order against a data source's features and
 * thresholds, filling one list of times per feature and threshold. A line that does not fit ends
 * the run, which is watched in a child process, with a message naming the file, the line, what was
 * expected and what was found.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "evaluation/AlarmsFile.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/ScratchDir.h"

namespace {

// Copies an alarm list into a vector for comparison.
std::vector<long> Alarms(const AlarmList& list) { return std::vector<long>(list.begin(), list.end()); }

TEST(AlarmLine, SplitsAtBlanksAndTabsAndTakesTimeStampsUpToTheFirstOtherToken) {
    struct Case {
        const char* line;
        const char* abbreviation;
        bool hasThreshold;
        double threshold;
        std::vector<long> alarms;
        // refused and fault keep these defaults for lines where every token after the threshold is
        // a time.
        const char* refused = "";  // the token that ends the alarms
        WholeNumber fault = WholeNumber::Read;
    };
    const WholeNumber notANumber = WholeNumber::NotANumber, beyond = WholeNumber::OutOfRange;
    // In the third case the times stop at "abc", so the later 300 is not taken.
    const Case cases[] = {
        {"f1\t2.5\t1000\t2000\t", "f1", true, 2.5, {1000, 2000}},
        {"  f1 \t 1  -30\t+40  ", "f1", true, 1, {-30, 40}},
        {"f1\t1\t100\tabc\t300", "f1", true, 1, {100}, "abc", notANumber},
        // A token that is not a whole number ends the alarms, its leading digits too.
        {"f1\t1\t100.5\t200", "f1", true, 1, {}, "100.5", notANumber},
        {"f1\t1\t115O0\t200", "f1", true, 1, {}, "115O0", notANumber},
        {"f1\t1\t5\t-\t6", "f1", true, 1, {5}, "-", notANumber},
        {"f1\t1\t5\t1e3", "f1", true, 1, {5}, "1e3", notANumber},
        // The threshold is read as a stream reads a number from the token.
        {"f1\t7x\t5", "f1", true, 7, {5}},
        {"f1\t-.5e1\t5", "f1", true, -5, {5}},
        {"f1\tabc\t5", "f1", false, 0, {5}},
        {"f1\t1e\t5", "f1", false, 0, {5}},
        {"f1\tnan", "f1", false, 0, {}},
        {"f1\t1", "f1", true, 1, {}},
        {"f1", "f1", false, 0, {}},
        {"", "", false, 0, {}},
        // Alarm times lie within the times a feature file can hold, 2^40 seconds either way.
        {"f1 1 1099511627776 -1099511627777 7", "f1", true, 1, {1099511627776, -1099511627777, 7}},
        {"f1 1 7 1099511627777", "f1", true, 1, {7}, "1099511627777", beyond},
        {"f1 1 7 1262440800000", "f1", true, 1, {7}, "1262440800000", beyond},  // milliseconds
        {"f1 1 -99999999999999999999 7", "f1", true, 1, {}, "-99999999999999999999", beyond},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        AlarmLine fields;
        AlarmList alarms;
        // A threshold token that is not a number leaves hasThreshold false and threshold 0, while
        // the times after it are still read.
        ParseAlarmLine(c.line, fields, alarms);
        EXPECT_EQ(fields.abbreviation, c.abbreviation);
        EXPECT_EQ(fields.hasThreshold, c.hasThreshold);
        // Compared exactly; the expected thresholds, such as 2.5 and -5, parse exactly.
        EXPECT_EQ(fields.threshold, c.threshold);
        EXPECT_EQ(Alarms(alarms), c.alarms);
        EXPECT_EQ(fields.refused, c.refused);
        EXPECT_EQ(fields.fault, c.fault);
    }
}

// A data source with features f1 and f2 and thresholds 1 and 2. The file must give one line per
// feature and threshold, features outer: f1 at 1, f1 at 2, f2 at 1, f2 at 2.
class AlarmsFile : public ::testing::Test {
protected:
    AlarmsFile() {
        Feature f1, f2;
        f1.m_sAbbreviation = "f1";
        f2.m_sAbbreviation = "f2";
        source.featureSet = {f1, f2};
        source.thresholds = {1, 2};
    }

    // Writes the text to the scratch file, then reads it in a child, so a line that ends the run
    // shows up as exit status and messages.
    ChildResult ReadInChild(const std::string& text) {
        ScratchDir::Write(path, text);
        return RunInChild([&] {
            vec<BreakThroughs> alarms;
            ReadAlarmsFile(path, source, alarms);
        });
    }

    ScratchDir dir;
    std::string path = dir.File("alarms/pat1.alarms");
    DataSource source;
};

TEST_F(AlarmsFile, GivesTheLinesToTheFeaturesAndThresholdsInOrderAndIgnoresTheRest) {
    // A byte order mark before the first line does not belong to its abbreviation.
    ScratchDir::Write(path,
                      "\xEF\xBB\xBF" "f1\t1\t100\t200\t\n"
                      "f1 2\n"
                      "f2\t1.000005\t300\r\n"
                      "f2\t2\t400\t500\t600\n"
                      "a fifth line is not read\n");
    // Read in-process, since this file fits.
    vec<BreakThroughs> alarms;
    ReadAlarmsFile(path, source, alarms);
    ASSERT_EQ(alarms.size(), 2u);
    // times is indexed by threshold inside each feature.
    ASSERT_EQ(alarms[0].times.size(), 2u);
    ASSERT_EQ(alarms[1].times.size(), 2u);
    EXPECT_EQ(Alarms(alarms[0].times[0]), (std::vector<long>{100, 200}));
    // "f1 2" gives a threshold but no times, so its list is empty.
    EXPECT_EQ(Alarms(alarms[0].times[1]), std::vector<long>{});
    // 1.000005 is taken as threshold 1, and the carriage return before the newline does not end up
    // in the time 300.
    EXPECT_EQ(Alarms(alarms[1].times[0]), std::vector<long>{300});
    // Four lines cover two features at two thresholds each, so the fifth line is never read.
    EXPECT_EQ(Alarms(alarms[1].times[1]), (std::vector<long>{400, 500, 600}));
}

TEST_F(AlarmsFile, ALineThatDoesNotFitEndsTheRunThresholdFirstNamingLineExpectedAndFound) {
    struct Case {
        std::string text;
        std::string message;  // empty: the file fits
    };
    const std::string rest = "f1\t2\nf2\t1\nf2\t2\n";
    const std::string line1 = "(file " + path + ", line 1: ";
    const std::string thresholds = "Thresholds do not fit! " + line1 + "threshold 1 expected, ";
    const std::string features = "Features do not fit! " + line1 + "feature f1 expected, ";
    // 1.00002 and 0.99998 are 2e-5 off and refused, while 0.999995 is 5e-6 off and passes. The
    // threshold is tested before the feature: "f2\t1.5" draws a threshold error, while "f2\t1" and
    // "f2\t1\tabc" draw feature errors. Alarm times are tested last. An empty file, or one holding
    // only a byte order mark, reads as an empty first line.
    const Case cases[] = {
        {"f1\t1.00002\n" + rest, thresholds + "\"1.00002\" found)"},
        {"f1\t0.99998\n" + rest, thresholds + "\"0.99998\" found)"},
        {"f1\t0.999995\n" + rest, ""},
        {"f1\n" + rest, thresholds + "none found)"},
        {"f1\tabc\t100\n" + rest, thresholds + "\"abc\" found)"},
        {"f2\t1\n" + rest, features + "\"f2\" found)"},
        {"F1\t1\n" + rest, features + "\"F1\" found)"},
        {"f2\t1.5\n" + rest, thresholds + "\"1.5\" found)"},
        // The line fits, but one of its alarm times is mistyped; the threshold and the
        // feature are tested first.
        {"f1\t1\t100\t115O0\t200\n" + rest,
         "An alarm time does not fit! " + line1 + "\"115O0\" is not a whole number of seconds: a time stamp is "
         "written as digits with an optional sign and nothing else)"},
        {"f1\t1\t11500.0\n" + rest,
         "An alarm time does not fit! " + line1 + "\"11500.0\" is not a whole number of seconds: a time stamp is "
         "written as digits with an optional sign and nothing else)"},
        {"f1\t1\t1262440800000\n" + rest,
         "An alarm time does not fit! " + line1 + "\"1262440800000\" lies beyond the time stamps that can be read, "
         "whole seconds from -1099511627777 to 1099511627776)"},
        {"f2\t1\tabc\n" + rest, features + "\"f2\" found)"},
        {"f1\t1\t100 \t \nf1\t2\t\t\nf2\t1 \nf2\t2\t7\t\n", ""},  // blanks and tabs behind the last token
        {"f1\t1\nf1\t2\nf1\t1\nf2\t2\n",
         "Features do not fit! (file " + path + ", line 3: feature f2 expected, \"f1\" found)"},
        // Lines the file lacks read empty.
        {"f1\t1\nf1\t2\nf2\t1\n",
         "Thresholds do not fit! (file " + path + ", line 4: threshold 2 expected, none found)"},
        {"", thresholds + "none found)"},
        {"\xEF\xBB\xBF", thresholds + "none found)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const ChildResult r = ReadInChild(c.text);
        // An empty message means the child must exit with status 0; its output is shown if it does
        // not.
        if (c.message.empty())
            EXPECT_EQ(r.status, 0) << r.out << r.err;
        else
            ExpectError(r, c.message);
    }
}

TEST_F(AlarmsFile, ADifferenceOfExactly1e5PassesTheThresholdTest) {
    // 0.00001 - 0 is 1e-5 exactly, so the edge itself is tested here.
    source.featureSet.resize(1);
    // A single feature at threshold 0, so the found value itself is the difference.
    source.thresholds = {0};
    for (const char* threshold : {"0.00001", "-0.00001", "1e-5"}) {
        SCOPED_TRACE(threshold);
        EXPECT_EQ(ReadInChild(std::string("f1\t") + threshold + "\t5\n").status, 0);
    }
    // A difference just over 1e-5 is refused.
    ExpectError(ReadInChild("f1\t0.0000100001\t5\n"),
                "Thresholds do not fit! (file " + path + ", line 1: threshold 0 expected, \"0.0000100001\" found)");
}

TEST_F(AlarmsFile, AFileThatCannotBeReadEndsTheRunNamingIt) {
    // The first path names a file that does not exist, and the second names a directory; neither
    // opens as an alarms file.
    for (const std::string& missing : {dir.File("alarms/pat2.alarms"), dir.File("alarms")}) {
        SCOPED_TRACE(missing);
        // Makes the alarms directory exist, so the second path really is a directory.
        std::filesystem::create_directories(dir.File("alarms"));
        const ChildResult r = RunInChild([&] {
            vec<BreakThroughs> alarms;
            ReadAlarmsFile(missing, source, alarms);
        });
        ExpectError(r, "Could not open the alarms file " + missing, Shown::OnBoth);
        const std::vector<std::string> messages = LogMessages(r.out);
        // Exactly two log lines on standard output, the first announcing the file before the open
        // fails.
        ASSERT_EQ(messages.size(), 2u) << r.out;
        EXPECT_EQ(messages[0], "Reading alarms from " + missing);
    }
}

}  // namespace
