#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "analyzers/AlarmPredictionOptimizer.h"
#include "support/ChildProcess.h"
#include "support/ConfigFiles.h"
#include "support/LogMessages.h"
#include "support/ScratchDir.h"

namespace {

std::vector<long> Alarms(const AlarmList& list) { return std::vector<long>(list.begin(), list.end()); }

class AlarmReplay : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProject();
        project.dataSources.push_back(SourceWithFeatures("SIM", {"f1", "f2"}, {2.5, 5}));
        project.SPHs = {10};
        project.SOPs = {20};
        project.timeAfterSeizure = 30;
        project.FPRmaxs = {0.15, 0.3};
        project.constraints = 2;
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override { ResetProject(); }

    std::string WriteAlarms(const std::string& text) {
        const std::string path = scratch.File("alarms/pat1.alarms");
        ScratchDir::Write(path, text);
        return path;
    }
    std::string Read(const std::string& name) const { return ScratchDir::Read(scratch.File(name)); }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> results;
};

// SPH 10, SOP 20, 30 s after a seizure; data [1000, 1990] and [3000, 3990].
TEST_F(AlarmReplay, ReplaysOnlyAlarmsInTheCompletePeriodsAndSeizuresThatCanBeJudged) {
    patient.realSeizures = {{1300, 1310}, {1995, 2005}, {3500, 3510}, {3980, 4100}};
    results.completePeriods = {{1000, 1990}, {3000, 3990}};
    const std::string alarms = WriteAlarms(
        "f1\t2.5\t900\t1270\t1500\t1970\t2500\t3400\t\n"
        "f1\t5\t1300\t\n"
        "f2\t2.5\t3960\t\n"
        "f2\t5\t\n");
    AlarmPredictionOptimizer<PredictionSystem, Parameter> a(patient, &results, alarms);
    results.Resize(2, 1, 1, 2, 2);
    a.FillResults();
    a.CreatePredictionSystems();
    a.ProcessSignals();
    const auto booked = [&](int f, int t) {
        const Parameter* p = results.parameterSet[f][0][0][0][t];
        return std::vector<std::vector<long> >{Alarms(p->corrects), Alarms(p->incorrects)};
    };
    // f1 at 2.5: 900 and 2500 lie outside the data and are dropped. 1270 is
    // confirmed by the seizure at 1300. The seizure at 1995 starts in the gap and
    // is never signalled, so the warning of 1970, which it would confirm, runs out.
    EXPECT_EQ(booked(0, 0), (std::vector<std::vector<long> >{{1270}, {1500, 1970, 3400}}));
    // f1 at 5: the seizure at the alarm's second comes after it, within its SPH.
    EXPECT_EQ(booked(0, 1), (std::vector<std::vector<long> >{{}, {1300}}));
    // f2 at 2.5: the seizure at 3980 ends after the data and is never signalled;
    // at the end of the data, 3990, the warning of 3960 is still running.
    EXPECT_EQ(booked(1, 0), (std::vector<std::vector<long> >{{}, {}}));
    EXPECT_EQ(booked(1, 1), (std::vector<std::vector<long> >{{}, {}}));
}

