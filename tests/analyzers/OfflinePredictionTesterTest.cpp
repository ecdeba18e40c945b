#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzers/OfflinePredictionTester.h"
#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/OfflineProject.h"
#include "support/ScratchDir.h"

namespace {

class OfflinePredictionTesterTest : public OfflineRun {
protected:
    void Store(const std::string& records) { ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"), records); }

    // The block [0, 900]: f0 rises above 5 (not 8) at samples 11 and 49, crossing at
    // 100 (inter-ictal, false) and 480 (the seizure starts in [490, 510], correct);
    // f1 rises above 5 and 8 at sample 30, crossing at 290 (false).
    void Run() {
        OfflinePredictionTester tester(patient, &results);
        tester.StartAnalysis();
        DataBlock empty, block = Block();
        block.data[0][11] = block.data[0][49] = 6;
        block.data[1][30] = 9;
        tester.AnalyzeNewBlock(block, empty);
        results.completePeriods = {TimePeriod(0, 900)};
        tester.FinishAnalysis();
    }
};

TEST_F(OfflinePredictionTesterTest, ConstructionEndsTheRunWhenTheStoredFileIsMissingAndReadsNothingYet) {
    const ChildResult missing = RunInChild([&] { OfflinePredictionTester tester(patient, &results); });
    // The stored file lies at the results folder + "/" + its name.
    ExpectError(missing, "File " + scratch.Dir() + "/bestThresholdsTimes.txt could not be opened for read access!",
                Shown::AloneOnBoth);
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Path()));

    Store("10 20 1 0 0 f0 5 0 0 0 0 -1 -1 -1 -1\n");
    OfflinePredictionTester tester(patient, &results);
    EXPECT_TRUE(results.bestThresholds.empty());
}

