/*
 * Runs the offline testing course. The constructor switches off false-alarm windows and loads the
 * results folder. StartAnalysis reads the stored best thresholds, stamps the tested combinations
 * and clears the refractory ends. Blocks only append crossings. In the finish, the prepare step
 * works out the periods and stamps the seizure counts. Each feature is then categorised and its
 * test thresholds are calculated, and the XML files are written.
 */
#include "analyzers/OfflinePredictionTester.h"

#include <string>

#include "evaluation/OptimizerPipeline.h"
#include "evaluation/PeriodFiles.h"
#include "evaluation/StoredThresholds.h"

OfflinePredictionTester::OfflinePredictionTester(Patient& patient, PredictionResults<Parameter>* results)
    : OfflinePredictionAnalyzer(patient, results) {
    // Nothing this analyzer writes reads the false-alarm windows.
    results->keepFalseAlarmTimes = false;
    results->LoadFromFiles(results->dir);
}

void OfflinePredictionTester::StartAnalysis() {
    LoadStoredThresholds(*m_results);
    FillResults();
}

void OfflinePredictionTester::AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    AddNewBreakthroughs(newDataBlock, lastDataBlock);
}

void OfflinePredictionTester::FinishAnalysis() {
    // The results keep their size from the start: sizing them again would drop
    // the stored thresholds.
    OptimizerSteps steps;
    SetCategorizingSteps(steps, [this] {
        // Periods come first, because the stamping reads the seizure counts and the inter-ictal
        // time they give.
        AnalysePeriods();
        StampSeizuresAndInterIctalTime(*m_results);
    });
    steps.namesFeatures = false;
    // Runs for each feature after its alarms have been categorised by the base's steps.
    steps.afterFeature = [this](int f) { CalcTestThresholds(f); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(*m_results, steps);
}

void OfflinePredictionTester::FillResults() {
    StampTestedCombinations(*m_results);
    ResetAnalysisTime();
}

// The leading :: calls the free function of the same name instead of this member.
void OfflinePredictionTester::CalcTestThresholds(int f) { ::CalcTestThresholds(*m_results, f); }

void OfflinePredictionTester::WriteResults(bool withTimes) {
    const std::string& dir = m_results->dir;
    const std::string ts = withTimes ? "Times" : "";
    // These use the optimizer's file names with "test" in place of "best", but are written as XML.
    m_results->bestThresholds.SaveResultsToXMLFile(dir + "testThresholds" + ts + ".txt", withTimes);
    m_results->bestFeatures.SaveResultsToXMLFile(dir + "testFeatures" + ts + ".txt", withTimes);
    WritePatientPeriods(dir, m_patient);
}
