#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "evaluation/OptimizerPipeline.h"
#include "evaluation/Parameter.h"
#include "support/LogMessages.h"
#include "support/OfflineProject.h"

namespace {

class OptimizerPipeline : public ::testing::Test {
protected:
    // Two features with one threshold each; every parameter has one used seizure,
    // one correct alarm and one false alarm at 100 in [0, 3600] of inter-ictal time.
    void Prepare() {
        SetOfflineProject({"f0", "f1"}, {5});
        project.FPRmaxs = {1.0};
        project.constraints = 1;
        results.Resize(2, 1, 1, 1, 1);
        results.usedSeizures[0][0] = {TimePeriod(2000, 2010)};
        results.interIctalPeriods[0][0] = {TimePeriod(0, 3600)};
        for (int f = 0; f < 2; ++f) {
            Parameter* p = results.parameterSet[f][0][0][0][0];
            p->SetSPH(10);
            p->SetSOP(20);
            p->AddCorrectAlarm(1980, -1);
            p->AddIncorrectAlarm(100, -1);
        }
    }
    void TearDown() override { ResetProject(); }

    // The log of the run, in which every step that was called left a line "step: ...".
    std::vector<std::string> Run(OptimizerSteps steps) {
        steps.prepare = [&] {
            analyzeLog.log("step: prepare");
            StampSeizuresAndInterIctalTime(results);
        };
        if (steps.afterFeature) {
            steps.afterFeature = [&](int f) {
                // FPR, TFW and sensitivity of the feature are known by now.
                const Parameter* p = results.parameterSet[f][0][0][0][0];
                analyzeLog.log("step: feature " + std::to_string(f) + ", sensitivity " +
                               std::to_string(p->sensitivity) + ", TFW " + std::to_string(p->TFW));
            };
        }
        if (steps.chooseFeatures) steps.chooseFeatures = [&] { analyzeLog.log("step: choose features"); };
        steps.writeResults = [&](bool withTimes) { analyzeLog.log(withTimes ? "step: write times" : "step: write"); };
        testing::internal::CaptureStdout();
        RunOptimizerPipeline(results, steps);
        return LogMessages(testing::internal::GetCapturedStdout());
    }

    PredictionResults<Parameter> results;
};

TEST_F(OptimizerPipeline, RunsTheStepsOfAnOptimizerAndOfATesterInOrder) {
    struct Case {
        const char* name;
        bool optimizer;
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"optimizer",
         true,
         {"Starting to finish!", "step: prepare", "Optimizing feature f0", "step: feature 0, sensitivity 1.000000, TFW 30",
          "Optimizing feature f1", "step: feature 1, sensitivity 1.000000, TFW 30", "Calculating best features!",
          "step: choose features", "Writing results.", "step: write", "step: write times"}},
        {"tester",
         false,
         {"Starting to finish (tester)!", "step: prepare", "Writing results.", "step: write", "step: write times"}},
    };
    for (const Case& c : cases) {
        Prepare();
        OptimizerSteps steps;
        if (c.optimizer) {
            steps.afterFeature = [](int) {};
            steps.chooseFeatures = [] {};
        } else {
            steps.finishLine = "Starting to finish (tester)!";
            steps.namesFeatures = false;
        }
        EXPECT_EQ(Run(steps), c.expected) << c.name;
        // Every feature is computed, with or without a step after it: the false
        // alarm's window [100, 130] leaves [0, 99] and [131, 3600] free.
        EXPECT_DOUBLE_EQ(results.parameterSet[1][0][0][0][0]->FPR, 3600.0 / (99 + 3469)) << c.name;
    }
}

}  // namespace
