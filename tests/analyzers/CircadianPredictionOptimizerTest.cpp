/*
 * Tests the circadian optimizer in a fixed zone five hours behind UTC. It checks where local day
 * and night split, how each pair of thresholds takes its alarms by day from the first threshold
 * and by night from the second, and which log lines a run writes. SetUp sets the zone and a single
 * source with feature f1 and thresholds 2.5 and 5 before any optimizer is built. TearDown resets
 * the project and returns to UTC so later tests see neither. Each test builds its own optimizer
 * over the fixture's patient and results, whose folder is the scratch directory.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzers/CircadianPredictionOptimizer.h"
#include "support/ConfigFiles.h"
#include "support/SingleSourceProject.h"
#include "support/LogMessages.h"
#include "support/ScratchDir.h"
#include "support/TimeZone.h"

namespace {

// Five hours behind UTC all year: a day that UTC would tell apart from local time.
const char* const kZone = "EST5";
// 01/03/2021/00:00:00 in that zone.
const time_t kMidnight = 1614556800 + 5 * 3600;

class Circadian : public ::testing::Test {
protected:
    void SetUp() override {
        SetZone(kZone);
        UseSingleSource({"f1"}, {2.5, 5});
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override {
        ResetProject();
        SetZone("UTC");
    }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> results;
};

TEST_F(Circadian, DayRunsFromEightToJustBeforeEightInTheEveningLocalTime) {
    CircadianPredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
    struct Case {
        const char* local;
        time_t time;
        bool day;
    };
    // Each boundary is tested from both sides: 28800 s after midnight is 08:00 and 72000 s is
    // 20:00, so 07:59:59 and 20:00:00 are night while 08:00:00 and 19:59:59 are day.
    const Case cases[] = {
        {"00:00:00", kMidnight, false},          {"07:59:59", kMidnight + 28799, false},
        {"08:00:00", kMidnight + 28800, true},   {"12:00:00", kMidnight + 43200, true},
        {"19:59:59", kMidnight + 71999, true},   {"20:00:00", kMidnight + 72000, false},
        {"23:59:59", kMidnight + 86399, false},
    };
    for (const Case& c : cases) EXPECT_EQ(o.IsDay(c.time), c.day) << c.local;
}

TEST_F(Circadian, PairsTakeTheFirstThresholdsCrossingsByDayAndTheSecondsByNight) {
    // With SPH and SOP 0 every alarm is a warning of its own and is booked false
    // at the next signal, so each pair's false alarms are its alarms.
    const long n1 = kMidnight + 28799, d1 = kMidnight + 28800, d2 = kMidnight + 71999, n2 = kMidnight + 72000;
    // n3 is 21:00 the same evening, so it is night; d3 is noon of the next day, so the block below
    // spans two days to hold it.
    const long n3 = n2 + 3600, d3 = kMidnight + 86400 + 43200;
    BreakthroughBlock block;
    block.startTime = kMidnight;
    block.endTime = kMidnight + 2 * 86400;
    block.data.resize(1);
    // d1 and n2 cross both thresholds.
    block.data[0].times = {{n1, d1, d2, n2}, {d1, n2, n3, d3}};

    CircadianPredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
    o.StartAnalysis();
    o.CreatePredictionSystems();  // the finish creates them feature by feature
    o.ProcessSignals(block);
    const auto& pairs = results.parameterSet[0][0][0][0];
    const std::vector<AlarmList> expected = {
        {n1, d1, d2, n2},  // (2.5, 2.5): all crossings of 2.5
        {n1, d1, n2, d3},  // (5, 2.5): 5 by day, 2.5 by night
        {d1, d2, n2, n3},  // (2.5, 5)
        {d1, n2, n3, d3},  // (5, 5)
    };
    // Pair k takes its day threshold from k % 2 and its night threshold from k / 2. For example,
    // pair 1 takes the day crossings of 5 (d1, d3) and the night crossings of 2.5 (n1, n2).
    for (size_t k = 0; k < expected.size(); ++k) {
        EXPECT_EQ(pairs[k]->incorrects, expected[k]) << "pair " << k;
        EXPECT_TRUE(pairs[k]->corrects.empty());
    }
}

TEST_F(Circadian, ARunNamesTheModeInTheLog) {
    auto run = RunInChild([&] {
        CircadianPredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
        o.StartAnalysis();
        DataBlock empty, instant, block;
        instant.startTime = instant.endTime = kMidnight;
        instant.data = {{0}};
        // A block whose start equals its end adds no log line; in the expected log only the 50 s
        // block below writes "AnalyzeNewBlock (Circadian)!".
        o.AnalyzeNewBlock(instant, empty);  // no line
        block.startTime = kMidnight;
        block.endTime = block.startTime + 50;
        block.sampleDistance = 10;
        block.data = {{0, 3, 0, 6, 0, 0}};
        o.AnalyzeNewBlock(block, instant);
        // The complete periods are set only now, covering the 50 s block, before the finish uses
        // them.
        results.completePeriods = {{block.startTime, block.endTime}};
        o.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(LogMessages(run.out),
              (std::vector<std::string>{"Constructor!", "Start! (circadian)", "Resized!", "Finished Start!",
                                        "AnalyzeNewBlock (Circadian)!", "Processing signals", "Processed signals",
                                        "Starting to finish (circadian)!", "Optimizing feature f1",
                                        "Calculating best features!", "Writing results."}));
}

}  // namespace
