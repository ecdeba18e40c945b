/*
 * Runs the combined step inside FinishAnalysis: a prepare callback sizes the results, intersects
 * both sources' period tables, gathers each source's crossings into one block per source, finds
 * where the data ends and then, per SPH and SOP, replays the joined alarms of every threshold pair
 * into a fresh prediction system. StartAnalysis has to run first, since it sets the window length
 * and minimum distance that EvaluatePair reads. m_crossings points either into a source's kept
 * block or into m_bTBlock0 or m_bTBlock1, so the kept results must outlive the step.
 * KeepOnlyWhatTheStepReads runs earlier, after each source's own analysis, and leaves the single
 * block that CollectCrossings then uses in place.
 */
#include "analyzers/CombinedPredictionOptimizer.h"

#include <algorithm>
#include <cstddef>

#include "base/Log.h"
#include "base/helpers.h"
#include "config/PredictionParameters.h"
#include "evaluation/OptimizerPipeline.h"
#include "evaluation/PeriodFiles.h"
#include "evaluation/PredictionSystem.h"

template <class S, class P>
CombinedPredictionOptimizer<S, P>::CombinedPredictionOptimizer(Patient& patient, PredictionResults<P>* results0,
                                                               PredictionResults<P>* results1,
                                                               PredictionResults<P>* resultsNew, JoinRule rule)
    : OnlinePredictionAnalyzer<S, P>(patient, resultsNew), m_results0(results0), m_results1(results1), m_rule(rule) {
    // Nothing this analyzer writes or chooses by reads the false-alarm windows.
    resultsNew->keepFalseAlarmTimes = false;
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::AnalyzeNewBlock(DataBlock&, DataBlock&) {
    // Crossings come from the kept results, so a block here is reported as an error.
    analyzeLog.error("Not implemented!");
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::BeginStart() {
    analyzeLog.log("Starting combined analysis");
    // Zeroed so that a project without these parameters combines with a zero window and no minimum
    // distance.
    m_combinationWindowLength = 0;
    m_minCombinationDistance = 0;
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::StartAnalysis() {
    BeginStart();
    // Each parameter is offered to both readers, which act only on their own name; a name listed
    // twice leaves the later value.
    for (const PredictionParameter& parameter : project.predictionParameters) {
        ReadCombinationWindowLength(parameter);
        ReadMinCombinationDistance(parameter);
    }
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::ReadCombinationWindowLength(const PredictionParameter& parameter) {
    if (parameter.name != kCombinationWindowLength) return;
    // When the window follows the SOP, m_combinationWindowLength stays as BeginStart left it and
    // EvaluatePair takes project.SOPs[o] instead.
    m_bUseSOPAsCombinationWindowLength = IsSOPWindow(parameter);
    if (m_bUseSOPAsCombinationWindowLength) {
        analyzeLog.log("Using the value of SOP for the length of the combination window.");
    } else {
        // Read once before, right after "project.xml", where a value that cannot be meant ends the run.
        m_combinationWindowLength = ReadCombinationDuration(parameter, project.projectFile);
        analyzeLog.log("Using a length for the combination window of " + ToString(m_combinationWindowLength));
    }
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::ReadMinCombinationDistance(const PredictionParameter& parameter) {
    if (parameter.name != kMinCombinationDistance) return;
    m_minCombinationDistance = ReadCombinationDuration(parameter, project.projectFile);
    analyzeLog.log("Using a minimum combination distance of " + ToString(m_minCombinationDistance));
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::FinishAnalysis() {
    OptimizerSteps steps;
    steps.namesFeatures = false;
    steps.prepare = [this] {
        // The project file holds exactly one FPRmax for the combined types, so the
        // one constraint slot of the entire set serves every choice.
        this->m_results->Resize(1, static_cast<int>(project.SPHs.size()), static_cast<int>(project.SOPs.size()),
                                static_cast<int>(project.FPRmaxs.size()),
                                static_cast<int>(this->Source().thresholds.size()));
        // The crossings and the data end are set before ProcessSignals, which reads m_crossings,
        // m_haveDataEnd and m_dataEnd.
        IntersectPeriodTables();
        FillResults();
        analyzeLog.log("Starting categorization...");
        CollectCrossings(*m_results0, 0, m_bTBlock0);
        CollectCrossings(*m_results1, 1, m_bTBlock1);
        FindDataEnd();
        analyzeLog.log("Processing signals...");
        ProcessSignals();
        analyzeLog.log("Finished categorization!");
    };
    // Judging each SPH and SOP as soon as its pairs are booked keeps the bookings
    // of one SPH and SOP alive at a time, not those of every pair of all of them.
    steps.judgedInPrepare = !this->m_allFeaturesAtOnce;
    // When every booking is kept, JudgeSlot only prunes and the best pairs are chosen here over
    // all SPHs and SOPs together.
    steps.afterFeature = [this](int) { OptimizeCombinedThresholds(); };
    steps.writeResults = [this](bool withTimes) { WriteResults(withTimes); };
    RunOptimizerPipeline(*this->m_results, steps);
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::IntersectPeriodTables() {
    for (std::size_t h = 0; h < project.SPHs.size(); ++h)
        for (std::size_t o = 0; o < project.SOPs.size(); ++o) {
            // A copy of source 0's periods is cut to what source 1 shares; source 0's kept tables
            // stay untouched.
            vec<TimePeriod> interIctal = m_results0->interIctalPeriods[h][o];
            IntersectPeriods(interIctal, m_results1->interIctalPeriods[h][o]);
            this->m_results->interIctalPeriods[h][o] = std::move(interIctal);
            vec<TimePeriod> used = m_results0->usedSeizures[h][o];
            IntersectPeriods(used, m_results1->usedSeizures[h][o]);
            this->m_results->usedSeizures[h][o] = std::move(used);
        }
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::FillResults() {
    // The one feature and the threshold numbers of the combined data source stand
    // until ProcessSignals names and codes what each slot evaluates. The TFW
    // constraint is left as a new parameter has it.
    const DataSource& source = this->Source();
    NameCombinations(this->m_results->parameterSet, source, [&](std::size_t t, P* p) {
        // Every slot gets the one FPRmax and its own threshold, t running over the combined
        // source's thresholds.
        p->SetFPRmax(project.FPRmaxs[0]);
        p->SetThreshold(source.thresholds[t]);
    });
    StampSeizuresAndInterIctalTime(*this->m_results);
}

namespace {

// The crossings of feature f and threshold t of every block, one after the other.
AlarmList JoinBlocks(const vec<BreakthroughBlock>& blocks, std::size_t f, std::size_t t) {
    // Counting first lets one reserve hold every crossing, so the inserts never reallocate; the
    // blocks' order is kept.
    AlarmList all;
    std::size_t count = 0;
    for (const BreakthroughBlock& block : blocks) count += block.data[f].times[t].size();
    all.reserve(count);
    for (const BreakthroughBlock& block : blocks) {
        const AlarmList& list = block.data[f].times[t];
        all.insert(all.end(), list.begin(), list.end());
    }
    return all;
}

}  // namespace

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::CollectCrossings(const PredictionResults<P>& from, int source,
                                                         BreakthroughBlock& into) {
    // Any source other than 0 is treated as 1.
    const int index = source == 0 ? 0 : 1;
    // With one block, as KeepOnlyWhatTheStepReads leaves it, that block is used in place and into
    // stays empty.
    if (from.breakThroughBlocks.size() == 1) {
        m_crossings[index] = &from.breakThroughBlocks[0];
        return;
    }
    const std::size_t F = SourceOf(source).featureSet.size();
    const std::size_t T = SourceOf(source).thresholds.size();
    into.data.assign(F, BreakThroughs());
    for (std::size_t f = 0; f < F; ++f) {
        into.data[f].times.resize(T);
        for (std::size_t t = 0; t < T; ++t) into.data[f].times[t] = JoinBlocks(from.breakThroughBlocks, f, t);
    }
    m_crossings[index] = &into;
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::KeepOnlyWhatTheStepReads(PredictionResults<P>& kept, const DataSource& source,
                                                                 bool direct) {
    // FindBestFeature below still reads bestFeatures, which this call has to leave intact.
    kept.FreeEntireSet();
    const std::size_t F = source.featureSet.size();
    const std::size_t T = source.thresholds.size();
    // read[f][t] marks the lists kept: with T = 3 and best feature 2, not direct marks read[2][0]
    // to read[2][2]; direct with best threshold 1 marks read[2][1] alone.
    vec<vec<char> > read(F, vec<char>(T, 0));
    for (int h = 0; h < static_cast<int>(project.SPHs.size()); ++h)
        for (int o = 0; o < static_cast<int>(project.SOPs.size()); ++o) {
            // A choice the source does not hold ends the step later, where it is
            // looked up; nothing of it is kept.
            const int f = FindBestFeature(kept, source, h, o, 0);
            if (f < 0) continue;
            // If direct and the best threshold is not found, t is -1 and no threshold of f is
            // marked, so nothing of f is kept.
            const int t = direct ? FindBestThreshold(kept, source, h, o, 0) : -1;
            for (std::size_t k = 0; k < T; ++k)
                if (!direct || static_cast<int>(k) == t) read[f][k] = 1;
        }
    BreakthroughBlock joined;
    joined.data.assign(F, BreakThroughs());
    for (std::size_t f = 0; f < F; ++f) {
        joined.data[f].times.resize(T);
        for (std::size_t t = 0; t < T; ++t) {
            if (read[f][t]) joined.data[f].times[t] = JoinBlocks(kept.breakThroughBlocks, f, t);
            // Each list goes as soon as it is joined or known to be unread.
            for (BreakthroughBlock& block : kept.breakThroughBlocks) AlarmList().swap(block.data[f].times[t]);
        }
    }
    // The emptied blocks are dropped and their storage released, leaving exactly one block.
    kept.breakThroughBlocks.clear();
    kept.breakThroughBlocks.shrink_to_fit();
    kept.breakThroughBlocks.push_back(std::move(joined));
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::FindDataEnd() {
    // The data end is the later end of the two sources' last complete periods; a source with none
    // adds nothing, and with neither Replay signals no data end.
    m_haveDataEnd = false;
    for (const PredictionResults<P>* from : {m_results0, m_results1}) {
        if (from->completePeriods.empty()) continue;
        const time_t end = from->completePeriods.back().endTime;
        m_dataEnd = m_haveDataEnd ? std::max(m_dataEnd, end) : end;
        m_haveDataEnd = true;
    }
}

template <class S, class P>
int CombinedPredictionOptimizer<S, P>::FindBestFeature(const PredictionResults<P>& results, const DataSource& source,
                                                       int h, int o, int m) {
    const std::string& best = results.bestFeatures[0][h][o][m][0]->feature;
    const vec<Feature>& features = source.featureSet;
    int found = -1;
    for (std::size_t k = 0; k < features.size(); ++k)
        if (features[k].getAbbreviation() == best) found = static_cast<int>(k);
    return found;
}

template <class S, class P>
int CombinedPredictionOptimizer<S, P>::FindBestThreshold(const PredictionResults<P>& results,
                                                         const DataSource& source, int h, int o, int m) {
    // Thresholds are compared with exact ==, so the stored best threshold must be the very double
    // listed in the source.
    const double best = results.bestFeatures[0][h][o][m][0]->threshold;
    const vec<double>& thresholds = source.thresholds;
    int found = -1;
    for (std::size_t k = 0; k < thresholds.size(); ++k)
        if (thresholds[k] == best) found = static_cast<int>(k);
    return found;
}

template <class S, class P>
int CombinedPredictionOptimizer<S, P>::DetermineBestFeature(int source, int h, int o, int m) {
    const int found = FindBestFeature(ResultsOf(source), SourceOf(source), h, o, m);
    // A missing feature is reported with every abbreviation the source has, quoted and
    // comma-separated, and -1 is still returned.
    if (found < 0) {
        const DataSource& ds = SourceOf(source);
        std::string features;
        for (const Feature& f : ds.featureSet)
            features += (features.empty() ? "\"" : ", \"") + f.getAbbreviation() + "\"";
        analyzeLog.error("Feature " + ToString(-1) + " not found! The best feature of the data source \"" + ds.name +
                         "\" (type \"" + ds.type + "\") for the SPH " + ToString(project.SPHs[h]) + " and the SOP " +
                         ToString(project.SOPs[o]) + " is \"" + ResultsOf(source).bestFeatures[0][h][o][m][0]->feature +
                         "\", which is none of its features (" + features + ")!");
    }
    return found;
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::ProcessSignals() {
    for (int h = 0; h < static_cast<int>(project.SPHs.size()); ++h)
        for (int o = 0; o < static_cast<int>(project.SOPs.size()); ++o) {
            // m is 0: only the first entry of each source's best features is combined.
            const int fp0 = DetermineBestFeature(0, h, o, 0);
            const int fp1 = DetermineBestFeature(1, h, o, 0);
            EvaluatePairs(h, o, fp0, fp1);
            JudgeSlot(h, o);
        }
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::EvaluatePairs(int h, int o, int fp0, int fp1) {
    const int T0 = static_cast<int>(SourceOf(0).thresholds.size());
    const int T1 = static_cast<int>(SourceOf(1).thresholds.size());
    for (int tp0 = 0; tp0 < T0; ++tp0)
        for (int tp1 = 0; tp1 < T1; ++tp1) EvaluatePair(h, o, fp0, tp0, fp1, tp1, tp0 + tp1 * T0);
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::EvaluatePair(int h, int o, int fp0, int tp0, int fp1, int tp1, int slot) {
    const DataSource& source0 = SourceOf(0);
    const DataSource& source1 = SourceOf(1);
    P* p = this->m_results->parameterSet[0][h][o][0][slot];
    // The slot is named by the two abbreviations joined by a dot, and its threshold holds the code
    // of both thresholds.
    p->SetFeature(source0.featureSet[fp0].getAbbreviation() + "." + source1.featureSet[fp1].getAbbreviation());
    p->SetThreshold(CombinedThresholdCode(source0.thresholds[tp0], source1.thresholds[tp1]));
    // With the SOP as window, a SOP of 1800 joins crossings within 1800 of each other for that o.
    const time_t window = m_bUseSOPAsCombinationWindowLength ? project.SOPs[o] : m_combinationWindowLength;
    CrossingJoin join(m_crossings[0]->data[fp0].times[tp0], m_crossings[1]->data[fp1].times[tp1], m_rule, window,
                      m_minCombinationDistance);
    // A system serves one pair only, from its first alarm to the end of the data.
    S system;
    system.SetParameter(p);
    Replay(&system, join);
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::JudgeSlot(int h, int o) {
    // Pruning always runs for h and o; with every booking kept, the rest waits for
    // OptimizeCombinedThresholds.
    this->RemoveUnpredictableSeizuresAndFalseFalseAlarms(0, static_cast<std::size_t>(h), static_cast<std::size_t>(o));
    if (this->m_allFeaturesAtOnce) return;
    PredictionResults<P>& r = *this->m_results;
    r.CalcFPRsTFWs(0, h, o);
    r.CalcSensitivities(0, h, o);
    r.CalcBestThresholds(0, h, o);
    // Freed only after the best threshold of h and o is chosen, since the calculations above read
    // these alarms.
    for (P* p : r.parameterSet[0][h][o][0]) p->FreeAlarms();
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::Replay(S* system, CrossingJoin& join) {
    const vec<TimePeriod>& seizures = this->m_patient.realSeizures;
    const int count = static_cast<int>(seizures.size());
    // k starts after the system's last seizure, so the seizures are walked in order and each is
    // signalled once.
    int k = system->GetLastSeizure() + 1;
    auto signalSeizure = [&] {
        system->SignalSeizure(seizures[k]);
        system->SetLastSeizure(k);
        ++k;
    };
    CombinedAlarm alarm;
    while (join.Peek(alarm)) {
        // Alarms during a warning or the time after a seizure change nothing, up to
        // the next seizure (which an alarm in its own second still comes before).
        // A repeat of the warning's own alarm is given, to be reported.
        if (alarm.time > system->GetLastAlarmTime()) {
            time_t quiet = system->QuietUntil();
            if (k < count) quiet = std::min(quiet, seizures[k].startTime);
            // With a warning quiet until 500 and the next seizure at 450, an alarm at 420 skips
            // the join through 450; the next alarm then lets the seizure at 450 be signalled
            // first.
            if (alarm.time <= quiet) {
                join.SkipThrough(quiet);
                continue;
            }
        }
        // A seizure at the alarm's own second comes after the alarm.
        while (k < count && seizures[k].startTime < alarm.time) signalSeizure();
        system->SignalAlarm(alarm.time, alarm.comb);
        join.Pop();
    }
    // Every seizure left, whatever its time.
    while (k < count) signalSeizure();
    if (m_haveDataEnd) system->SignalDataEnd(m_dataEnd);
}

template <class S, class P>
void CombinedPredictionOptimizer<S, P>::WriteResults(bool withTimes) {
    PredictionResults<P>& r = *this->m_results;
    r.bestThresholds.SaveResultsToTextFile(r.dir + "combined" + (withTimes ? "Times" : "") + ".txt", withTimes);
    WritePatientPeriods(r.dir, this->m_patient);
    WritePeriodTables(r);
}

// The members are defined in this file, so only PredictionSystem with Parameter is compiled for
// use elsewhere.
template class CombinedPredictionOptimizer<PredictionSystem, Parameter>;
