// Alarm testing: evaluates alarm times computed elsewhere and stored in an alarms
// file, in place of crossings found in feature data. Every feature, SPH, SOP and
// threshold gets a prediction system that replays the file's alarms of its feature
// and threshold together with the seizures; FPR, TFW and sensitivity of every
// combination are written, with the windows of its false alarms. Nothing is chosen.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "analyzers/OnlinePredictionAnalyzer.h"
#include "evaluation/ResultSpool.h"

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
    // The same for the systems of feature f.
    void ProcessSignals(std::size_t f);
    void WriteResults(bool withTimes);

private:
    // ProcessSignals(f) into systems of feature f made for it and freed after it.
    void ReplayFeature(std::size_t f);
    void WriteFalseAlarmPeriods(std::ostream& file, std::size_t f);

    // The alarms file, named in the warnings about its lines.
    std::string m_alarmsFile;
    // The alarms of feature f and threshold t as the file lists them, in data[f].times[t].
    BreakthroughBlock m_bTBlock;
    // The lines of "parameters.txt", "parametersTimes.txt" and
    // "falseAlarmPeriods.txt", feature by feature as each is evaluated.
    std::array<std::unique_ptr<ResultSpool>, 3> m_spools;
};
