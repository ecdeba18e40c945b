#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "analyzers/OnlineDiffOptimizer.h"
#include "support/ChildProcess.h"
#include "support/ConfigFiles.h"
#include "support/FeatureData.h"
#include "support/ResultRecords.h"
#include "support/ScratchDir.h"

namespace {

// Samples 300 s apart, so the optimizer's 1200 s median spans w = 4 samples and
// takes the upper middle one, the third smallest.
class DiffOptimizer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProject();
        project.dataSources.push_back(SourceWithFeatures("SIM", {"f1 .a.txt", "f2 .b.txt"}, {0, -1, 2}));
        project.SPHs = {200};
        project.SOPs = {400};
        project.FPRmaxs = {1};
        project.constraints = 1;
        project.saveExhaustiveResults = true;
        project.saveBreakthroughs = true;
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override { ResetProject(); }

    std::string Read(const std::string& name) const { return ScratchDir::Read(scratch.File(name)); }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> results;
};

TEST_F(DiffOptimizer, FindsRisesAboveTheMovingMedianPlusEachThreshold) {
    // A: a fresh window. Medians of f1 1 1 1 1 3 and of f2 4 4 4 4 4, from 10900
    // (data sample 3) on. f1 rises above median + 0 and median + 2 from 10900 to
    // 11200; f2 dips below median - 1 at 11200 and rises above it again.
    DataBlock A = MakeBlock(10000, 300, {{1, 1, 1, 1, 5, 1, 1, 3}, {4, 4, 4, 4, 2, 4, 4, 4}});
    // B, one sample after A, carries A's window on: medians of f1 from 12400 on are
    // 1 (11500..12400: 1 1 3 1), 3 (1 3 1 6), 3 (3 1 6 1), 1, 1. The rise to 6 at
    // 12700 passes median + 0 and median + 2 (found only with A's samples in the
    // window: a fresh one would start at 13300); the fall to 1 at 13000 goes below
    // median - 1, so the step to 13300 rises above it.
    DataBlock B = MakeBlock(12400, 300, {{1, 6, 1, 1, 1}, {4, 4, 4, 4, 4}});
    // C: shorter than the window, so no median and no crossing, but its block is
    // still appended and replayed: the end of its data, 20600, books the warning of
    // 13000, which runs to 13000 + 200 + 400 = 13600, exactly B's end.
    DataBlock C = MakeBlock(20000, 300, {{9, 9, 9}, {9, 9, 9}}, "rec2");
    const ChildResult run = RunInChild([&] {
        OnlineDiffOptimizer<PredictionSystem, Parameter> o(patient, &results);
        o.StartAnalysis();
        DataBlock none;
        o.AnalyzeNewBlock(A, none);
        o.AnalyzeNewBlock(B, A);
        o.AnalyzeNewBlock(C, B);
        results.completePeriods = {{10000, 13600}, {20000, 20600}};
        o.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_NE(run.err.find(" WARNING: Skipping the block rec2 because it is too short.\n"), std::string::npos)
        << run.err;

    EXPECT_EQ(Read("breakThroughs.txt"),
              "f1\t0\t10900\t12400\t\n"
              "f1\t-1\t13000\t\n"
              "f1\t2\t10900\t12400\t\n"
              "f2\t0\t\n"
              "f2\t-1\t11200\t\n"
              "f2\t2\t\n");
    // Inter-ictal [10000, 13000]: every warning runs out inside it and stays false.
    const std::vector<std::string> parameters = Lines(Read("parametersTimes.txt"));
    ASSERT_EQ(parameters.size(), 6u);
    const std::string f1Times[] = {"\t-1\t10900;12400\t-1\t-1", "\t-1\t13000\t-1\t-1", "\t-1\t10900;12400\t-1\t-1"};
    for (int t = 0; t < 3; ++t) {
        const std::string& line = parameters[t];
        EXPECT_EQ(line.substr(line.size() - f1Times[t].size()), f1Times[t]) << line;
    }

    // The medians, one file per recording and feature, the blocks of a recording
    // one after another; the too-short block's recording gets its files empty.
    EXPECT_EQ(Read("threshold/rec1.a.thr"),
              "10900\t1\n11200\t1\n11500\t1\n11800\t1\n12100\t3\n"
              "12400\t1\n12700\t3\n13000\t3\n13300\t1\n13600\t1\n");
    EXPECT_EQ(Read("threshold/rec1.b.thr"),
              "10900\t4\n11200\t4\n11500\t4\n11800\t4\n12100\t4\n"
              "12400\t4\n12700\t4\n13000\t4\n13300\t4\n13600\t4\n");
    EXPECT_EQ(Read("threshold/rec2.a.thr"), "");
    EXPECT_EQ(Read("threshold/rec2.b.thr"), "");
}

TEST_F(DiffOptimizer, ABlockBeforeWithoutTimeStartsAFreshWindow) {
    // The same two blocks as above, but the block before B holds no time: B's
    // medians start at 13300 (1, 1) and nothing rises above them.
    DataBlock B = MakeBlock(12400, 300, {{1, 6, 1, 1, 1}, {4, 4, 4, 4, 4}});
    DataBlock instant = MakeBlock(12100, 300, {{1}, {4}});
    OnlineDiffOptimizer<PredictionSystem, Parameter> o(patient, &results);
    o.StartAnalysis();
    o.AddNewBreakthroughs(B, instant);
    ASSERT_EQ(results.breakThroughBlocks.size(), 1u);
    for (const BreakThroughs& feature : results.breakThroughBlocks[0].data)
        for (const AlarmList& list : feature.times) EXPECT_TRUE(list.empty());
    EXPECT_EQ(Read("threshold/rec1.a.thr"), "13300\t1\n13600\t1\n");
}

}  // namespace
