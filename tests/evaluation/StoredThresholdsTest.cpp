/*
 * Checks loading of stored best-threshold records and the lookup of configured thresholds for
 * them. The project has one source with features f1 and f2, thresholds 0.1 and 0.3, and FPRmax
 * values 0.5 and 2. Records are read by feature and, within a feature, by FPRmax. Each must match
 * its slot's feature, SPH, SOP and FPRmax as the writer rounds it, or the run ends with an error
 * naming the line and slot. Stamping prepares every evaluation slot. The lookup then gives each
 * record the evaluation of the first threshold within 1e-5, or leaves it as read with one warning
 * per slot.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "evaluation/StoredThresholds.h"
#include "support/ChildProcess.h"
#include "support/OneSourceProject.h"
#include "support/ScratchDir.h"

namespace {

// One data source with the features f1 and f2, SPH 10, SOP 20 and the FPRmax
// values 0.5 and 2.
class StoredThresholds : public ::testing::Test {
protected:
    // Every test starts from the same one-source project, and TearDown resets it, so changes to
    // FPRmaxs or thresholds made in one test do not reach the next.
    void SetUp() override {
        SetOneSourceProject({"f1", "f2"}, {0.1, 0.3});
        project.FPRmaxs = {0.5, 2};
        project.constraints = 2;
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override { ResetProject(); }

    // Gives each test its own directory, where bestThresholdsTimes.txt is written and read.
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
    // Loading sizes bestThresholds and bestFeatures by feature (2) and by FPRmax value (2), and
    // parameterSet with one evaluation slot per configured threshold (2).
    LoadStoredThresholds(results);
    ASSERT_EQ(results.bestThresholds.size(), 2u);
    ASSERT_EQ(results.bestThresholds[1][0][0].size(), 2u);
    ASSERT_EQ(results.parameterSet[1][0][0].size(), 1u);
    ASSERT_EQ(results.parameterSet[1][0][0][0].size(), 2u);
    EXPECT_EQ(results.bestFeatures[0][0][0].size(), 2u);
    // Record i lands at feature i / 2 and FPRmax slot i % 2, so the third record, f2 with FPRmax
    // 0.5, holds 0.1.
    const double stored[] = {0.3, 0.1, 0.1, 0.3};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(results.bestThresholds[i / 2][0][0][i % 2][0]->threshold, stored[i]) << "record " << i;

    // The period tables as the data would leave them: a seizure and 99 s.
    results.usedSeizures[0][0] = {TimePeriod(300, 310)};
    // The period from 0 to 99 gives the inter-ictal time of 99 checked below, and the one seizure
    // gives usedSeizures 1.
    results.interIctalPeriods[0][0] = {TimePeriod(0, 99)};
    Parameter* p = results.parameterSet[1][0][0][0][1];
    // The alarm added before stamping must be gone after it, so stamping clears earlier bookings.
    p->AddCorrectAlarm(5, -1);
    StampTestedCombinations(results);
    EXPECT_EQ(p->feature, "f2");
    EXPECT_EQ(p->SPH, 10);
    EXPECT_EQ(p->SOP, 20);
    EXPECT_EQ(p->threshold, 0.3);
    // The evaluation slot gets FPRmax 1, not either of the configured values 0.5 and 2.
    EXPECT_EQ(p->FPRmax, 1.0);
    EXPECT_EQ(p->usedSeizures, 1);
    EXPECT_EQ(p->interIctalTime, 99);
    EXPECT_TRUE(p->corrects.empty());
}

TEST_F(StoredThresholds, ARecordOfAnotherFeatureSPHSOPOrFPRmaxThanItsSlotEndsTheRun) {
    // The records a run with this project writes: f1 then f2, each with FPRmax 0.5 and 2.
    const std::string tail = "\t3    \t500  \t%F  \t0.3       \t2    \t1    \t7.2   \t0.5   \t1;2\t3\t-1\t-1\n";
    // Builds a record from its first three columns, with the feature name put in place of %F.
    auto record = [&](const char* head, const char* feature) { return head + replace(tail, "%F", feature); };
    const std::string r1 = record("10  \t20  \t0.5  ", "f1"), r2 = record("10  \t20  \t2    ", "f1"),
                      r3 = record("10  \t20  \t0.5  ", "f2"), r4 = record("10  \t20  \t2    ", "f2");
    const std::string path = scratch.File("bestThresholdsTimes.txt");
    // Under this project the third record must hold f2 with the first FPRmax value, 0.5.
    const std::string slot3 = "feature f2, SPH 10, SOP 20, FPRmax 0.5";
    struct Case {
        std::string text;
        std::string message;  // empty: read as written
    };
    const Case cases[] = {
        {r1 + r2 + r3 + r4, ""},
        {r1 + r2 + record("10  \t20  \t0.5  ", "f3") + r4,
         "line 3: record 3 holds feature f3, SPH 10, SOP 20, FPRmax 0.5 where this run expects " + slot3},
        {r1 + r2 + record("600 \t20  \t0.5  ", "f2") + r4,
         "line 3: record 3 holds feature f2, SPH 600, SOP 20, FPRmax 0.5 where this run expects " + slot3},
        {r1 + r2 + record("10  \t30  \t0.5  ", "f2") + r4,
         "line 3: record 3 holds feature f2, SPH 10, SOP 30, FPRmax 0.5 where this run expects " + slot3},
        // The FPRmax values of a run with one value fewer, or in another order.
        {r2 + r2 + r4 + r4,
         "line 1: record 1 holds feature f1, SPH 10, SOP 20, FPRmax 2 where this run expects feature f1, SPH 10, "
         "SOP 20, FPRmax 0.5"},
        {r1 + r2 + r4 + r3,
         "line 3: record 3 holds feature f2, SPH 10, SOP 20, FPRmax 2 where this run expects " + slot3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir::Write(path, c.text);
        // Loads into fresh results in a child, since a mismatch ends the process; a read that
        // matches must exit with status 0.
        const ChildResult r = RunInChild([&] {
            PredictionResults<Parameter> loaded;
            loaded.source = 0;
            loaded.dir = results.dir;
            LoadStoredThresholds(loaded);
        });
        if (c.message.empty())
            EXPECT_EQ(r.status, 0) << r.err;
        else
            ExpectError(r, "File " + scratch.Dir() + "/bestThresholdsTimes.txt, " + c.message + "!");
    }
}

TEST_F(StoredThresholds, AnFPRmaxIsFoundAsTheWriterRoundsIt) {
    // Six significant digits in the first record, twelve in every later one.
    project.FPRmaxs = {0.1234567, 0.1234567890123};
    // The first record must carry 0.1234567 rounded to six significant digits, 0.123457, and the
    // second 0.1234567890123 rounded to twelve, 0.123456789012; records 3 and 4 give the
    // configured values in full.
    auto records = [](const char* first) {
        std::string text;
        const char* FPRmaxes[] = {first, "0.123456789012", "0.1234567", "0.1234567890123"};
        for (int i = 0; i < 4; ++i)
            text += std::string("10\t20\t") + FPRmaxes[i] + "\t3\t500\t" + (i < 2 ? "f1" : "f2") +
                    "\t0.3\t2\t1\t7.2\t0.5\t1;2\t3\t-1\t-1\n";
        return text;
    };
    ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"), records("0.123457"));
    LoadStoredThresholds(results);
    // The FPRmax kept is the value as written in the file, 0.123457, not the configured 0.1234567.
    EXPECT_EQ(results.bestThresholds[0][0][0][0][0]->FPRmax, 0.123457);

    // Five significant digits, 0.12346, do not match, and the error shows the expected value in
    // full.
    ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"), records("0.12346"));
    ExpectError(RunInChild([&] { LoadStoredThresholds(results); }),
                "File " + scratch.Dir() + "/bestThresholdsTimes.txt, line 1: record 1 holds feature f1, SPH 10, "
                "SOP 20, FPRmax 0.12346 where this run expects feature f1, SPH 10, SOP 20, FPRmax 0.1234567!");
}

struct LookupCase {
    const char* what;
    std::vector<double> thresholds;
    double stored;
    // found indexes the configured thresholds; warning is the text expected once per FPRmax slot
    // when nothing is found.
    int found;  // index of the threshold whose evaluation is taken over; -1: none
    const char* warning;
};

TEST_F(StoredThresholds, EveryRecordTakesOverTheFirstThresholdWithin1e5OrStaysAsRead) {
    // 2.000003 lies 3e-6 from 2.0 and 1e-6 from 2.000004, and the first within reach, index 0, is
    // taken though the second is nearer. 1.00002 lies 2e-5 from 1.0 and is not found. NaN is
    // within reach of nothing and prints as nan.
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
        // Sizes the tables so the loops below can index two FPRmax slots and one evaluation per
        // configured threshold.
        r.Resize(1, 1, 1, 2, static_cast<int>(c.thresholds.size()));
        // Every evaluated threshold t has t + 1 correct alarms and FPRmax 1.
        for (size_t t = 0; t < c.thresholds.size(); ++t) {
            Parameter* p = r.parameterSet[0][0][0][0][t];
            p->SetFeature("f1");
            p->SetThreshold(c.thresholds[t]);
            p->SetFPRmax(1.0);
            p->SetUsedSeizures(4);
            // Threshold index t gets t + 1 correct alarms, so the count of corrects a record ends
            // with tells which evaluation it took over.
            for (size_t k = 0; k <= t; ++k) p->AddCorrectAlarm(static_cast<time_t>(100 * (k + 1)), -1);
        }
        // Both FPRmax slots hold the same stored record, as read.
        for (int m = 0; m < 2; ++m) {
            Parameter* b = r.bestThresholds[0][0][0][m][0];
            b->SetFeature("f1");
            b->SetThreshold(c.stored);
            b->SetFPRmax(m == 0 ? 0.5 : 2);
            // FPR and sensitivity are set only on the record, so the not-found branch can check
            // that they stay as read.
            b->FPR = 0.25;
            b->sensitivity = 0.75;
        }

        // Warnings go to stderr, which is captured to compare their text.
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
                // NaN compares unequal to itself, so a stored NaN is checked with isnan.
                EXPECT_TRUE(b.threshold == c.stored || (std::isnan(b.threshold) && std::isnan(c.stored))) << c.what;
                EXPECT_EQ(b.FPRmax, m == 0 ? 0.5 : 2) << c.what;
                EXPECT_EQ(b.FPR, 0.25) << c.what;
                EXPECT_EQ(b.sensitivity, 0.75) << c.what;
                EXPECT_TRUE(b.corrects.empty()) << c.what;
            }
        }
        // One warning for every slot that holds the threshold, naming the slot.
        std::string expected;
        // No warning is expected when a threshold is found; otherwise one per FPRmax slot, in slot
        // order.
        for (int m = 0; c.found < 0 && m < 2; ++m)
            expected += " WARNING: " + std::string(c.warning) + " (feature f1, SPH 10, SOP 20, FPRmax " +
                        (m == 0 ? "0.5" : "2") + ")\n";
        std::string shown;
        // Keeps only the warning lines, from the marker to their newline, so whatever the log
        // writes before the marker is left out.
        for (size_t at = err.find(" WARNING: "); at != std::string::npos; at = err.find(" WARNING: ", at + 1))
            shown += err.substr(at, err.find('\n', at) + 1 - at);
        EXPECT_EQ(shown, expected) << c.what;
    }
}

}  // namespace
