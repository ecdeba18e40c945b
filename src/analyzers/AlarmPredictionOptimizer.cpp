#include "analyzers/AlarmPredictionOptimizer.h"

#include <cstddef>
#include <memory>
#include <ostream>
#include <vector>

#include "base/Log.h"
#include "base/OutputFile.h"
#include "base/Period.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "evaluation/AlarmsFile.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/Parameter.h"
#include "evaluation/PeriodFiles.h"
#include "evaluation/PredictionSystem.h"
#include "evaluation/ResultSpool.h"

template <class S, class P>
AlarmPredictionOptimizer<S, P>::AlarmPredictionOptimizer(const Patient& patient, PredictionResults<P>* results,
                                                         const std::string& alarmsFile)
    : OnlinePredictionAnalyzer<S, P>(patient, results), m_alarmsFile(alarmsFile) {
    ReadAlarmsFile(alarmsFile, this->Source(), m_bTBlock.data);
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::StartAnalysis() {
    analyzeLog.log("Starting alarm analysis");
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::FinishAnalysis() {
    PredictionResults<P>& results = *this->m_results;
    const bool byFeature = !this->m_allFeaturesAtOnce;
    if (byFeature)
        for (auto& spool : m_spools) spool = std::make_unique<ResultSpool>();
    const std::size_t F = this->Source().featureSet.size();
    // The pruning keeps only false alarms in inter-ictal time; a run that finds
    // another has gone wrong somewhere and must not write results.
    std::vector<std::vector<PeriodLookup> > interIctal;  // [SPH][SOP], once the periods are final
    auto checkFalseAlarms = [&](std::size_t f) {
        if (interIctal.empty())
            for (const auto& bySPH : results.interIctalPeriods) interIctal.emplace_back(bySPH.begin(), bySPH.end());
        const auto& byFeature = results.parameterSet[f];
        for (std::size_t h = 0; h < byFeature.size(); ++h)
            for (std::size_t o = 0; o < byFeature[h].size(); ++o)
                for (const P* p : byFeature[h][o][0])
                    for (long a : p->incorrects)
                        if (!interIctal[h][o].Contains(a))
                            analyzeLog.error("Incorrect alarm at " + ToString<long>(a) +
                                             " is not in an interIctalPeriod");
    };
    // One feature at a time, its results follow its replay at once and its lines
    // go to the spools, so that its bookings are freed before the next feature is
    // replayed. Nothing of that logs: every feature's replay, with its warnings and
    // an error that ends the run, stands between the two lines that frame it.
    auto judgeFeature = [&](std::size_t f) {
        this->RemoveUnpredictableSeizuresAndFalseFalseAlarms(f);
        results.CalcFPRsTFWs(static_cast<int>(f));
        results.CalcSensitivities(static_cast<int>(f));
        checkFalseAlarms(f);
        for (bool withTimes : {false, true})
            m_spools[withTimes]->Add(
                [&](std::ostream& lines) { results.parameterSet.WriteTextLines(lines, f, withTimes); });
        m_spools[2]->Add([&](std::ostream& lines) { WriteFalseAlarmPeriods(lines, f); });
        ReleaseFeature(results, f, true);
        vec<AlarmList>().swap(m_bTBlock.data[f].times);
    };
    OptimizerSteps steps;
    steps.prepare = [&] {
        results.Resize(static_cast<int>(F), static_cast<int>(project.SPHs.size()),
                       static_cast<int>(project.SOPs.size()), static_cast<int>(project.FPRmaxs.size()),
                       static_cast<int>(this->Source().thresholds.size()));
        this->FindIIPandPS();
        FillResults();
        analyzeLog.log("Processing signals...");
        for (std::size_t f = 0; f < F; ++f) {
            ReplayFeature(f);
            if (byFeature) judgeFeature(f);
        }
        analyzeLog.log("Finished categorization!");
        if (!byFeature)
            for (std::size_t f = 0; f < F; ++f) this->RemoveUnpredictableSeizuresAndFalseFalseAlarms(f);
    };
    steps.judgedInPrepare = byFeature;
    steps.namesFeatures = false;
    steps.afterFeature = [&](int f) { checkFalseAlarms(static_cast<std::size_t>(f)); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(results, steps);
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::FillResults() {
    const DataSource& source = this->Source();
    StampSeizuresAndInterIctalTime(*this->m_results);
    NameCombinations(this->m_results->parameterSet, source, [&](std::size_t t, P* p) {
        p->SetFPRmax(project.FPRmaxs[0]);
        p->SetThreshold(source.thresholds[t]);
    });
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::ProcessSignals() {
    for (std::size_t f = 0; f < m_bTBlock.data.size(); ++f) ProcessSignals(f);
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::ReplayFeature(std::size_t f) {
    this->CreatePredictionSystems(f);
    ProcessSignals(f);
    this->DeletePredictionSystems(f);
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::ProcessSignals(std::size_t f) {
    const vec<TimePeriod>& complete = this->m_results->completePeriods;
    const vec<TimePeriod>& seizures = this->m_patient.realSeizures;
    const int seizureCount = static_cast<int>(seizures.size());
    const time_t E = complete.back().endTime;
    const PeriodLookup inComplete(complete);

    // The alarms of each threshold that lie in the complete periods, shared by the
    // systems of every SPH and SOP; the others count nowhere.
    const std::size_t T = m_bTBlock.data[f].times.size();  // the file's lines of each feature
    std::vector<std::vector<long> > replayed(T);
    for (std::size_t t = 0; t < T; ++t)
        for (long a : m_bTBlock.data[f].times[t])
            if (inComplete.Contains(a)) replayed[t].push_back(a);

    if (f < this->m_predictionSystems.size())
        for (auto& bySPH : this->m_predictionSystems[f])
            for (auto& bySOP : bySPH)
                for (std::size_t t = 0; t < T; ++t) {
                    S* system = bySOP[0][t];
                    int k = system->GetLastSeizure() + 1;
                    // A seizure ending after the data stops the seizures for good. One
                    // that starts outside the complete periods cannot be judged: it is
                    // passed over, but counts as seen.
                    auto seizureStep = [&] {
                        if (inComplete.Contains(seizures[k].startTime)) system->SignalSeizure(seizures[k]);
                        system->SetLastSeizure(k);
                        ++k;
                    };
                    // A seizure at an alarm's second comes after the alarm.
                    for (long a : replayed[t]) {
                        while (k < seizureCount && seizures[k].startTime < a && seizures[k].endTime <= E)
                            seizureStep();
                        // The system passes over an alarm before its last one with a
                        // warning; here the warning says where the alarm stands.
                        if (a < system->GetLastAlarmTime()) {
                            analyzeLog.warning("The alarm at " + ToString<long>(a) + " lies in the past! (alarms file " +
                                               m_alarmsFile + ", line " + ToString(f * T + t + 1) + ")");
                            continue;
                        }
                        system->SignalAlarm(a, -1);
                    }
                    while (k < seizureCount && seizures[k].endTime <= E) seizureStep();
                    if (E < system->GetLastSeizureTime()) analyzeLog.error("Seizure occurred after endtime!");
                    if (E < system->GetLastAlarmTime()) analyzeLog.error("Alarm occurred after endtime!");
                    system->SignalDataEnd(E);
                }
}

template <class S, class P>
void AlarmPredictionOptimizer<S, P>::WriteResults(bool withTimes) {
    PredictionResults<P>& results = *this->m_results;
    const std::string& dir = results.dir;
    const std::string parameters = dir + "parameters" + (withTimes ? "Times" : "") + ".txt";
    if (m_spools[withTimes])
        m_spools[withTimes]->MoveTo(parameters);
    else
        results.parameterSet.SaveResultsToTextFile(parameters, withTimes);
    WritePatientPeriods(dir, this->m_patient);
    WritePeriodTables(results);

    const std::string falseAlarms = dir + "falseAlarmPeriods.txt";
    if (m_spools[2]) {
        m_spools[2]->MoveTo(falseAlarms, IfNotWritten::Warn);
        return;
    }
    OutputFile file(falseAlarms, IfNotWritten::Warn);
    if (!file.IsOpen()) return;
    for (std::size_t f = 0; f < results.parameterSet.size(); ++f) WriteFalseAlarmPeriods(file.Stream(), f);
    file.Close();
}

// Per SPH, SOP and threshold of feature f: the settings, then the window
// "start-end;" of every false alarm.
template <class S, class P>
void AlarmPredictionOptimizer<S, P>::WriteFalseAlarmPeriods(std::ostream& file, std::size_t f) {
    const auto& byFeature = this->m_results->parameterSet[f];
    const DataSource& source = this->Source();
    for (std::size_t h = 0; h < byFeature.size(); ++h)
        for (std::size_t o = 0; o < byFeature[h].size(); ++o)
            for (std::size_t t = 0; t < byFeature[h][o][0].size(); ++t) {
                file << project.SPHs[h] << "\t" << project.SOPs[o] << "\t" << project.FPRmaxs[0] << "\t"
                     << source.thresholds[t] << "\t";
                for (const TimePeriod& window : byFeature[h][o][0][t]->falseAlarmTimes)
                    file << window.startTime << "-" << window.endTime << ";";
                file << "\n";
            }
}

// Alarm testing exists for the base prediction system only.
template class AlarmPredictionOptimizer<PredictionSystem, Parameter>;
