#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "analyzers/OnlinePredictionTester.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/OnlineRun.h"
#include "support/ScratchDir.h"

namespace {

using Tester = OnlinePredictionTester<PredictionSystem, Parameter>;

// Two FPRmax values, 0.5 and 10, for two stored records per feature.
class OnlineTester : public OnlineRun {
protected:
    void SetUp() override {
        OnlineRun::SetUp();
        project.FPRmaxs = {0.5, 10};
        project.constraints = 2;
    }
    void Store(const std::string& records) { ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"), records); }
};

TEST_F(OnlineTester, StoredThresholdsTakeOverTheReplayedEvaluationOfTheirThreshold) {
    // Asked for, but not written in this mode.
    project.saveExhaustiveResults = true;
    project.saveBreakthroughs = true;
    // Per feature and FPRmax value: 2.500003 and 2.5 both find 2.5; 3 is not among
    // the thresholds, and its record, whose sensitivity was not a number, is
    // written as read; 5 finds 5.
    Store("10  \t20  \t0.5  \t1    \t400  \tf1  \t2.500003  \t0    \t0    \t0     \t0     \t-1\t-1\t-1\t-1\n"
          "10  \t20  \t10   \t1    \t400  \tf1  \t2.5       \t1    \t1    \t9     \t1     \t5\t7\t-1\t-1\n"
          "10  \t20  \t0.5  \t0    \t400  \tf2  \t3         \t0    \t2    \t18    \t-nan  \t-1\t5;7\t-1\t-1\n"
          "10  \t20  \t10   \t0    \t400  \tf2  \t5         \t0    \t2    \t18    \t-nan  \t-1\t5;7\t-1\t-1\n");
    const ChildResult r = RunInChild([&] {
        Tester tester(patient, &results);
        tester.StartAnalysis();
        DataBlock empty, instant;
        instant.startTime = instant.endTime = 990;
        instant.data.assign(2, vec<double>{1.0});
        tester.AnalyzeNewBlock(instant, empty);
        if (!results.breakThroughBlocks.empty()) std::exit(3);  // an instant holds no crossing
        DataBlock block = Block();
        tester.AnalyzeNewBlock(block, instant);
        results.completePeriods = {{1000, 1990}};
        tester.FinishAnalysis();
    });
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(LogMessages(r.out),
              (std::vector<std::string>{"Starting to finish!",
                                        "WARNING: Did not find the requested threshold (3)! (feature f2, SPH 10, "
                                        "SOP 20, FPRmax 0.5)",
                                        "Writing results."}));

    // Inter-ictal [1000, 1960] less [1270, 1290] and [1300, 1340]: 896 s. f1 at 2.5:
    // the alarm at 1270 is correct, the one at 1500 false; its window [1500, 1530]
    // leaves 864 s free: FPR 3600 / 864. f2 at 5: the seizure starts at the alarm
    // and reaches the system first, so nothing is booked. A tested record shows the
    // evaluation's FPRmax 1, whatever FPRmax it was chosen for.
    const std::string f1 = "10  \t20  \t1    \t1    \t896  \tf1  \t2.5       \t1    \t1    \t4.16666666667\t1     ";
    const std::string loaded = "10  \t20  \t0.5  \t0    \t0    \tf2  \t3         \t0    \t0    \t18    \t-nan  ";
    const std::string f2 = "10  \t20  \t1    \t1    \t896  \tf2  \t5         \t0    \t0    \t0     \t0     ";
    const std::string none = "\t-1\t-1\t-1\t-1";
    EXPECT_EQ(Read("testThresholds.txt"), f1 + "\n" + f1 + "\n" + loaded + "\n" + f2 + "\n");
    EXPECT_EQ(Read("testThresholdsTimes.txt"), f1 + "\t1270\t1500\t-1\t-1\n" + f1 + "\t1270\t1500\t-1\t-1\n" +
                                                   loaded + none + "\n" + f2 + none + "\n");
    // Nothing is chosen: the best features stay as the sizing made them.
    const std::string unused = "0   \t0   \t0    \t0    \t0    \t    \t0         \t0    \t0    \t1     \t0     ";
    EXPECT_EQ(Read("testFeatures.txt"), unused + "\n" + unused + "\n");
    EXPECT_EQ(Read("testFeaturesTimes.txt"), unused + none + "\n" + unused + none + "\n");
    EXPECT_EQ(Read("interIctalPeriods.txt"), "10\t20\t1000-1269;1291-1299;1341-1960;\n");
    EXPECT_EQ(Read("usedSeizures.txt"), "10\t20\t1300-1310;\n");
    EXPECT_EQ(Read("realSeizures.txt"), "1300\t1310\n");
    EXPECT_EQ(Read("includePeriods.txt"), "900\t1999\n");
    EXPECT_EQ(Read("excludePeriods.txt"), "2000\t2100\n");
    for (const char* name : {"parameters.txt", "parametersTimes.txt", "breakThroughs.txt", "bestThresholds.txt"})
        EXPECT_FALSE(std::filesystem::exists(scratch.File(name))) << name;
}

TEST_F(OnlineTester, TheStoredFileIsReadAtTheStartAndMustHoldARecordForEverySlot) {
    struct Case {
        const char* what;
        const char* stored;  // nullptr: no file
        std::string error;
    };
    const std::string file = scratch.Dir() + "/bestThresholdsTimes.txt";
    const Case cases[] = {
        {"missing", nullptr, "File " + file + " could not be opened for read access!"},
        // Written by a run with one FPRmax value: two records for four slots.
        {"one FPRmax value", "10 20 10 1 896 f1 2.5 1 1 4.2 1 1270 1500 -1 -1\n10 20 10 1 896 f2 2.5 0 0 0 0 -1 -1 -1 -1\n",
         "File " + file + " ends before record 3 is complete (SPH missing)!"},
    };
    for (const Case& c : cases) {
        std::filesystem::remove(file);
        if (c.stored != nullptr) Store(c.stored);
        const ChildResult r = RunInChild([&] {
            Tester tester(patient, &results);
            tester.StartAnalysis();
        });
        ExpectError(r, c.error);
        EXPECT_FALSE(std::filesystem::exists(scratch.File("testThresholds.txt"))) << c.what;
    }
}

TEST_F(OnlineTester, APeriodFileThatCannotBeWrittenIsReportedAndTheRunGoesOn) {
    project.FPRmaxs = {10};
    Store("10 20 10 0 0 f1 5 0 0 0 0 -1 -1 -1 -1\n10 20 10 0 0 f2 5 0 0 0 0 -1 -1 -1 -1\n");
    std::filesystem::create_directory(scratch.File("interIctalPeriods.txt"));
    const ChildResult r = RunInChild([&] {
        Tester tester(patient, &results);
        tester.StartAnalysis();
        results.completePeriods = {{1000, 1990}};
        tester.FinishAnalysis();
    });
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_NE(r.err.find(" WARNING: File " + scratch.File("interIctalPeriods.txt") +
                         " could not be opened for write access!\n"),
              std::string::npos)
        << r.err;
    EXPECT_EQ(Read("usedSeizures.txt"), "10\t20\t1300-1310;\n");
    EXPECT_TRUE(std::filesystem::exists(scratch.File("testFeaturesTimes.txt")));
}

}  // namespace