TEST_F(OfflinePredictionTesterTest, StoredThresholdsTakeOverTheEvaluationOfTheirThresholdOnThisData) {
    // Per feature and FPRmax value: 5.000003 finds 5 and 8 finds 8; 7 is not among
    // the thresholds, and its record, whose sensitivity was not a number, is written
    // as read. The records after it must still be read.
    Store("10  \t20  \t1    \t2    \t300  \tf0  \t5.000003  \t0    \t0    \t0     \t0     \t-1\t-1\t-1\t-1\n"
          "10  \t20  \t10   \t2    \t300  \tf0  \t8         \t2    \t3    \t36    \t1     \t1;2\t3;4;5\t-1\t-1\n"
          "10  \t20  \t1    \t0    \t300  \tf1  \t7         \t0    \t1    \t12    \t-nan  \t-1\t6\t-1\t-1\n"
          "10  \t20  \t10   \t0    \t300  \tf1  \t5         \t0    \t1    \t12    \t-nan  \t-1\t6\t-1\t-1\n");
    const ChildResult r = RunInChild([&] { Run(); });
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(LogMessages(r.out),
              (std::vector<std::string>{"Starting to finish!", "Starting categorization...",
                                        "Finished categorization!",
                                        "WARNING: Did not find the requested threshold (7)! (feature f1, SPH 10, "
                                        "SOP 20, FPRmax 1)",
                                        "Writing results."}));

    // f0 at 5: one correct (480) and one false alarm (100); the window [100, 130]
    // leaves 790 - 32 s free: FPR 3600 / 758 = 4.74934 in 6 digits. f0 at 8: no
    // alarm. f1 at 5: the false alarm at 290 leaves 758 s free as well. Whatever
    // FPRmax a record was chosen for, a tested one shows the evaluation's 1.
    auto record = [](const char* fprMax, const char* used, const char* interIctal, const char* feature,
                     const char* threshold, const char* corrects, const char* incorrects, const char* fpr,
                     const char* sensitivity, const char* incorrectTimes, const char* correctTimes) {
        std::string r = std::string("<PredictionResult SPH=\"10\" SOP=\"20\" FPRmax=\"") + fprMax + "\" >\n" +
                        "<UsedSeizures>" + used + "</UsedSeizures>\n" + "  <InterIctalTime>" + interIctal +
                        "</InterIctalTime>\n" + "  <Feature>" + feature + "</Feature>\n" + "  <Threshold>" +
                        threshold + "</Threshold>\n" + "  <Corrects>" + corrects + "</Corrects>\n" +
                        "  <Incorrects>" + incorrects + "</Incorrects>\n" + "  <FPR>" + fpr + "</FPR>\n" +
                        "  <Sensitivity>" + sensitivity + "</Sensitivity>\n";
        if (incorrectTimes != nullptr)
            r += std::string("  <IncorrectAlarms>") + incorrectTimes + "</IncorrectAlarms>\n" + "  <CorrectAlarms>" +
                 correctTimes + "</CorrectAlarms>\n";
        return r + "</PredictionResult>\n";
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<PredictionResults>\n", tail = "</PredictionResults>\n";
    for (const bool withTimes : {false, true}) {
        auto times = [&](const char* list) { return withTimes ? list : nullptr; };
        const std::string ts = withTimes ? "Times" : "";
        EXPECT_EQ(Read("testThresholds" + ts + ".txt"),
                  head + record("1", "1", "790", "f0", "5", "1", "1", "4.74934", "1", times("100"), "480") +
                      record("1", "1", "790", "f0", "8", "0", "0", "0", "0", times("-1"), "-1") +
                      record("1", "0", "0", "f1", "7", "0", "0", "12", "-nan", times("-1"), "-1") +
                      record("1", "1", "790", "f1", "5", "0", "1", "4.74934", "0", times("290"), "-1") + tail)
            << ts;
        // Nothing is chosen: the best features stay as the sizing made them.
        const std::string unused = replace(record("0", "0", "0", "", "0", "0", "0", "1", "0", times("-1"), "-1"),
                                           "SPH=\"10\" SOP=\"20\"", "SPH=\"0\" SOP=\"0\"");
        EXPECT_EQ(Read("testFeatures" + ts + ".txt"), head + unused + unused + tail) << ts;
    }
    EXPECT_EQ(Read("excludePeriods.txt"), "10\t20\n");
    EXPECT_EQ(Read("includePeriods.txt"), "0\t1000\n");
    EXPECT_EQ(Read("realSeizures.txt"), "500\t510\n");
    for (const char* name : {"bestThresholds.txt", "interIctalPeriods.txt", "usedSeizures.txt", "breakThroughs.txt"})
        EXPECT_FALSE(std::filesystem::exists(scratch.File(name))) << name;
}

TEST_F(OfflinePredictionTesterTest, AStoredFileWithFewerRecordsThanSlotsEndsTheRunBeforeAnyData) {
    // Written by a run with one FPRmax value: two records for four slots.
    Store("10 20 1 1 790 f0 5 1 1 4.7 1 480 100 -1 -1\n10 20 1 1 790 f1 5 0 1 4.7 0 -1 290 -1 -1\n");
    const ChildResult r = RunInChild([&] {
        OfflinePredictionTester tester(patient, &results);
        tester.StartAnalysis();
    });
    ExpectError(r, "File " + scratch.Dir() + "/bestThresholdsTimes.txt ends before record 3 is complete (SPH missing)!");
}

TEST_F(OfflinePredictionTesterTest, APeriodFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    Store("10 20 1 0 0 f0 5 0 0 0 0 -1 -1 -1 -1\n10 20 10 0 0 f0 5 0 0 0 0 -1 -1 -1 -1\n"
          "10 20 1 0 0 f1 5 0 0 0 0 -1 -1 -1 -1\n10 20 10 0 0 f1 5 0 0 0 0 -1 -1 -1 -1\n");
    std::filesystem::create_directory(scratch.File("realSeizures.txt"));
    const ChildResult r = RunInChild([&] { Run(); });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(" WARNING: File " + scratch.File("realSeizures.txt") + " could not be opened for write access!\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Read("includePeriods.txt"), "0\t1000\n");
    EXPECT_TRUE(std::filesystem::exists(scratch.File("testFeaturesTimes.txt")));
}

}  // namespace
