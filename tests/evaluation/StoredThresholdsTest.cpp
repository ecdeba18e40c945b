#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "evaluation/StoredThresholds.h"
#include "support/OneSourceProject.h"
#include "support/ScratchDir.h"

namespace {

// One data source with the features f1 and f2, SPH 10, SOP 20 and the FPRmax
// values 0.5 and 2.
class StoredThresholds : public ::testing::Test {
protected:
    void SetUp() override {
        SetOneSourceProject({"f1", "f2"}, {0.1, 0.3});
        project.FPRmaxs = {0.5, 2};
        project.constraints = 2;
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override { ResetProject(); }

    ScratchDir scratch;
    PredictionResults<Parameter> results;
};

TEST_F(StoredThresholds, LoadingSizesByTheFPRmaxValuesAndStampingPreparesEveryCombination) {
    // One record per feature and FPRmax value; the optimizing run saw other data.
    ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"),
                      "10  \t20  \t0.5  \t3    \t500  \tf1  \t0.3       \t2    \t1    \t7.2   \t0.666666666667\t1;2\t3\t-1\t-1\n"
                      "10  \t20  \t2    \t3    \t500  \tf1  \t0.1       \t3    \t4    \t28.8  \t1     \t1;2;3\t4\t-1\t-1\n"
                      "10  \t20  \t0.5  \t3    \t500  \tf2  \t0.1       \t0    \t0    \t0     \t0     \t-1\t-1\t-1\t-1\n"
                      "10  \t20  \t2    \t3    \t500  \tf2  \t0.3       \t0    \t0    \t0     \t0     \t-1\t-1\t-1\t-1\n");
    LoadStoredThresholds(results);
    ASSERT_EQ(results.bestThresholds.size(), 2u);
    ASSERT_EQ(results.bestThresholds[1][0][0].size(), 2u);
    ASSERT_EQ(results.parameterSet[1][0][0].size(), 1u);
    ASSERT_EQ(results.parameterSet[1][0][0][0].size(), 2u);
    EXPECT_EQ(results.bestFeatures[0][0][0].size(), 2u);
    const double stored[] = {0.3, 0.1, 0.1, 0.3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(results.bestThresholds[i / 2][0][0][i % 2][0]->threshold, stored[i]) << "record " << i;

    // The period tables as the data would leave them: a seizure and 99 s.
    results.usedSeizures[0][0] = {TimePeriod(300, 310)};
    results.interIctalPeriods[0][0] = {TimePeriod(0, 99)};
    Parameter* p = results.parameterSet[1][0][0][0][1];
    p->AddCorrectAlarm(5, -1);
    StampTestedCombinations(results);
    EXPECT_EQ(p->feature, "f2");
    EXPECT_EQ(p->SPH, 10);
    EXPECT_EQ(p->SOP, 20);
    EXPECT_EQ(p->threshold, 0.3);
    EXPECT_EQ(p->FPRmax, 1.0);
    EXPECT_EQ(p->usedSeizures, 1);
    EXPECT_EQ(p->interIctalTime, 99);
    EXPECT_TRUE(p->corrects.empty());
}

struct LookupCase {
    const char* what;
    std::vector<double> thresholds;
    double stored;
    int found;  // index of the threshold whose evaluation is taken over; -1: none
    const char* warning;
};

TEST_F(StoredThresholds, EveryRecordTakesOverTheFirstThresholdWithin1e5OrStaysAsRead) {
    const LookupCase cases[] = {
        {"a tenth of a millionth away", {0.1, 0.3}, 0.3000001, 1, ""},
        {"not configured", {0.1, 0.3}, 0.5, -1, "Did not find the requested threshold (0.5)!"},
        {"two within reach: the first", {2.0, 2.000004}, 2.000003, 0, ""},
        {"2e-5 away", {1.0}, 1.00002, -1, "Did not find the requested threshold (1.00002)!"},
        {"a falling threshold", {5.0, -5.0}, -5.000001, 1, ""},
        {"not a number", {0.1}, std::numeric_limits<double>::quiet_NaN(), -1,
         "Did not find the requested threshold (nan)!"},
    };
    for (const LookupCase& c : cases) {
        project.dataSources[0].thresholds.assign(c.thresholds.begin(), c.thresholds.end());
        project.dataSources[0].featureSet.resize(1);
        PredictionResults<Parameter> r;
        r.Resize(1, 1, 1, 2, static_cast<int>(c.thresholds.size()));
        // Every evaluated threshold t has t + 1 correct alarms and FPRmax 1.
        for (size_t t = 0; t < c.thresholds.size(); ++t) {
            Parameter* p = r.parameterSet[0][0][0][0][t];
            p->SetFeature("f1");
            p->SetThreshold(c.thresholds[t]);
            p->SetFPRmax(1.0);
            p->SetUsedSeizures(4);
            for (size_t k = 0; k <= t; ++k) p->AddCorrectAlarm(static_cast<time_t>(100 * (k + 1)), -1);
        }
        // Both FPRmax slots hold the same stored record, as read.
        for (int m = 0; m < 2; ++m) {
            Parameter* b = r.bestThresholds[0][0][0][m][0];
            b->SetFeature("f1");
            b->SetThreshold(c.stored);
            b->SetFPRmax(m == 0 ? 0.5 : 2);
            b->FPR = 0.25;
            b->sensitivity = 0.75;
        }

        testing::internal::CaptureStderr();
        CalcTestThresholds(r, 0);
        const std::string err = testing::internal::GetCapturedStderr();

        for (int m = 0; m < 2; ++m) {
            const Parameter& b = *r.bestThresholds[0][0][0][m][0];
            if (c.found >= 0) {
                EXPECT_EQ(b.threshold, c.thresholds[c.found]) << c.what;
                EXPECT_EQ(b.corrects.size(), static_cast<size_t>(c.found + 1)) << c.what;
                EXPECT_EQ(b.usedSeizures, 4) << c.what;
                EXPECT_EQ(b.FPRmax, 1.0) << c.what << ": the FPRmax of the evaluation, not the stored one";
            } else {
                EXPECT_TRUE(b.threshold == c.stored || (std::isnan(b.threshold) && std::isnan(c.stored))) << c.what;
                EXPECT_EQ(b.FPRmax, m == 0 ? 0.5 : 2) << c.what;
                EXPECT_EQ(b.FPR, 0.25) << c.what;
                EXPECT_EQ(b.sensitivity, 0.75) << c.what;
                EXPECT_TRUE(b.corrects.empty()) << c.what;
            }
        }
        // One warning for every slot that holds the threshold.
        const std::string line = c.warning[0] ? " WARNING: " + std::string(c.warning) + "\n" : "";
        std::string expected;
        for (int m = 0; c.found < 0 && m < 2; ++m) expected += line;
        std::string shown;
        for (size_t at = err.find(" WARNING: "); at != std::string::npos; at = err.find(" WARNING: ", at + 1))
            shown += err.substr(at, err.find('\n', at) + 1 - at);
        EXPECT_EQ(shown, expected) << c.what;
    }
}

}  // namespace
