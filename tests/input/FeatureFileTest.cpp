/*
 * Tests the reading of recordings made of feature files: for each group of paths, the first file's
 * opening lines give the start and sample distance, and its last complete sample gives the end.
 * Each case writes a small file into a scratch directory, builds FeatureFiles from path groups,
 * and checks the entries left in m_featureFiles and the warnings in the captured log. Unreadable
 * recordings and overlapping recordings are skipped with warnings. A bad sample distance or a
 * missing file ends the run, so those cases run in a child process.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <utility>
#include <vector>

#include "input/FeatureFile.h"
#include "support/ChildProcess.h"
#include "support/FeatureData.h"
#include "support/ScratchDir.h"

namespace {

class FeatureFilesTest : public ::testing::Test {
protected:
    // Names two features, so each recording group carries two paths; the third test changes
    // project.dataSources[0].featureSet[0] while this source exists.
    DataSourceInProject source{0.0, 100.0, {{".ft", "F"}, {".gt", "G"}}};
    ScratchDir dir;

    // Several cases write the same name again; the file is overwritten, and the full path is
    // returned because the warnings quote it.
    std::string Write(const std::string& name, const std::string& text) {
        ScratchDir::Write(dir.File(name), text);
        return dir.File(name);
    }
    // One recording per file, each file standing for both features.
    static vec<vec<std::string> > Groups(const std::vector<std::string>& firstFiles) {
        vec<vec<std::string> > groups;
        // The ".second" path is never created: only the first file of a group is read for times,
        // yet both paths are kept in filenames.
        for (const std::string& f : firstFiles) groups.push_back(vec<std::string>{f, f + ".second"});
        return groups;
    }
    // Whether the log holds the warning as a whole line.
    static bool Warned(const CapturedLog& log, const std::string& message) {
        // The leading space and trailing line feed make the match cover the whole message, so a
        // longer warning that only begins with the message does not count.
        return log.Err().find(" WARNING: " + message + "\n") != std::string::npos;
    }
};

TEST_F(FeatureFilesTest, StartSampleDistanceAndEndOfARecording) {
    const std::string longTail(150, 'x');  // text behind the value is ignored
    std::string big;
    // 200 lines stepping by 20 from 5000 end at 8980, so the 9000 line keeps the 20 s distance and
    // becomes the end.
    for (int k = 0; k < 200; ++k) big += std::to_string(5000 + 20 * k) + " 1.5\n";
    // 5000 '#' characters plus a trailing empty line make the last line with a time stamp longer
    // than any block searched back from the end.
    big += "9000 2 " + std::string(5000, '#') + "\n\n";  // a last line across the blocks searched from the end

    struct Case {
        const char* name;
        std::string text;
        time_t start, end, sampleDistance;
    };
    const std::vector<Case> cases = {
        {"plain", "1000 1\n1010 2\n1020 3\n", 1000, 1020, 10},
        {"no line feed at the end", "1000 1\n1010 2\n1020 3", 1000, 1020, 10},
        {"empty lines at the end", "1000 1\n1010 2\n1020 3\n\n\n", 1000, 1020, 10},
        {"carriage returns", "1000 1\r\n1010 2\r\n1020 3\r\n", 1000, 1020, 10},
        {"empty lines before the second stamp", "1000 1\n\n\n1010 2\n", 1000, 1010, 10},
        // Two short lines: the end is the second time stamp, not a number of the value column.
        {"two short lines", "1000 0.3\n1010 5000.7\n", 1000, 1010, 10},
        // A last line without a time stamp: the last line that has one counts.
        {"blank last line", "1000 1\n1010 2\n1020 3\n   \n", 1000, 1020, 10},
        {"lone carriage return last", "1000 1\n1010 2\n1020 3\n\r", 1000, 1020, 10},
        {"long last line", "1000 1\n1010 2\n1020 3 " + longTail + "\n", 1000, 1020, 10},
        {"first line longer than a million bytes", "1000 1 " + std::string(1000000, '#') + "\n1010 2\n", 1000, 1010,
         10},
        {"largest sample distance", "0 1\n14400 2\n28800 3\n", 0, 28800, 14400},
        {"smallest sample distance", "7 1\n8 2\n", 7, 8, 1},
        {"long file", big, 5000, 9000, 20},
        {"byte order mark", "\xEF\xBB\xBF" "1000 1\n1010 2\n1020 3\n", 1000, 1020, 10},
    };
    // Each case rewrites rec.ft and uses a fresh log, so no warning from one case shows up in the
    // next.
    for (const Case& c : cases) {
        const std::string path = Write("rec.ft", c.text);
        CapturedLog log;
        FeatureFiles files(Groups({path}), 0);
        ASSERT_EQ(files.m_featureFiles.size(), 1u) << c.name;
        const FeatureFile& ff = files.m_featureFiles[0];
        EXPECT_EQ(ff.period.startTime, c.start) << c.name;
        EXPECT_EQ(ff.period.endTime, c.end) << c.name;
        EXPECT_EQ(ff.sampleDistance, c.sampleDistance) << c.name;
        EXPECT_EQ(ff.filenames, (vec<std::string>{path, path + ".second"})) << c.name;
        // None of these layouts may cause a warning.
        EXPECT_EQ(log.Err(), "") << c.name;
    }
}

// The warning names the line and what stands where its time stamp belongs.
TEST_F(FeatureFilesTest, ARecordingWithoutTwoTimeStampsIsSkippedWithAWarning) {
    // 1099511627776 is 2^40, the upper bound checked in the later cases.
    const std::string why =
        " where a time stamp belongs (whole seconds from 0 to 1099511627776): the first two lines that are not empty "
        "give the recording's start and its sample distance.";
    const std::string none = " with a time stamp: the first two lines that are not empty give the recording's start "
                             "and its sample distance.";
    const std::pair<std::string, std::string> cases[] = {
        {"", " It holds no line" + none},
        {"1000 1\n", " It holds no second line" + none},
        {"1000 1\n\n\n", " It holds no second line" + none},
        {"time value\n1000 1\n1010 2\n", " Line 1 holds \"time\"" + why},
        {"\xEF\xBB\xBF\n \t\r\n# recorded by hand\n1000 1\n", " Line 3 holds \"#\"" + why},
        {"1000 1\n\nvalue 2\n", " Line 3 holds \"value\"" + why},
        {"-9223372036854775808 1\n-9223372036854775798 2\n", " Line 1 holds \"-9223372036854775808\"" + why},
        {"1000 1\n1099511627777 2\n", " Line 2 holds \"1099511627777\"" + why},
        {std::string(100, 'T') + " 1\n", " Line 1 holds \"" + std::string(80, 'T') + "...\"" + why},
    };
    for (const auto& [text, said] : cases) {
        const std::string bad = Write("bad.ft", text);
        // Written after the bad file, so it shows that one skipped recording does not stop the
        // reading of the next group.
        const std::string good = Write("good.ft", "5000 1\n5010 2\n");
        CapturedLog log;
        FeatureFiles files(Groups({bad, good}), 0);
        // The next recording is then the first one kept and needs no comparison.
        ASSERT_EQ(files.m_featureFiles.size(), 1u) << text;
        EXPECT_EQ(files.m_featureFiles[0].filenames[0], good);
        // Exactly two warnings: one says why the file could not be read, and one says the
        // recording is skipped.
        EXPECT_EQ(log.CountInErr(" WARNING: "), 2) << log.Err();
        EXPECT_TRUE(Warned(log, "It was not possible to read enough information of file " + bad + "!" + said))
            << log.Err();
        EXPECT_TRUE(Warned(log, "Skipping the recording of file " + bad + " because its sample distance is unknown!"))
            << log.Err();
    }
}

// Lines added at the end by hand decide nothing: the recording ends at the last line
// that holds a complete sample later than the first, and each file says what it passed over.
TEST_F(FeatureFilesTest, TheEndIsTheLastCompleteSampleAfterTheFirst) {
    // Three samples 60 s apart, so the expected end is always 10120, whatever tail follows.
    const std::string body = "10000 1\n10060 2\n10120 3\n";
    struct Case {
        std::string tail;
        int columnsBefore;
        std::string passedOver;  // what the warning says after "File <path> ends with "
    };
    // A tail line is passed over when its stamp is not later than 10000, when it has no value, or
    // when its stamp lies outside 0 to 2^40. With several such lines, their count and the last of
    // them are quoted.
    const Case cases[] = {
        {"9999 0\n", 0, "a line that is not a complete sample later than its first (10000), \"9999 0\""},
        {"10000 0\n", 0, "a line that is not a complete sample later than its first (10000), \"10000 0\""},
        {"10180\n", 0, "a line that is not a complete sample later than its first (10000), \"10180\""},
        {"10180 x\r\n", 0, "a line that is not a complete sample later than its first (10000), \"10180 x\""},
        {"10180 5\n", 1, "a line that is not a complete sample later than its first (10000), \"10180 5\""},
        {"10180\n\n9999 0\n  \n", 0,
         "2 lines that are not complete samples later than its first (10000), the last of them \"9999 0\""},
        // Time stamps no recording can have (beyond 0 ... 2^40 s).
        {"-9223372036854775808 4\n", 0,
         "a line that is not a complete sample later than its first (10000), \"-9223372036854775808 4\""},
        {"1099511627777 4", 0, "a line that is not a complete sample later than its first (10000), \"1099511627777 4\""},
        // Padding after a crash: one last line longer than the file is read back at a time.
        {std::string(300000, '\0'), 0,
         "a line that is not a complete sample later than its first (10000), \"" + std::string(80, '\0') + "...\""},
    };
    for (const Case& c : cases) {
        // With one column before the value, "10180 5" has no value column, so it is passed over
        // like "10180".
        project.dataSources[0].featureSet[0].m_iColumnsBefore = c.columnsBefore;
        // The body gets an extra column 9 so that its own lines stay complete samples when a
        // column comes before the value.
        const std::string text = c.columnsBefore == 0 ? body + c.tail : "10000 9 1\n10060 9 2\n10120 9 3\n" + c.tail;
        const std::string path = Write("rec.ft", text);
        CapturedLog log;
        FeatureFiles files(Groups({path}), 0);
        ASSERT_EQ(files.m_featureFiles.size(), 1u) << c.tail;
        EXPECT_EQ(files.m_featureFiles[0].period.startTime, 10000) << c.tail;
        EXPECT_EQ(files.m_featureFiles[0].period.endTime, 10120) << c.tail;
        // Exactly one warning per file, however many lines were passed over.
        EXPECT_EQ(log.CountInErr(" WARNING: "), 1) << log.Err();
        EXPECT_TRUE(Warned(log, "File " + path + " ends with " + c.passedOver +
                                    ": passed over, the recording ends at 10120!"))
            << log.Err();
    }

    // Nothing after the first line is a complete later sample: the recording is skipped.
    project.dataSources[0].featureSet[0].m_iColumnsBefore = 0;
    // The second line has no value, so no sample after the first remains. The warning then ends at
    // "passed over!" without an end time, and a second warning skips the recording.
    const std::string onlyFirst = Write("first.ft", "10000 1\n10060\n");
    const std::string good = Write("good.ft", "20000 1\n20060 2\n");
    CapturedLog log;
    FeatureFiles files(Groups({onlyFirst, good}), 0);
    ASSERT_EQ(files.m_featureFiles.size(), 1u);
    EXPECT_EQ(files.m_featureFiles[0].filenames[0], good);
    EXPECT_TRUE(Warned(log, "File " + onlyFirst +
                                " ends with a line that is not a complete sample later than its first (10000), "
                                "\"10060\": passed over!"))
        << log.Err();
    EXPECT_TRUE(Warned(log, "No line of file " + onlyFirst +
                                " after its first is a complete sample later than the first - skipping it!"))
        << log.Err();
}

// a spans 1000 to 1020. b starts exactly at a's end and is dropped. c starts at 1100; it lies
// inside b but after a, and since it is compared only with the last recording kept, it is kept. d
// starts at 1111, one second after c's end of 1110, and is kept. e starts at 900, before d, and is
// dropped.
TEST_F(FeatureFilesTest, OverlappingRecordingsAreDroppedAgainstTheLastOneKept) {
    const std::string a = Write("a.ft", "1000 1\n1010 1\n1020 1\n");
    const std::string touching = Write("b.ft", "1020 1\n1030 1\n1500 1\n");  // starts at a's end
    const std::string afterDropped = Write("c.ft", "1100 1\n1110 1\n");     // inside b, after a
    const std::string oneSecondLater = Write("d.ft", "1111 1\n1121 1\n");
    const std::string before = Write("e.ft", "900 1\n910 1\n");
    CapturedLog log;
    FeatureFiles files(Groups({a, touching, afterDropped, oneSecondLater, before}), 0);
    // Only the two dropped groups warn; the kept order follows the input order.
    ASSERT_EQ(files.m_featureFiles.size(), 3u);
    EXPECT_EQ(files.m_featureFiles[0].filenames[0], a);
    EXPECT_EQ(files.m_featureFiles[1].filenames[0], afterDropped);
    EXPECT_EQ(files.m_featureFiles[2].filenames[0], oneSecondLater);
    EXPECT_EQ(log.CountInErr(" WARNING: "), 2) << log.Err();
    EXPECT_TRUE(Warned(log, "The feature files do overlap - skipping " + touching + "!")) << log.Err();
    EXPECT_TRUE(Warned(log, "The feature files do overlap - skipping " + before + "!")) << log.Err();
}

TEST_F(FeatureFilesTest, OnlyOnePathPerFeatureIsKept) {
    const std::string a = Write("a.ft", "1000 1\n1010 1\n");
    CapturedLog log;
    // Three paths for a two-feature source: the third is dropped. "x.gt" does not exist but is
    // kept, since only the first path is opened.
    FeatureFiles files(vec<vec<std::string> >{vec<std::string>{a, "x.gt", "y.ht"}}, 0);
    ASSERT_EQ(files.m_featureFiles.size(), 1u);
    EXPECT_EQ(files.m_featureFiles[0].filenames, (vec<std::string>{a, "x.gt"}));
}

TEST_F(FeatureFilesTest, WrongSampleDistancesAndMissingFilesEndTheRun) {
    struct Case {
        const char* text;  // nullptr: the file does not exist
        const char* message;
    };
    // 14401 is one second over the largest distance accepted in the first test; equal stamps give
    // a distance of 0; decreasing stamps give a negative one.
    const Case cases[] = {
        {"0 1\n14401 2\n", "The time distance between the samples in file %s seems to be wrong - please have a look "
                           "at the file format!"},
        {"1000 1\n1000 2\n", "The time distance between the samples in file %s seems to be wrong - please have a "
                             "look at the file format!"},
        {"1010 1\n1000 2\n", "The time distance between the samples in file %s seems to be wrong - please have a "
                             "look at the file format!"},
        {nullptr, "Error opening file %s"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.File("rec.ft");
        // Removing the file first lets the nullptr case find no file left from the case before.
        std::remove(path.c_str());
        if (c.text != nullptr) Write("rec.ft", c.text);
        // These errors end the process, so the constructor runs in a child and only its output and
        // end are checked.
        const ChildResult r = RunInChild([&] { FeatureFiles files(Groups({path}), 0); });
        std::string message = c.message;
        // Puts the path where "%s" stands, giving the exact expected message.
        message.replace(message.find("%s"), 2, path);
        ExpectError(r, message);
    }
}

}  // namespace
