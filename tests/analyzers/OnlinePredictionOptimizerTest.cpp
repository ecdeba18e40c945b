/*
 * Tests the online prediction optimizer from start to written files. StartAnalysis sizes the
 * result tables and stamps each parameter record, and AnalyzeNewBlock turns each data block into a
 * crossing block and replays it. FinishAnalysis judges the alarms per feature, picks best
 * thresholds and features, and writes the results; WriteResults writes them on its own. Most runs
 * happen in a child process, so exit status, stdout log and stderr warnings can be checked, also
 * for a run that ends with an error. OnlineRun supplies the patient, results, scratch directory
 * and Block() data that the expected numbers rest on.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analyzers/OnlinePredictionOptimizer.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/OnlineRun.h"
#include "support/ScratchDir.h"

namespace {

// Adds nothing to OnlineRun; it gives these tests their own suite name.
class OnlineOptimizer : public OnlineRun {};

TEST_F(OnlineOptimizer, StartSizesTheResultsAndStampsEveryCombination) {
    project.SPHs = {10, 30};
    project.FPRmaxs = {1, 2, 3};
    project.constraints = 3;
    OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
    o.StartAnalysis();
    // parameterSet goes feature, SPH, SOP, constraint, threshold: two features, two SPHs, one SOP,
    // one constraint slot although project.constraints is three, and two thresholds.
    ASSERT_EQ(results.parameterSet.size(), 2u);
    ASSERT_EQ(results.parameterSet[1].size(), 2u);
    ASSERT_EQ(results.parameterSet[1][1].size(), 1u);
    ASSERT_EQ(results.parameterSet[1][1][0].size(), 1u);
    ASSERT_EQ(results.parameterSet[1][1][0][0].size(), 2u);
    // The best-threshold and best-feature tables end in three entries, as many as there are FPRmax
    // values and constraints, and bestFeatures has a single entry in its first dimension.
    EXPECT_EQ(results.bestThresholds[1][1][0].size(), 3u);
    EXPECT_EQ(results.bestFeatures.size(), 1u);
    EXPECT_EQ(results.bestFeatures[0][1][0].size(), 3u);
    const Parameter* p = results.parameterSet[1][1][0][0][1];
    EXPECT_EQ(p->feature, "f2");
    EXPECT_EQ(p->SPH, 30);
    EXPECT_EQ(p->SOP, 20);
    EXPECT_EQ(p->threshold, 5);
    // Right after the start only feature, SPH, SOP and threshold are set; FPRmax and TFWmax read
    // -1 and the seizure and inter-ictal counts 0.
    EXPECT_EQ(p->FPRmax, -1.0);
    EXPECT_EQ(p->TFWmax, -1.0);
    EXPECT_EQ(p->usedSeizures, 0);
    EXPECT_EQ(p->interIctalTime, 0);
}

TEST_F(OnlineOptimizer, ReplaysBlocksJudgesAlarmsAndWritesEveryFileInItsFormat) {
    project.saveExhaustiveResults = true;
    project.saveBreakthroughs = true;
    // In a child process, so the test can read its exit status, stdout log and stderr.
    auto run = RunInChild([&] {
        OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
        o.StartAnalysis();
        DataBlock empty, instant;
        instant.startTime = instant.endTime = 990;
        instant.data.assign(2, vec<double>{1.0});
        o.AnalyzeNewBlock(instant, empty);  // no line, no crossing block
        DataBlock block = Block();
        o.AnalyzeNewBlock(block, instant);
        results.completePeriods = {{1000, 1990}};
        o.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    // An empty stderr means no warning was raised during the whole run.
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(LogMessages(run.out),
              (std::vector<std::string>{"Constructor!", "Start!", "Resized!", "Finished Start!", "AnalyzeNewBlock!",
                                        "Processing signals", "Processed signals", "Starting to finish!",
                                        "Optimizing feature f1", "Optimizing feature f2", "Calculating best features!",
                                        "Writing results."}));

    // Seizure [1300, 1310], SPH 10, SOP 20, 30 s after a seizure, data [1000, 1990]:
    // inter-ictal [1000, 1960] less [1270, 1290] and [1300, 1340]: 269 + 8 + 619 = 896 s.
    // f1 at 2.5: the alarm at 1270 is correct (the seizure starts exactly SPH + SOP
    // later), the one at 1500 false (booked when the data end); free time 896 less
    // the closed window [1500, 1530] (32 s) = 864 s, FPR 3600 / 864.
    // f2 at 2.5: the alarm at 1290 is correct as well: the seizure starts exactly SPH
    // later, at the last second of its horizon, and so within [1300, 1320]; with no
    // false alarm it beats f1 as the best feature. f2 at 5: the seizure starts at the
    // alarm's time and reaches the system first, so nothing is booked.
    const std::string f1 = "10  \t20  \t-1   \t1    \t896  \tf1  \t2.5       \t1    \t1    \t4.16666666667\t1     ";
    // The best tables show 10 in the FPRmax column where parameters.txt shows -1; 896 is the
    // inter-ictal time and 4.16666666667 is 3600 / 864.
    const std::string f1Best =
        "10  \t20  \t10   \t1    \t896  \tf1  \t2.5       \t1    \t1    \t4.16666666667\t1     ";
    const std::string f2Best = "10  \t20  \t10   \t1    \t896  \tf2  \t2.5       \t1    \t0    \t0     \t1     ";
    // The record is followed by the correct alarm, the false alarm and two -1 fields.
    const std::string f1Times = "\t1270\t1500\t-1\t-1";
    const std::string f2Times = "\t1290\t-1\t-1\t-1";
    const std::string none = "\t-1\t-1\t-1\t-1";
    const std::string usedAndInterIctal = "\t1    \t896  \t";
    EXPECT_EQ(Read("bestThresholds.txt"), f1Best + "\n" + f2Best + "\n");
    EXPECT_EQ(Read("bestThresholdsTimes.txt"), f1Best + f1Times + "\n" + f2Best + f2Times + "\n");
    EXPECT_EQ(Read("bestFeatures.txt"), f2Best + "\n");
    EXPECT_EQ(Read("bestFeaturesTimes.txt"), f2Best + f2Times + "\n");
    // rest is f1 at 5, which books nothing; every exhaustive row carries the same used-seizure
    // count and inter-ictal time.
    const std::string rest = "10  \t20  \t-1   " + usedAndInterIctal + "f1  \t5         \t0    \t0    \t0     \t0     ";
    const std::string f2a = "10  \t20  \t-1   " + usedAndInterIctal + "f2  \t2.5       \t1    \t0    \t0     \t1     ";
    const std::string f2b = "10  \t20  \t-1   " + usedAndInterIctal + "f2  \t5         \t0    \t0    \t0     \t0     ";
    EXPECT_EQ(Read("parameters.txt"), f1 + "\n" + rest + "\n" + f2a + "\n" + f2b + "\n");
    EXPECT_EQ(Read("parametersTimes.txt"),
              f1 + f1Times + "\n" + rest + none + "\n" + f2a + f2Times + "\n" + f2b + none + "\n");
    // Every threshold gets a line, crossings or not; f2's crossing at 5, at 1300, is listed here
    // though it books nothing.
    EXPECT_EQ(Read("breakThroughs.txt"), "f1\t2.5\t1270\t1500\t\nf1\t5\t\nf2\t2.5\t1290\t\nf2\t5\t1300\t\n");
    // Bounds are written inclusive: 1269 and 1291 border the cut [1270, 1290], and 1299 and 1341
    // border [1300, 1340].
    EXPECT_EQ(Read("interIctalPeriods.txt"), "10\t20\t1000-1269;1291-1299;1341-1960;\n");
    EXPECT_EQ(Read("usedSeizures.txt"), "10\t20\t1300-1310;\n");
    EXPECT_EQ(Read("realSeizures.txt"), "1300\t1310\n");
    EXPECT_EQ(Read("includePeriods.txt"), "900\t1999\n");
    EXPECT_EQ(Read("excludePeriods.txt"), "2000\t2100\n");
}

// Replays every feature before judging the first, keeping every booking.
class AllAtOnceOptimizer : public OnlinePredictionOptimizer<PredictionSystem, Parameter> {
public:
    AllAtOnceOptimizer(const Patient& patient, PredictionResults<Parameter>* results)
        : OnlinePredictionOptimizer(patient, results) {
        // Set in the constructor body after the base is built, so it already holds when
        // StartAnalysis runs.
        m_allFeaturesAtOnce = true;
    }
};

TEST_F(OnlineOptimizer, ReplayingFeatureByFeatureWritesWhatReplayingAllFeaturesAtOnceWrites) {
    project.saveExhaustiveResults = true;
    patient.realSeizures = {{1300, 1310}, {2300, 2310}, {3600, 3610}};
    const std::vector<std::string> files = {"parametersTimes.txt", "bestThresholdsTimes.txt", "interIctalPeriods.txt",
                                            "usedSeizures.txt"};
    // Indexed by the mode as a bool: [0] feature by feature, [1] all at once.
    std::vector<std::string> written[2];
    for (bool allAtOnce : {false, true}) {
        // A fresh directory per mode keeps the two runs' files apart.
        ScratchDir dir;
        PredictionResults<Parameter> r;
        r.source = 0;
        r.dir = dir.Dir();
        std::unique_ptr<OnlinePredictionOptimizer<PredictionSystem, Parameter> > o;
        if (allAtOnce)
            o = std::make_unique<AllAtOnceOptimizer>(patient, &r);
        else
            o = std::make_unique<OnlinePredictionOptimizer<PredictionSystem, Parameter> >(patient, &r);
        o->StartAnalysis();
        // Three blocks of the same shape, the second right after the first, the
        // third after a gap; crossings before and after each seizure.
        DataBlock last;
        // The first two blocks touch, 1990 then 2000, and the complete periods below join them
        // into 1000..2990; the third follows a gap.
        for (time_t start : {1000, 2000, 3300}) {
            DataBlock b = Block();
            b.startTime = start;
            b.endTime = start + 990;
            // Each block goes in with the one before it, an empty block for the first.
            o->AnalyzeNewBlock(b, last);
            last = b;
        }
        r.completePeriods = {{1000, 2990}, {3300, 4290}};
        o->FinishAnalysis();
        for (const std::string& name : files) written[allAtOnce].push_back(ScratchDir::Read(dir.File(name)));
    }
    for (size_t k = 0; k < files.size(); ++k) EXPECT_EQ(written[1][k], written[0][k]) << files[k];
    // f1 at 2.5 warns 30 s before each seizure (correct) and again after it (false).
    EXPECT_NE(written[0][0].find("\t1270;2270;3570\t1500;2500;3800\t"), std::string::npos) << written[0][0];
}

TEST_F(OnlineOptimizer, WritesTheOptionalFilesOnlyWhenAskedAndPeriodTablesWithoutBlocks) {
    struct Case {
        bool exhaustive, breakthroughs;
    };
    // Both flags off, then both on; SOPs 20 and 40 give two rows in each period table.
    for (const Case c : {Case{false, false}, Case{true, true}}) {
        project.saveExhaustiveResults = c.exhaustive;
        project.saveBreakthroughs = c.breakthroughs;
        project.SOPs = {20, 40};
        auto run = RunInChild([&] {
            OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
            o.StartAnalysis();
            results.completePeriods = {{1000, 1990}};
            o.FinishAnalysis();
        });
        ASSERT_EQ(run.status, 0) << run.err;
        for (const char* name : {"parameters.txt", "parametersTimes.txt", "breakThroughs.txt"})
            EXPECT_EQ(std::filesystem::exists(scratch.File(name)), c.exhaustive) << name;
        if (c.breakthroughs) {
            EXPECT_EQ(Read("breakThroughs.txt"), "");
        }
        // Without crossings the seizure still shapes the tables.
        EXPECT_EQ(Read("interIctalPeriods.txt"),
                  "10\t20\t1000-1269;1291-1299;1341-1960;\n10\t40\t1000-1249;1291-1299;1341-1940;\n");
        // The second rows use SOP 40: in the inter-ictal table above, its cut starts at 1300 - 10
        // - 40 = 1250 and its data end at 1990 - 50 = 1940; the seizure is used under both SOPs.
        EXPECT_EQ(Read("usedSeizures.txt"), "10\t20\t1300-1310;\n10\t40\t1300-1310;\n");
        // Emptying the directory keeps one case's files from passing the existence checks of the
        // next.
        for (const auto& entry : std::filesystem::directory_iterator(scratch.Dir()))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(OnlineOptimizer, BreakthroughsFileWritesThresholdsInTheDefaultNumberFormat) {
    // Thresholds print in the stream's default format: 0.1, 1e+06 and -1e-05.
    project.dataSources[0].thresholds = {0.1, 1e6, -0.00001};
    // One feature, so one line per threshold.
    project.dataSources[0].featureSet.resize(1);
    project.saveBreakthroughs = true;
    // Built in the test process and started inside each child.
    OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
    auto run = RunInChild([&] {
        o.StartAnalysis();
        o.WriteResults(true);
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("breakThroughs.txt"), "");  // no crossing block yet

    run = RunInChild([&] {
        o.StartAnalysis();
        results.breakThroughBlocks.emplace_back();
        results.breakThroughBlocks.back().data.resize(1);
        // Three lists for the three thresholds; each time is followed by a tab, and an empty list
        // leaves only feature and threshold.
        results.breakThroughBlocks.back().data[0].times = {{1000}, {}, {1005, 1010}};
        o.WriteResults(true);
    });
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(Read("breakThroughs.txt"), "f1\t0.1\t1000\t\nf1\t1e+06\t\nf1\t-1e-05\t1005\t1010\t\n");
}

TEST_F(OnlineOptimizer, CrossingBlocksOfTheWrongShapeEndTheRunWithAnEmptyBreakthroughsFile) {
    project.saveBreakthroughs = true;
    // -1 drops a whole feature from the copied block; 1 drops the last threshold list of the
    // second feature.
    for (int wrongFeature : {-1, 1}) {
        auto run = RunInChild([&] {
            OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
            o.StartAnalysis();
            DataBlock block = Block(), none;
            o.AnalyzeNewBlock(block, none);
            // A copy of the well-shaped block the optimizer just added, reshaped below.
            BreakthroughBlock bad = results.breakThroughBlocks.back();
            if (wrongFeature < 0)
                bad.data.pop_back();
            else
                bad.data[wrongFeature].times.pop_back();
            results.breakThroughBlocks.push_back(bad);
            o.WriteResults(true);
        });
        ExpectError(run, "Mismatch between breakthroughblocks & feature number!");
        // Not even the crossings of the well-shaped first block reach the file.
        EXPECT_EQ(Read("breakThroughs.txt"), "");
    }
}

TEST_F(OnlineOptimizer, APeriodFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    // A directory under the file's name makes opening it for writing fail.
    std::filesystem::create_directory(scratch.File("usedSeizures.txt"));
    auto run = RunInChild([&] {
        OnlinePredictionOptimizer<PredictionSystem, Parameter> o(patient, &results);
        o.StartAnalysis();
        results.completePeriods = {{1000, 1990}};
        o.FinishAnalysis();
    });
    // The run still exits 0, and the writers after the failing one still produce their files.
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.err.find(" WARNING: File " + scratch.File("usedSeizures.txt") +
                           " could not be opened for write access!\n"),
              std::string::npos)
        << run.err;
    EXPECT_TRUE(std::filesystem::exists(scratch.File("interIctalPeriods.txt")));
    EXPECT_TRUE(std::filesystem::exists(scratch.File("bestFeaturesTimes.txt")));
}

}  // namespace
