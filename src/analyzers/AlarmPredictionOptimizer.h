// Alarm testing: evaluates alarm times computed elsewhere and stored in an alarms
// file, in place of crossings found in feature data. Every feature, SPH, SOP and
// threshold gets a prediction system that replays the file's alarms of its feature
// and threshold together with the seizures; FPR, TFW and sensitivity of every
// combination are written, with the windows of its false alarms. Nothing is chosen.
#pragma once

#include <string>

#include "analyzers/OnlinePredictionAnalyzer.h"

template <class S, class P>
class AlarmPredictionOptimizer : public OnlinePredictionAnalyzer<S, P> {
public:
    // Reads the alarms file; a file that cannot be read or does not fit the data
    // source ends the run.
    AlarmPredictionOptimizer(const Patient& patient, PredictionResults<P>* results, const std::string& alarmsFile);

    void AnalyzeNewBlock(DataBlock&, DataBlock&) override {}
    void StartAnalysis() override;
    // The complete periods are the periods to use: all is evaluated and written here.
    void FinishAnalysis() override;

    void FillResults();
    // Replays the alarms of the file that lie in the complete periods, and the
    // seizures, into every system, and then the end of the data.
    void ProcessSignals();
    void WriteResults(bool withTimes);

private:
    // The alarms of feature f and threshold t as the file lists them, in data[f].times[t].
    BreakthroughBlock m_bTBlock;
};
