// The analyzer of "OfflineOptimizing" projects: collects the crossings while the
// data are read, evaluates every feature, SPH, SOP and threshold at the end,
// chooses the best threshold per feature and the best feature, and writes them.
#pragma once

#include "analyzers/OfflinePredictionAnalyzer.h"

class OfflinePredictionOptimizer : public OfflinePredictionAnalyzer {
public:
    // Sizes the results for the data source, one best slot per FPRmax value.
    OfflinePredictionOptimizer(Patient& patient, PredictionResults<Parameter>* results);

    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override;
    void StartAnalysis() override;
    void FinishAnalysis() override;

    // Gives every parameter of the entire set its settings, seizure count and
    // inter-ictal time, and starts every refractory end at -1.
    void FillResults();
    // "bestThresholds" and "bestFeatures" (+ "Times" with the alarm lists) and the
    // patient's exclude, include and seizure periods.
    void WriteResults(bool withTimes);
    void OptimizeThresholds(int f);
    void OptimizeFeatures();

private:
    void ResizeResults();
};
