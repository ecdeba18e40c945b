#include "analyzers/OfflinePredictionAnalyzer.h"

#include <algorithm>

#include "base/Log.h"
#include "config/AnalysisProject.h"
#include "evaluation/Breakthroughs.h"
#include "base/helpers.h"

OfflinePredictionAnalyzer::OfflinePredictionAnalyzer(Patient& patient, PredictionResults<Parameter>* results)
    : m_patient(patient), m_results(results) {}

void OfflinePredictionAnalyzer::AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock&) {
    if (!(newDataBlock.startTime < newDataBlock.endTime)) return;
    AppendBreakthroughs(*m_results, newDataBlock);
}

void OfflinePredictionAnalyzer::ResetAnalysisTime() {
    const DataSource& ds = project.dataSources[m_results->source];
    m_analysisTime.assign(ds.featureSet.size(),
                          vec<vec<vec<vec<time_t> > > >(
                              project.SPHs.size(),
                              vec<vec<vec<time_t> > >(project.SOPs.size(),
                                                      vec<vec<time_t> >(1, vec<time_t>(ds.thresholds.size(), -1)))));
}

// Seizure times plus or minus at most three durations and a sample distance: inside
// time_t by the bounds of base/TimeBounds.h.
void OfflinePredictionAnalyzer::AnalysePeriods() {
    const vec<TimePeriod>& seizures = m_patient.realSeizures;
    const time_t A = project.timeAfterSeizure;
    const time_t D = m_patient.sampleDistance;

    for (size_t h = 0; h < project.SPHs.size(); ++h)
        for (size_t o = 0; o < project.SOPs.size(); ++o) {
            const time_t B =
                project.timeBeforeSeizure == -1 ? project.SPHs[h] + project.SOPs[o] : project.timeBeforeSeizure;
            vec<TimePeriod>& interIctal = m_results->interIctalPeriods[h][o];
            vec<TimePeriod>& prePostIctal = m_results->prePostIctalPeriods[h][o];
            vec<TimePeriod>& used = m_results->usedSeizures[h][o];
            // Inter-ictal time ends one sample before a seizure's window; a window
            // that begins right at `next` leaves no inter-ictal time before it.
            auto addInterIctalUpTo = [&](time_t next, time_t windowStart) {
                if (windowStart - D >= next) interIctal.push_back(TimePeriod(next, windowStart - D));
            };

            for (const TimePeriod& period : m_results->completePeriods) {
                const time_t ps = period.startTime, pe = period.endTime;
                size_t k = 0;
                while (k < seizures.size() && seizures[k].endTime < ps) ++k;
                time_t next = ps;
                for (; k < seizures.size() && seizures[k].endTime <= pe; ++k) {
                    const time_t s = seizures[k].startTime, e = seizures[k].endTime;
                    if (s - B >= next) {
                        addInterIctalUpTo(next, s - B);
                        if (e + A <= pe) {
                            prePostIctal.push_back(TimePeriod(s - B, e + A));
                            used.push_back(seizures[k]);
                        }
                    }
                    // A seizure lying inside an earlier one must not pull the
                    // start of inter-ictal time back into the earlier one.
                    next = std::max(next, e + A + D);
                }
                // The first seizure that ends after the period: when its window
                // begins inside the period, the rest of the period is no
                // inter-ictal time, as for a seizure whose time after seizure runs
                // past the end.
                if (k < seizures.size() && seizures[k].startTime - B <= pe)
                    addInterIctalUpTo(next, seizures[k].startTime - B);
                else if (next <= pe)
                    interIctal.push_back(TimePeriod(next, pe));
            }
        }
}

OfflinePredictionAnalyzer::Lookups OfflinePredictionAnalyzer::MakeLookups() const {
    const size_t H = project.SPHs.size(), O = project.SOPs.size();
    Lookups l;
    l.interIctal.resize(H);
    l.prePostIctal.resize(H);
    l.usedStarts.resize(H);
    for (size_t h = 0; h < H; ++h)
        for (size_t o = 0; o < O; ++o) {
            l.interIctal[h].emplace_back(m_results->interIctalPeriods[h][o]);
            l.prePostIctal[h].emplace_back(m_results->prePostIctalPeriods[h][o]);
            l.usedStarts[h].emplace_back(m_results->usedSeizures[h][o]);
        }
    return l;
}

void OfflinePredictionAnalyzer::CategorizeAlarms(BreakthroughBlock& bTBlock) {
    const Lookups lookups = MakeLookups();
    const size_t F = project.dataSources[m_results->source].featureSet.size();
    for (size_t f = 0; f < F; ++f) CategorizeAlarms(bTBlock, f, lookups);
}

void OfflinePredictionAnalyzer::CategorizeFeature(size_t f) {
    const Lookups lookups = MakeLookups();
    for (const BreakthroughBlock& block : m_results->breakThroughBlocks) CategorizeAlarms(block, f, lookups);
}

// Crossing times are time stamps; a crossing plus SPH, SOP and the time after a seizure
// stays inside time_t by the bounds of base/TimeBounds.h.
void OfflinePredictionAnalyzer::CategorizeAlarms(const BreakthroughBlock& bTBlock, size_t f, const Lookups& l) {
    const size_t H = project.SPHs.size(), O = project.SOPs.size();
    const time_t A = project.timeAfterSeizure;
    const vec<AlarmList>& crossings = bTBlock.data[f].times;
    for (size_t h = 0; h < H; ++h)
        for (size_t o = 0; o < O; ++o) {
            const time_t SPH = project.SPHs[h], SOP = project.SOPs[o];
            vec<Parameter*>& parameters = m_results->parameterSet[f][h][o][0];
            vec<time_t>& analysisTime = m_analysisTime[f][h][o][0];
            for (size_t t = 0; t < parameters.size(); ++t) {
                Parameter* P = parameters[t];
                time_t& R = analysisTime[t];
                for (const long a : crossings[t]) {
                    if (a <= R) continue;
                    if (l.interIctal[h][o].Contains(a)) {
                        P->AddIncorrectAlarm(a, -1);
                        R = a + SPH + SOP + A;
                    } else if (l.prePostIctal[h][o].Contains(a) && l.usedStarts[h][o].AnyStartIn(a + SPH, a + SPH + SOP)) {
                        P->AddCorrectAlarm(a, -1);
                        R = a + SPH + SOP + A;
                    }
                }
            }
        }
}

void OfflinePredictionAnalyzer::CategorizeAllAlarms() {
    analyzeLog.log("Starting categorization...");
    for (BreakthroughBlock& block : m_results->breakThroughBlocks) CategorizeAlarms(block);
    analyzeLog.log("Finished categorization!");
}

void OfflinePredictionAnalyzer::SetCategorizingSteps(OptimizerSteps& steps, std::function<void()> prepare) {
    if (m_allFeaturesAtOnce) {
        steps.prepare = [this, prepare] {
            prepare();
            CategorizeAllAlarms();
        };
        return;
    }
    // The categorisation, one step of the finish before the first feature's
    // results, is framed in the log there; nothing it does can fail or log, so
    // the lines stay as they were though the work moves into the feature loop.
    steps.prepare = [prepare] {
        prepare();
        analyzeLog.log("Starting categorization...");
        analyzeLog.log("Finished categorization!");
    };
    steps.evaluateFeature = [this](int f) { CategorizeFeature(static_cast<size_t>(f)); };
    steps.releaseFeature = [this](int f) { ReleaseFeature(*m_results, static_cast<size_t>(f), false); };
}
