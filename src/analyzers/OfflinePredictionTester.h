// The analyzer of "OfflineTesting" projects: every threshold of every feature is
// evaluated on the data as in the optimizing offline mode, and then each best
// threshold that an earlier optimizing run stored in the results folder takes over
// the evaluation of its threshold. It chooses nothing itself.
#pragma once

#include "analyzers/OfflinePredictionAnalyzer.h"

class OfflinePredictionTester : public OfflinePredictionAnalyzer {
public:
    // Opens the stored file, which the results cannot hold yet, only to end the
    // run before any data are read when it is not there.
    OfflinePredictionTester(Patient& patient, PredictionResults<Parameter>* results);

    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override;
    // Sizes the results, reads the stored best thresholds and stamps the entire set.
    void StartAnalysis() override;
    void FinishAnalysis() override;

    // Stamps every combination of the entire set and starts every refractory end at -1.
    void FillResults();
    void CalcTestThresholds(int f);
    // XML results under the names "testThresholds.txt" and "testFeatures.txt" (+
    // "Times" before ".txt" with the alarm lists) and the patient's exclude,
    // include and seizure periods.
    void WriteResults(bool withTimes);
};
