/*
 * Runs the offline optimizing course over the categorising base. The constructor sizes the results
 * and switches off false-alarm windows. Each block only appends its crossings. FinishAnalysis
 * builds the pipeline steps in order: the prepare step resizes the results, works out the periods
 * and fills the parameters. The base then categorises one feature at a time, the best thresholds
 * of that feature follow, and the best features are chosen across them. Last come the text result
 * files and the patient periods.
 */
#include "analyzers/OfflinePredictionOptimizer.h"

#include <string>

#include "base/Log.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/PeriodFiles.h"

OfflinePredictionOptimizer::OfflinePredictionOptimizer(Patient& patient, PredictionResults<Parameter>* results)
    : OfflinePredictionAnalyzer(patient, results) {
    // Nothing this analyzer writes or chooses by reads the false-alarm windows.
    results->keepFalseAlarmTimes = false;
    // Sized once here and again in the finish's prepare step, before AnalysePeriods appends to the
    // period tables.
    ResizeResults();
}

void OfflinePredictionOptimizer::ResizeResults() {
    const DataSource& ds = project.dataSources[m_results->source];
    // The dimensions are feature, SPH, SOP, FPRmax and threshold counts, cast to int for Resize.
    m_results->Resize(static_cast<int>(ds.featureSet.size()), static_cast<int>(project.SPHs.size()),
                      static_cast<int>(project.SOPs.size()), static_cast<int>(project.FPRmaxs.size()),
                      static_cast<int>(ds.thresholds.size()));
}

void OfflinePredictionOptimizer::StartAnalysis() {}

void OfflinePredictionOptimizer::AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    AddNewBreakthroughs(newDataBlock, lastDataBlock);
}

void OfflinePredictionOptimizer::FinishAnalysis() {
    OptimizerSteps steps;
    SetCategorizingSteps(steps, [this] {
        // Resizing comes first so that AnalysePeriods appends to period tables of the right shape.
        ResizeResults();
        AnalysePeriods();
        FillResults();
    });
    steps.afterFeature = [this](int f) { OptimizeThresholds(f); };
    steps.chooseFeatures = [this] { OptimizeFeatures(); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(*m_results, steps);
}

void OfflinePredictionOptimizer::FillResults() {
    const DataSource& ds = project.dataSources[m_results->source];
    ResetAnalysisTime();
    NameCombinations(m_results->parameterSet, ds, [&](size_t t, Parameter* p) {
        // Each parameter gets the first FPRmax only. Slot t of every SPH and SOP holds threshold t
        // of the data source.
        p->SetFPRmax(project.FPRmaxs[0]);
        p->SetThreshold(ds.thresholds[t]);
    });
    // This reads the periods and used seizures that AnalysePeriods produced, so FillResults has to
    // run after it.
    StampSeizuresAndInterIctalTime(*m_results);
}

void OfflinePredictionOptimizer::WriteResults(bool withTimes) {
    const std::string& dir = m_results->dir;
    // For example, withTimes true gives "bestThresholdsTimes.txt" and false gives
    // "bestThresholds.txt".
    const std::string ts = withTimes ? "Times" : "";
    m_results->bestThresholds.SaveResultsToTextFile(dir + "bestThresholds" + ts + ".txt", withTimes);
    m_results->bestFeatures.SaveResultsToTextFile(dir + "bestFeatures" + ts + ".txt", withTimes);
    WritePatientPeriods(dir, m_patient);
}

void OfflinePredictionOptimizer::OptimizeThresholds(int f) { m_results->CalcBestThresholds(f); }

// Chooses across features from the best thresholds that CalcBestThresholds left for each one.
void OfflinePredictionOptimizer::OptimizeFeatures() { m_results->CalcBestFeatures(); }
