/*
 * Tests reading sleep files and how VigilancePredictionOptimizer uses them. ReadSleepTimes must
 * parse one start-and-end line per period, echo each period to standard output, and end the run
 * with a message that names the file and the line of bad text. The optimizer counts a time as
 * asleep inside any period, both ends included, and warns when no period meets the patient's
 * periods to use. For each pair of thresholds it takes the first threshold's crossings while awake
 * and the second threshold's crossings while asleep. Cases that end the run or write to the log
 * run in a child process, so that the exit status and both streams can be checked.
 */
#include <gtest/gtest.h>

#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "analyzers/VigilancePredictionOptimizer.h"
#include "support/ConfigFiles.h"
#include "support/SingleSourceProject.h"
#include "support/LogMessages.h"
#include "support/Periods.h"
#include "support/ScratchDir.h"

namespace {

class Vigilance : public ::testing::Test {
protected:
    void SetUp() override {
        // One feature with thresholds 2.5 and 5 gives four ordered pairs.
        UseSingleSource({"f1"}, {2.5, 5});
        results.source = 0;
        results.dir = scratch.Dir();
        // Covers every time used here, so the sleep periods in most tests raise no warning.
        patient.periodsToUse = {{0, 10000}};
    }
    void TearDown() override { ResetProject(); }

    // What ReadSleepTimes returns and writes to standard output.
    std::pair<vec<TimePeriod>, std::string> Read(const std::string& text) {
        // Standard output is pointed at a string only while ReadSleepTimes runs and is restored
        // before returning. Where the read ends the run, this happens in a child process, where
        // the lost output does not matter.
        ScratchDir::Write(file, text);
        std::ostringstream out;
        std::streambuf* const old = std::cout.rdbuf(out.rdbuf());
        const vec<TimePeriod> periods = ReadSleepTimes(file);
        std::cout.rdbuf(old);
        return {periods, out.str()};
    }

