// The analyzer of "OnlineTesting" projects: every threshold of every feature is
// replayed through its own prediction system as in the optimizing online mode, and
// after the last block each best threshold that an earlier optimizing run stored
// in the results folder takes over the evaluation of its threshold on this data.
// It chooses nothing itself.
#pragma once

#include <string>

#include "analyzers/OnlinePredictionAnalyzer.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/PeriodFiles.h"
#include "evaluation/StoredThresholds.h"

template <class S, class P>
class OnlinePredictionTester : public OnlinePredictionAnalyzer<S, P> {
public:
    OnlinePredictionTester(const Patient& patient, PredictionResults<P>* results)
        : OnlinePredictionAnalyzer<S, P>(patient, results) {
        // Nothing this analyzer writes reads the false-alarm windows.
        results->keepFalseAlarmTimes = false;
    }

    // A stored file that cannot be read ends the run here, before any data.
    void StartAnalysis() override {
        LoadStoredThresholds(*this->m_results);
        FillResults();
    }
    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override {
        if (newDataBlock.endTime <= newDataBlock.startTime) return;
        this->AddNewBreakthroughs(newDataBlock, lastDataBlock);
    }
    void FinishAnalysis() override;

    // The systems read SPH and SOP from their parameters, so the stamping has to
    // come before the replay.
    void FillResults() { StampTestedCombinations(*this->m_results); }
    void CalcTestThresholds(int f) { ::CalcTestThresholds(*this->m_results, f); }
    // "testThresholds" and "testFeatures" (+ "Times" with the alarm lists), the
    // patient's exclude, include and seizure periods and the period tables.
    void WriteResults(bool withTimes);
};

template <class S, class P>
void OnlinePredictionTester<S, P>::FinishAnalysis() {
    OptimizerSteps steps;
    this->SetReplaySteps(steps);
    steps.namesFeatures = false;
    steps.afterFeature = [this](int f) { CalcTestThresholds(f); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(*this->m_results, steps);
}

template <class S, class P>
void OnlinePredictionTester<S, P>::WriteResults(bool withTimes) {
    PredictionResults<P>& r = *this->m_results;
    const std::string ts = withTimes ? "Times" : "";
    r.bestThresholds.SaveResultsToTextFile(r.dir + "testThresholds" + ts + ".txt", withTimes);
    r.bestFeatures.SaveResultsToTextFile(r.dir + "testFeatures" + ts + ".txt", withTimes);
    WritePatientPeriods(r.dir, this->m_patient);
    WritePeriodTables(r);
}
