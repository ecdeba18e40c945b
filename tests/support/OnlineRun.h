// The run of the online optimizer and tester tests: features f1 and f2 with the
// thresholds 2.5 and 5, SPH 10, SOP 20, 30 s after a seizure and FPRmax 10; one
// seizure [1300, 1310]; the results go to a scratch folder.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "config/Patient.h"
#include "evaluation/PredictionResults.h"
#include "input/DataBlock.h"
#include "support/OneSourceProject.h"
#include "support/ScratchDir.h"

class OnlineRun : public ::testing::Test {
protected:
    void SetUp() override {
        SetOneSourceProject({"f1", "f2"}, {2.5, 5});
        project.timeAfterSeizure = 30;
        project.FPRmaxs = {10};
        project.constraints = 1;
        results.source = 0;
        results.dir = scratch.Dir();
        patient.realSeizures = {{1300, 1310}};
        patient.includePeriods = {{900, 1999}};
        patient.excludePeriods = {{2000, 2100}};
    }
    void TearDown() override { ResetProject(); }

    // One block of 100 samples 10 s apart from 1000 on; f1 rises above 2.5 just
    // before 1280 and 1510, f2 above 2.5 just before 1300 and above 5 just before 1310.
    static DataBlock Block() {
        DataBlock b;
        b.startTime = 1000;
        b.sampleDistance = 10;
        b.endTime = 1990;
        b.fileNames = {"rec1", "rec1"};
        b.data.assign(2, vec<double>(100, 0.0));
        b.data[0][28] = 3;
        b.data[0][51] = 3;
        b.data[1][30] = 3;
        b.data[1][31] = 6;
        return b;
    }

    std::string Read(const std::string& name) const { return ScratchDir::Read(scratch.File(name)); }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> results;
};
