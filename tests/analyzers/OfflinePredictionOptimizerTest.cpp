#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzers/OfflinePredictionOptimizer.h"
#include "support/OfflineProject.h"
#include "support/ResultRecords.h"
#include "support/ScratchDir.h"

namespace {

// SPH 10, SOP 20, one used seizure and 790 s of inter-ictal time in every record.
ExpectedRecord Expect(double FPRmax, const std::string& feature, double threshold, int corrects, int incorrects,
                      double FPR, double sensitivity, std::vector<std::string> times = {}) {
    return {10, 20, FPRmax, 1, 790, feature, threshold, corrects, incorrects, FPR, sensitivity, times};
}

class OfflinePredictionOptimizerTest : public OfflineRun {
protected:
    // Reads one block [0, 900] whose feature f0 has the value `peak` at the given
    // samples and 0 elsewhere, and f1 stays 0; then finishes.
    void Run(const std::vector<size_t>& peaks, double peak) {
        OfflinePredictionOptimizer optimizer(patient, &results);
        optimizer.StartAnalysis();
        DataBlock empty, block = Block();
        for (size_t i : peaks) block.data[0][i] = peak;
        DataBlock single = block;
        single.endTime = 0;
        optimizer.AnalyzeNewBlock(single, empty);  // no time in it: not analysed
        optimizer.AnalyzeNewBlock(block, empty);
        ASSERT_EQ(results.breakThroughBlocks.size(), 1u);
        results.completePeriods = {TimePeriod(0, 900)};
        optimizer.FinishAnalysis();
    }
};

TEST_F(OfflinePredictionOptimizerTest, ChoosesTheBestThresholdAndFeaturePerFPRmax) {
    // f0 rises above 5 (not 8) at samples 11 and 49: crossings at 100 (inter-ictal,
    // false) and 480 (the seizure starts in [490, 510], correct).
    testing::internal::CaptureStdout();
    Run({11, 49}, 6);
    testing::internal::GetCapturedStdout();

    // One constraint slot in the entire set, stamped with the first FPRmax.
    ASSERT_EQ(results.parameterSet[0][0][0].size(), 1u);
    ASSERT_EQ(results.parameterSet[0][0][0][0].size(), 2u);
    EXPECT_EQ(results.parameterSet[1][0][0][0][1]->FPRmax, 1.0);
    EXPECT_EQ(results.bestThresholds[0][0][0].size(), 2u);

    // Free time after the false alarm's window [100, 130]: 99 + 329 + 330 s. Under
    // the limit of 1, threshold 8 (no alarm) stays within it and wins over 5;
    // under 10, the correct alarm of 5 wins.
    const double fpr = 3600.0 / 758.0;
    const auto thresholds = ResultRecords(scratch.File("bestThresholds.txt"));
    ASSERT_EQ(thresholds.size(), 4u);
    ExpectRecord(thresholds[0], Expect(1, "f0", 8, 0, 0, 0, 0), "f0, FPRmax 1");
    ExpectRecord(thresholds[1], Expect(10, "f0", 5, 1, 1, fpr, 1), "f0, FPRmax 10");
    ExpectRecord(thresholds[2], Expect(1, "f1", 5, 0, 0, 0, 0), "f1, FPRmax 1");
    ExpectRecord(thresholds[3], Expect(10, "f1", 5, 0, 0, 0, 0), "f1, FPRmax 10");

    // Under 1 the two features tie and the first stays; under 10 f0's correct
    // alarm wins.
    const auto features = ResultRecords(scratch.File("bestFeatures.txt"));
    ASSERT_EQ(features.size(), 2u);
    ExpectRecord(features[0], Expect(1, "f0", 8, 0, 0, 0, 0), "best feature, FPRmax 1");
    ExpectRecord(features[1], Expect(10, "f0", 5, 1, 1, fpr, 1), "best feature, FPRmax 10");

    const auto withTimes = ResultRecords(scratch.File("bestThresholdsTimes.txt"));
    ASSERT_EQ(withTimes.size(), 4u);
    ExpectRecord(withTimes[0], Expect(1, "f0", 8, 0, 0, 0, 0, {"-1", "-1", "-1", "-1"}), "f0, FPRmax 1, times");
    ExpectRecord(withTimes[1], Expect(10, "f0", 5, 1, 1, fpr, 1, {"480", "100", "-1", "-1"}), "f0, FPRmax 10, times");
    EXPECT_EQ(ResultRecords(scratch.File("bestFeaturesTimes.txt")).size(), 2u);
}

TEST_F(OfflinePredictionOptimizerTest, WithoutCrossingsWritesEveryFileAndLogsEachStep) {
    testing::internal::CaptureStdout();
    Run({}, 0);
    const std::string log = testing::internal::GetCapturedStdout();

    size_t at = 0;
    for (const char* line :
         {"Starting to finish!\n", "Starting categorization...\n", "Finished categorization!\n",
          "Optimizing feature f0\n", "Optimizing feature f1\n", "Calculating best features!\n", "Writing results.\n"}) {
        const size_t found = log.find(line, at);
        ASSERT_NE(found, std::string::npos) << line << " after position " << at << " in\n" << log;
        at = found;
    }

    const auto thresholds = ResultRecords(scratch.File("bestThresholds.txt"));
    ASSERT_EQ(thresholds.size(), 4u);
    for (size_t i = 0; i < 4; ++i)
        ExpectRecord(thresholds[i], Expect(i % 2 ? 10 : 1, i < 2 ? "f0" : "f1", 5, 0, 0, 0, 0),
                     "record " + std::to_string(i));
    EXPECT_EQ(ResultRecords(scratch.File("bestFeatures.txt")).size(), 2u);
    EXPECT_EQ(ResultRecords(scratch.File("bestThresholdsTimes.txt")).size(), 4u);
    EXPECT_EQ(ScratchDir::Read(scratch.File("excludePeriods.txt")), "10\t20\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("includePeriods.txt")), "0\t1000\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("realSeizures.txt")), "500\t510\n");
}

TEST_F(OfflinePredictionOptimizerTest, AResultFileThatCannotBeWrittenEndsTheRun) {
    results.dir = scratch.File("missing/");
    const ChildResult r = RunInChild([&] { Run({}, 0); });
    ExpectError(r, "File " + scratch.File("missing/") + "bestThresholds.txt could not be opened for write access!");
}

TEST_F(OfflinePredictionOptimizerTest, APeriodFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    std::filesystem::create_directory(scratch.File("includePeriods.txt"));
    const ChildResult r = RunInChild([&] { Run({}, 0); });
    EXPECT_EQ(r.status, 0) << r.err;
    // Once for each of the two writes, which both write the period files.
    const std::string warning =
        " WARNING: File " + scratch.File("includePeriods.txt") + " could not be opened for write access!\n";
    const size_t first = r.err.find(warning);
    ASSERT_NE(first, std::string::npos) << r.err;
    EXPECT_NE(r.err.find(warning, first + 1), std::string::npos) << r.err;
    EXPECT_EQ(ScratchDir::Read(scratch.File("excludePeriods.txt")), "10\t20\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("realSeizures.txt")), "500\t510\n");
    EXPECT_EQ(ResultRecords(scratch.File("bestFeaturesTimes.txt")).size(), 2u);
}

}  // namespace
