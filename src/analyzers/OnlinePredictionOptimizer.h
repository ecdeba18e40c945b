// The analyzer of the optimizing online modes: the crossings of every block are
// kept as it arrives; after the last one, feature by feature, they are replayed,
// the alarms judged, FPR, TFW and sensitivity computed and the best threshold
// chosen; then the best feature for every SPH, SOP and constraint value, and
// everything written to the results folder of the patient and data source.
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <ostream>
#include <string>

#include "analyzers/OnlinePredictionAnalyzer.h"
#include "base/Log.h"
#include "base/OutputFile.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/PeriodFiles.h"
#include "evaluation/ResultSpool.h"

template <class S, class P>
class OnlinePredictionOptimizer : public OnlinePredictionAnalyzer<S, P> {
public:
    OnlinePredictionOptimizer(const Patient& patient, PredictionResults<P>* results)
        : OnlinePredictionAnalyzer<S, P>(patient, results) {
        // Nothing this analyzer writes or chooses by reads the false-alarm windows.
        results->keepFalseAlarmTimes = false;
        analyzeLog.log("Constructor!");
    }

    void StartAnalysis() override;
    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override;
    void FinishAnalysis() override;

    void FillResults();
    void OptimizeThresholds(int f) { this->m_results->CalcBestThresholds(f); }
    void OptimizeFeatures() { this->m_results->CalcBestFeatures(); }
    void WriteResults(bool withTimes);

protected:
    // The crossing lists serve the breakthroughs file and the combined step after
    // their replay.
    bool KeepsCrossings() const override { return project.saveBreakthroughs || IsCombinedType(project.projectType); }
    // The course of one block: a block without time is passed over unlogged; else
    // the log lines around addBreakthroughs, which appends the block's crossings.
    // Derived optimizers that find crossings by another rule pass their own step.
    template <class AddBreakthroughs>
    void AnalyzeBlock(const DataBlock& newDataBlock, AddBreakthroughs addBreakthroughs);

    // The log lines that name the mode; the optimizers derived from this one name
    // themselves.
    struct ModeLines {
        std::string start = "Start!";
        std::string block = "AnalyzeNewBlock!";
        std::string finish = "Starting to finish!";
    };
    ModeLines m_lines;

    // The threshold dimension of the entire set: one slot per threshold of the data
    // source, each showing its threshold, unless a derived optimizer evaluates
    // something else per slot.
    virtual std::size_t ThresholdSlots() const { return this->Source().thresholds.size(); }
    virtual double SlotThreshold(std::size_t slot) const { return this->Source().thresholds[slot]; }

private:
    // Beside the results, like the period files: one that cannot be opened is
    // reported and the run goes on.
    void WriteBreakthroughs(const std::string& filename);
    // "parameters.txt" and "parametersTimes.txt" take each feature's lines once it
    // is evaluated, so that its bookings need not wait for the end of the run.
    std::array<std::unique_ptr<ResultSpool>, 2> m_parameterSpools;
};

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::StartAnalysis() {
    analyzeLog.log(m_lines.start);
    this->m_results->Resize(static_cast<int>(this->Source().featureSet.size()), static_cast<int>(project.SPHs.size()),
                            static_cast<int>(project.SOPs.size()), project.constraints,
                            static_cast<int>(ThresholdSlots()));
    analyzeLog.log("Resized!");
    FillResults();
    analyzeLog.log("Finished Start!");
}

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::FillResults() {
    const DataSource& source = this->Source();
    NameCombinations(this->m_results->parameterSet, source, [&](std::size_t t, P* p) {
        p->SetFPRmax(-1.0);
        p->SetTFWmax(-1.0);
        p->SetThreshold(SlotThreshold(t));
    });
    StampSeizuresAndInterIctalTime(*this->m_results);
}

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    AnalyzeBlock(newDataBlock, [&] { this->AddNewBreakthroughs(newDataBlock, lastDataBlock); });
}

template <class S, class P>
template <class AddBreakthroughs>
void OnlinePredictionOptimizer<S, P>::AnalyzeBlock(const DataBlock& newDataBlock, AddBreakthroughs addBreakthroughs) {
    if (newDataBlock.endTime <= newDataBlock.startTime) return;
    analyzeLog.log(m_lines.block);
    addBreakthroughs();
    // The replay waits for the last block (see OnlinePredictionAnalyzer); the
    // lines still frame each block in the log.
    analyzeLog.log("Processing signals");
    analyzeLog.log("Processed signals");
}

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::FinishAnalysis() {
    OptimizerSteps steps;
    steps.finishLine = m_lines.finish;
    this->SetReplaySteps(steps);
    if (project.saveExhaustiveResults && steps.releaseFeature) {
        for (auto& spool : m_parameterSpools) spool = std::make_unique<ResultSpool>();
        steps.releaseFeature = [this, release = steps.releaseFeature](int f) {
            for (bool withTimes : {false, true})
                m_parameterSpools[withTimes]->Add([&](std::ostream& lines) {
                    this->m_results->parameterSet.WriteTextLines(lines, static_cast<std::size_t>(f), withTimes);
                });
            release(f);
        };
    }
    steps.afterFeature = [this](int f) { OptimizeThresholds(f); };
    steps.chooseFeatures = [this] { OptimizeFeatures(); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(*this->m_results, steps);
}

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::WriteResults(bool withTimes) {
    PredictionResults<P>& r = *this->m_results;
    const std::string& D = r.dir;
    const std::string X = withTimes ? "Times" : "";
    r.bestThresholds.SaveResultsToTextFile(D + "bestThresholds" + X + ".txt", withTimes);
    r.bestFeatures.SaveResultsToTextFile(D + "bestFeatures" + X + ".txt", withTimes);
    if (project.saveExhaustiveResults) {
        if (m_parameterSpools[withTimes])
            m_parameterSpools[withTimes]->MoveTo(D + "parameters" + X + ".txt");
        else
            r.parameterSet.SaveResultsToTextFile(D + "parameters" + X + ".txt", withTimes);
    }
    if (project.saveBreakthroughs && withTimes) WriteBreakthroughs(D + "breakThroughs.txt");
    WritePatientPeriods(D, this->m_patient);
    WritePeriodTables(r);
    r.parameterSet.WriteExtraData(D);
    r.bestFeatures.WriteExtraData(D);
    r.bestThresholds.WriteExtraData(D);
}

template <class S, class P>
void OnlinePredictionOptimizer<S, P>::WriteBreakthroughs(const std::string& filename) {
    OutputFile out(filename, IfNotWritten::Warn);
    if (!out.IsOpen()) return;
    std::ostream& file = out.Stream();
    const DataSource& source = this->Source();
    const std::size_t F = source.featureSet.size();
    const std::size_t T = source.thresholds.size();
    const auto& blocks = this->m_results->breakThroughBlocks;
    for (const BreakthroughBlock& b : blocks) {
        bool matches = b.data.size() == F;
        for (std::size_t f = 0; matches && f < F; ++f) matches = b.data[f].times.size() == T;
        if (!matches) analyzeLog.error("Mismatch between breakthroughblocks & feature number!");
    }
    // Without a block the file stays empty.
    for (std::size_t f = 0; f < F && !blocks.empty(); ++f)
        for (std::size_t t = 0; t < T; ++t) {
            file << source.featureSet[f].getAbbreviation() << "\t" << source.thresholds[t] << "\t";
            for (const BreakthroughBlock& b : blocks)
                for (long time : b.data[f].times[t]) file << time << "\t";
            file << "\n";
        }
    out.Close();
}