    ScratchDir scratch;
    const std::string file = scratch.File("sleep/pat1.sleep");
    Patient patient;
    PredictionResults<Parameter> results;
};

TEST_F(Vigilance, ReadsOnePeriodPerLineAsWrittenAndEchoesEach) {
    struct Case {
        const char* what;
        const char* text;
        PeriodPairs periods;
    };
    const Case cases[] = {
        {"lines in any order, overlapping, one of a single second", "500 600\n100 550\n650 650\n",
         {{500, 600}, {100, 550}, {650, 650}}},
        {"a byte order mark at the start", "\xEF\xBB\xBF" "100 200\n", {{100, 200}}},
        {"a last line without a line end", "100 200\n300 400", {{100, 200}, {300, 400}}},
        {"an empty file", "", {}},
        {"empty lines and lines of blanks", "\n  \t\n100 200\n\n \n", {{100, 200}}},
        {"blanks and tabs around and between, signs, a carriage return", "  -200\t \t+100  \r\n", {{-200, 100}}},
        {"the range of time stamps", "-9223372036854775808 9223372036854775807\n",
         {{std::numeric_limits<time_t>::min(), std::numeric_limits<time_t>::max()}}},
    };
    for (const Case& c : cases) {
        const auto [periods, out] = Read(c.text);
        EXPECT_EQ(ToPairs(periods), c.periods) << c.what;
        // The echo is a header line followed by one "(start,end)" line per period in file order;
        // an empty file gives the header alone.
        std::string echo = "Sleeptimes in " + file + ": \n";
        for (const auto& [start, end] : c.periods) {
            echo += "(";  // apart: g++ 12 at -O3 warns falsely of a literal before a string temporary
            echo += std::to_string(start) + "," + std::to_string(end) + ")\n";
        }
        EXPECT_EQ(out, echo) << c.what;
    }
}

TEST_F(Vigilance, ALineThatIsNotTwoWholeNumbersInOrderEndsTheRunNamingFileLineAndText) {
    struct Case {
        const char* text;
        int line;
        std::string message;  // after the file and the line
    };
    const std::string notSeconds = " is not a whole number of seconds!";
    const std::string notAPeriod = " is not a start and an end time!";
    // A bad number is quoted by its first bad token and a wrong count by the whole line. So "12x
    // 5" names "12x", while "1 2 3" names the entire line.
    const Case cases[] = {
        {"12x 5\n", 1, ": \"12x\"" + notSeconds},
        {"100 200\n1 2 3\n", 2, ": \"1 2 3\"" + notAPeriod},
        {"100 200\n\n100\n", 3, ": \"100\"" + notAPeriod},
        {"1.5 2\n", 1, ": \"1.5\"" + notSeconds},
        {"1e3 2000\n", 1, ": \"1e3\"" + notSeconds},
        {"+-1 2\n", 1, ": \"+-1\"" + notSeconds},
        {"- 5\n", 1, ": \"-\"" + notSeconds},
        {"0x10 20\r\n", 1, ": \"0x10\"" + notSeconds},
        {"9223372036854775808 1\n", 1, ": \"9223372036854775808\"" + notSeconds},
        {"100 200\n300 400 # night", 2, ": \"300 400 # night\"" + notAPeriod},
        {"100,200\n", 1, ": \"100,200\"" + notSeconds},
        {"# start end\n100 200\n", 1, ": \"#\"" + notSeconds},
        // A byte order mark is passed over at the start of the file only.
        {"100 200\n\xEF\xBB\xBF" "300 400\n", 2, ": \"\xEF\xBB\xBF" "300\"" + notSeconds},
        // Both ends belong to a sleep period: written end first it would hold no time.
        {"100 200\n700 650\n", 2, " holds a period that ends before it starts: 700 650!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        // A faulty line ends the process, so each case runs in a child of its own.
        const ChildResult r = RunInChild([&] { Read(c.text); });
        ExpectError(r, "Sleep times file " + file + ", line " + std::to_string(c.line) + c.message);
    }
}

TEST_F(Vigilance, ASleepFileThatCannotBeOpenedOrReadEndsTheRun) {
    const ChildResult missing = RunInChild([&] { ReadSleepTimes(scratch.File("sleep/pat2.sleep")); });
    ExpectError(missing, "Could not open sleep times file. (file " + scratch.File("sleep/pat2.sleep") + ")");
    // The header is already on standard output at position 0, even though the file could not be
    // opened.
    EXPECT_EQ(missing.out.find("Sleeptimes in " + scratch.File("sleep/pat2.sleep") + ": \n"), 0u);

    // A folder can be named as a file but not read as one, which gives a second, different
    // message.
    const ChildResult folder = RunInChild([&] { ReadSleepTimes(scratch.Path()); });
    ExpectError(folder, "Could not read the sleep times file " + scratch.Path() + "!");
}

// IsSleepTime returns true for awake times. Both ends of a period count as asleep: 100 and 200 are
// asleep, while 99 and 201 are awake. 2200 lies only in the second of two overlapping periods.
TEST_F(Vigilance, AwakeOutsideEverySleepPeriodBothEndsIncluded) {
    ScratchDir::Write(file, "1000 2000\n1500 2500\n100 200\n");
    VigilancePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results, file);
    // The periods are kept in file order, with overlaps left unmerged.
    EXPECT_EQ(ToPairs(o.sleepTimes), (PeriodPairs{{1000, 2000}, {1500, 2500}, {100, 200}}));
    struct Case {
        time_t time;
        bool awake;
    };
    for (const Case c : {Case{99, true}, Case{100, false}, Case{200, false}, Case{201, true}, Case{999, true},
                         Case{1000, false}, Case{2000, false}, Case{2200, false}, Case{2500, false},
                         Case{2501, true}})
        EXPECT_EQ(o.IsSleepTime(c.time), c.awake) << c.time;

    // With no periods, every time counts as awake.
    ScratchDir::Write(file, "");
    VigilancePredictionOptimizer<PredictionSystem, Parameter> never(patient, &results, file);
    EXPECT_TRUE(never.IsSleepTime(150));
}

// A patient may be awake throughout, so sleep periods that all lie outside the periods
// to use (written in milliseconds, say) only give a warning; an empty file gives none.
TEST_F(Vigilance, SleepPeriodsOutsideThePeriodsToUseGiveAWarning) {
    patient.periodsToUse = {{1000, 2000}, {5000, 6000}};
    struct Case {
        const char* sleep;
        bool warned;
    };
    // A warning is given only when no period touches a period to use. "2001 4999" and "0 999" fall
    // in the gaps, while "0 1000" and "6000 7000" touch the edges 1000 and 6000 and so give no
    // warning.
    const Case cases[] = {
        {"1000000 2000000\n", true}, {"2001 4999\n0 999\n", true}, {"0 1000\n", false},
        {"6000 7000\n2001 4999\n", false}, {"1500 1500\n", false}, {"", false},
    };
    for (const Case& c : cases) {
        ScratchDir::Write(file, c.sleep);
        const ChildResult r =
            RunInChild([&] { VigilancePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results, file); });
        // The warning does not end the run.
        ASSERT_EQ(r.status, 0) << r.err;
        // Standard error is empty exactly when no warning is expected.
        EXPECT_EQ(r.err.empty(), !c.warned) << c.sleep << r.err;
        if (c.warned) {
            EXPECT_NE(r.err.find(" WARNING: Sleep times file " + file +
                                 " holds no sleep period within the periods to use of the patient: every time counts "
                                 "as awake!\n"),
                      std::string::npos)
                << r.err;
        }
    }
}

