// The project that the offline analyzer tests start from: one data source, SPH 10,
// SOP 20 and a time after seizure of 50, so that a seizure's window begins
// SPH + SOP = 30 s before it and a booked alarm at a passes over crossings up to
// a + 80.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "config/Patient.h"
#include "evaluation/PredictionResults.h"
#include "input/DataBlock.h"
#include "support/OneSourceProject.h"
#include "support/ScratchDir.h"

inline void SetOfflineProject(const vec<std::string>& abbreviations, vec<double> thresholds, time_t stay = 0) {
    SetOneSourceProject(abbreviations, std::move(thresholds));
    project.dataSources[0].stayAboveBelowTime = stay;
    project.timeBeforeSeizure = -1;
    project.timeAfterSeizure = 50;
}

// The run of the offline optimizer and tester tests: features f0 and f1 with the
// thresholds 5 and 8, FPRmax 1 and 10. One seizure [500, 510] in one complete
// period [0, 900] read at 10 s per sample: inter-ictal time [0, 460] and
// [570, 900] (790 s), the seizure used.
class OfflineRun : public ::testing::Test {
protected:
    void SetUp() override {
        SetOfflineProject({"f0", "f1"}, {5, 8});
        project.FPRmaxs = {1.0, 10.0};
        project.constraints = 2;
        patient.realSeizures = {TimePeriod(500, 510)};
        patient.excludePeriods = {TimePeriod(10, 20)};
        patient.includePeriods = {TimePeriod(0, 1000)};
        patient.sampleDistance = 10;
        results.source = 0;
        results.dir = scratch.Dir();
    }
    void TearDown() override { ResetProject(); }

    // The one block of the run, [0, 900], every value of both features 0.
    static DataBlock Block() {
        DataBlock block;
        block.startTime = 0;
        block.endTime = 900;
        block.sampleDistance = 10;
        block.data.assign(2, vec<double>(91, 0.0));
        return block;
    }

    std::string Read(const std::string& name) const { return ScratchDir::Read(scratch.File(name)); }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> results;
};