TEST_F(AlarmReplay, EvaluatesEveryCombinationAndWritesTheEntireSetAndTheFalseAlarmWindows) {
    project.dataSources[0].featureSet.resize(1);
    patient.realSeizures = {{1300, 1310}};
    patient.includePeriods = {{1000, 1990}};
    patient.excludePeriods = {{2000, 2100}};
    results.completePeriods = {{1000, 1990}};
    const std::string alarms = WriteAlarms("f1\t2.5\t1270\t1500\nf1\t5\t1100\t1600\t1700\n");
    const ChildResult run = RunInChild([&] {
        AlarmPredictionOptimizer<PredictionSystem, Parameter> a(patient, &results, alarms);
        a.StartAnalysis();
        a.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(LogMessages(run.out),
              (std::vector<std::string>{"Reading alarms from " + alarms, "Starting alarm analysis",
                                        "Starting to finish!", "Processing signals...", "Finished categorization!",
                                        "Writing results."}));

    // Inter-ictal [1000, 1960] less [1270, 1290] and [1300, 1340]: 269 + 8 + 619 = 896 s.
    // At 2.5 the seizure confirms 1270; 1500 runs out before the data end. Its
    // closed window [1500, 1530] leaves 896 - 32 = 864 s free: FPR 3600 / 864.
    // At 5, 1100 runs out when the seizure comes, 1600 at 1700, 1700 at the data
    // end: three windows leave 896 - 96 = 800 s, FPR 3 * 3600 / 800 = 13.5.
    // Every line carries the first FPRmax.
    const std::string at25 = "10  \t20  \t0.15 \t1    \t896  \tf1  \t2.5       \t1    \t1    \t4.16666666667\t1     ";
    const std::string at5 = "10  \t20  \t0.15 \t1    \t896  \tf1  \t5         \t0    \t3    \t13.5  \t0     ";
    EXPECT_EQ(Read("parameters.txt"), at25 + "\n" + at5 + "\n");
    EXPECT_EQ(Read("parametersTimes.txt"),
              at25 + "\t1270\t1500\t-1\t-1\n" + at5 + "\t-1\t1100;1600;1700\t-1\t-1\n");
    EXPECT_EQ(Read("falseAlarmPeriods.txt"),
              "10\t20\t0.15\t2.5\t1500-1530;\n10\t20\t0.15\t5\t1100-1130;1600-1630;1700-1730;\n");
    EXPECT_EQ(Read("interIctalPeriods.txt"), "10\t20\t1000-1269;1291-1299;1341-1960;\n");
    EXPECT_EQ(Read("usedSeizures.txt"), "10\t20\t1300-1310;\n");
    EXPECT_EQ(Read("realSeizures.txt"), "1300\t1310\n");
    EXPECT_EQ(Read("includePeriods.txt"), "1000\t1990\n");
    EXPECT_EQ(Read("excludePeriods.txt"), "2000\t2100\n");

    std::set<std::string> written;
    for (const auto& entry : std::filesystem::directory_iterator(scratch.Path()))
        written.insert(entry.path().filename().string());
    EXPECT_EQ(written, (std::set<std::string>{"alarms", "parameters.txt", "parametersTimes.txt",
                                              "falseAlarmPeriods.txt", "interIctalPeriods.txt", "usedSeizures.txt",
                                              "realSeizures.txt", "includePeriods.txt", "excludePeriods.txt"}));
}

// Every feature is replayed between the lines that frame the replay, and an alarm
// before the last one is passed over with a warning that names its line: feature
// f, threshold t is line f * 2 + t + 1 here.
TEST_F(AlarmReplay, EveryFeatureWarnsOfAlarmsInThePastBeforeTheCategorizationEndsNamingTheLine) {
    results.completePeriods = {{1000, 1990}};
    const std::string inOrder = "f1\t2.5\t1100\t\nf1\t5\t\nf2\t2.5\t\nf2\t5\t1500\t1600\t\n";
    const std::string pastAlarms = "f1\t2.5\t1100\t1050\t\nf1\t5\t\nf2\t2.5\t\nf2\t5\t1500\t1400\t1600\t\n";
    std::string written[2];
    std::vector<std::string> log;
    for (const std::string* text : {&inOrder, &pastAlarms}) {
        const std::string alarms = WriteAlarms(*text);
        const ChildResult run = RunInChild([&] {
            AlarmPredictionOptimizer<PredictionSystem, Parameter> a(patient, &results, alarms);
            a.FinishAnalysis();
        });
        ASSERT_EQ(run.status, 0) << run.err;
        written[text == &pastAlarms] = Read("parametersTimes.txt") + Read("falseAlarmPeriods.txt");
        log = LogMessages(run.out);
    }
    // The alarms in the past change nothing.
    EXPECT_EQ(written[1], written[0]);
    EXPECT_NE(written[1].find("\t1500;1600\t"), std::string::npos) << written[1];
    const std::string file = scratch.File("alarms/pat1.alarms");
    const std::vector<std::string> expected = {
        "Processing signals...",
        "WARNING: The alarm at 1050 lies in the past! (alarms file " + file + ", line 1)",
        "WARNING: The alarm at 1400 lies in the past! (alarms file " + file + ", line 4)",
        "Finished categorization!",
    };
    const auto from = std::find(log.begin(), log.end(), expected[0]);
    ASSERT_NE(from, log.end());
    EXPECT_EQ(std::vector<std::string>(from, from + std::min<std::ptrdiff_t>(4, log.end() - from)), expected);
}

TEST_F(AlarmReplay, AFalseAlarmWindowFileThatCannotBeOpenedIsReportedAndTheRunGoesOn) {
    project.dataSources[0].featureSet.resize(1);
    results.completePeriods = {{1000, 1990}};
    const std::string alarms = WriteAlarms("f1\t2.5\t1500\nf1\t5\n");
    std::filesystem::create_directories(scratch.File("falseAlarmPeriods.txt"));
    const ChildResult run = RunInChild([&] {
        AlarmPredictionOptimizer<PredictionSystem, Parameter> a(patient, &results, alarms);
        a.FinishAnalysis();
    });
    EXPECT_EQ(run.status, 0) << run.out << run.err;
    const std::string line =
        " WARNING: File " + scratch.File("falseAlarmPeriods.txt") + " could not be opened for write access!\n";
    EXPECT_NE(run.err.find(line), std::string::npos) << run.err;
    EXPECT_NE(Read("parametersTimes.txt").find("\t-1\t1500\t-1\t-1\n"), std::string::npos);
}

}  // namespace