TEST_F(Vigilance, PairsTakeTheFirstThresholdsCrossingsAwakeAndTheSecondsAsleep) {
    // With SPH and SOP 0 each pair's false alarms are its alarms. 2.5 is crossed
    // just before the sleep, at its first and at its last second and just after
    // it; 5 at its first second and in its middle.
    struct Case {
        const char* sleep;
        // Pair k is numbered t0 + 2 t1, so k = 1 uses 5 while awake and 2.5 while asleep.
        std::vector<AlarmList> pairs;  // (2.5, 2.5), (5, 2.5), (2.5, 5), (5, 5): awake first
    };
    const Case cases[] = {
        {"1000 2000\n", {{999, 1000, 2000, 2001}, {1000, 2000}, {999, 1000, 1500, 2001}, {1000, 1500}}},
        // Without sleep the first threshold of a pair raises every alarm.
        {"", {{999, 1000, 2000, 2001}, {1000, 1500}, {999, 1000, 2000, 2001}, {1000, 1500}}},
    };
    for (const Case& c : cases) {
        ScratchDir::Write(file, c.sleep);
        PredictionResults<Parameter> r;
        r.source = 0;
        VigilancePredictionOptimizer<PredictionSystem, Parameter> o(patient, &r, file);
        o.StartAnalysis();
        // StartAnalysis sizes the results, and the systems must exist before signals are
        // processed.
        o.CreatePredictionSystems();  // the finish creates them feature by feature
        BreakthroughBlock block;
        block.startTime = 0;
        block.endTime = 3000;
        block.data.resize(1);
        // The crossing times, one list per threshold: 2.5 first, then 5.
        block.data[0].times = {{999, 1000, 2000, 2001}, {1000, 1500}};
        o.ProcessSignals(block);
        for (size_t k = 0; k < c.pairs.size(); ++k)
            EXPECT_EQ(r.parameterSet[0][0][0][0][k]->incorrects, c.pairs[k]) << "pair " << k << ", sleep " << c.sleep;
    }
}

TEST_F(Vigilance, TheSleepFileIsEchoedAfterTheConstructorsLineAndTheModeNamedInTheLog) {
    ScratchDir::Write(file, "1000 2000\n");
    auto run = RunInChild([&] {
        VigilancePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results, file);
        o.StartAnalysis();
        DataBlock empty, block;
        block.startTime = 0;
        block.endTime = 50;
        block.sampleDistance = 10;
        // One feature row of six samples, 10 s apart, spanning 0 to 50.
        block.data = {{0, 3, 0, 6, 0, 0}};
        o.AnalyzeNewBlock(block, empty);
        // The block's period is marked complete before the finish.
        results.completePeriods = {{0, 50}};
        o.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    std::istringstream lines(run.out);
    std::vector<std::string> raw;
    for (std::string line; std::getline(lines, line);) raw.push_back(line);
    // At least the constructor's line, the echo header and one period line are expected.
    ASSERT_GE(raw.size(), 3u) << run.out;
    EXPECT_EQ(LogMessages(raw[0]), std::vector<std::string>{"Constructor!"});
    // The echo comes right after the constructor's log line, before Start writes anything.
    EXPECT_EQ(raw[1], "Sleeptimes in " + file + ": ");
    EXPECT_EQ(raw[2], "(1000,2000)");
    std::string rest;
    for (size_t i = 3; i < raw.size(); ++i) rest += raw[i] + "\n";
    EXPECT_EQ(LogMessages(rest),
              (std::vector<std::string>{"Start! (Vigilance)", "Resized!", "Finished Start!",
                                        "AnalyzeNewBlock (Vigilance)!", "Processing signals", "Processed signals",
                                        "Starting to finish (Vigilance)!", "Optimizing feature f1",
                                        "Calculating best features!", "Writing results."}));
}

}  // namespace
