#include "analyzers/OfflinePredictionOptimizer.h"

#include <fstream>
#include <string>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "base/helpers.h"

OfflinePredictionOptimizer::OfflinePredictionOptimizer(Patient& patient, PredictionResults<Parameter>* results)
    : OfflinePredictionAnalyzer(patient, results) {
    // Nothing this analyzer writes or chooses by reads the false-alarm windows.
    results->keepFalseAlarmTimes = false;
    ResizeResults();
}

void OfflinePredictionOptimizer::ResizeResults() {
    const DataSource& ds = project.dataSources[m_results->source];
    m_results->Resize(static_cast<int>(ds.featureSet.size()), static_cast<int>(project.SPHs.size()),
                      static_cast<int>(project.SOPs.size()), static_cast<int>(project.FPRmaxs.size()),
                      static_cast<int>(ds.thresholds.size()));
}

void OfflinePredictionOptimizer::StartAnalysis() {}

void OfflinePredictionOptimizer::AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    AddNewBreakthroughs(newDataBlock, lastDataBlock);
}

void OfflinePredictionOptimizer::FinishAnalysis() {
    analyzeLog.log("Starting to finish!");
    ResizeResults();
    AnalysePeriods();
    FillResults();

    analyzeLog.log("Starting categorization...");
    for (BreakthroughBlock& block : m_results->breakThroughBlocks) CategorizeAlarms(block);
    analyzeLog.log("Finished categorization!");

    const vec<Feature>& features = project.dataSources[m_results->source].featureSet;
    for (size_t f = 0; f < features.size(); ++f) {
        analyzeLog.log("Optimizing feature " + features[f].m_sAbbreviation);
        m_results->CalcFPRsTFWs(static_cast<int>(f));
        m_results->CalcSensitivities(static_cast<int>(f));
        m_results->CalcBestThresholds(static_cast<int>(f));
    }
    analyzeLog.log("Calculating best features!");
    m_results->CalcBestFeatures();

    analyzeLog.log("Writing results.");
    WriteResults(false);
    WriteResults(true);
}

void OfflinePredictionOptimizer::FillResults() {
    const DataSource& ds = project.dataSources[m_results->source];
    ResetAnalysisTime();
    for (size_t f = 0; f < ds.featureSet.size(); ++f) {
        for (size_t h = 0; h < project.SPHs.size(); ++h) {
            for (size_t o = 0; o < project.SOPs.size(); ++o) {
                const int usedSeizures = static_cast<int>(m_results->usedSeizures[h][o].size());
                const time_t interIctalTime = SumPeriods(m_results->interIctalPeriods[h][o]);
                for (size_t t = 0; t < ds.thresholds.size(); ++t) {
                    Parameter* P = m_results->parameterSet[f][h][o][0][t];
                    P->SetFeature(ds.featureSet[f].m_sAbbreviation);
                    P->SetUsedSeizures(usedSeizures);
                    P->SetInterIctalTime(interIctalTime);
                    P->SetSOP(project.SOPs[o]);
                    P->SetSPH(project.SPHs[h]);
                    P->SetFPRmax(project.FPRmaxs[0]);
                    P->SetThreshold(ds.thresholds[t]);
                }
            }
        }
    }
}

void OfflinePredictionOptimizer::WriteResults(bool withTimes) {
    const std::string& dir = m_results->dir;
    const std::string ts = withTimes ? "Times" : "";
    m_results->bestThresholds.SaveResultsToTextFile(dir + "bestThresholds" + ts + ".txt", withTimes);
    m_results->bestFeatures.SaveResultsToTextFile(dir + "bestFeatures" + ts + ".txt", withTimes);
    // Copies of the patient's periods beside the results; a file that cannot be
    // opened is left out and the run goes on.
    std::ofstream(dir + "excludePeriods.txt") << m_patient.excludePeriods;
    std::ofstream(dir + "includePeriods.txt") << m_patient.includePeriods;
    std::ofstream(dir + "realSeizures.txt") << m_patient.realSeizures;
}

void OfflinePredictionOptimizer::OptimizeThresholds(int f) { m_results->CalcBestThresholds(f); }

void OfflinePredictionOptimizer::OptimizeFeatures() { m_results->CalcBestFeatures(); }
