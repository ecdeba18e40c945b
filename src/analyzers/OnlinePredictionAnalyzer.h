// The common base of the online analyzers: one prediction system per combination
// of feature, SPH, SOP and threshold, the crossings of every block replayed into
// them together with the seizures, and, after the last block, the inter-ictal time
// and the seizures that can be predicted, against which the bookings are pruned.
//
// The crossings are kept while the data are read; the replay waits for the last
// block and then runs one feature at a time, so that only one feature's systems
// and bookings are alive at once: with all of them, memory grows with every
// feature, threshold, SPH and SOP a project adds, long before its data are large.
#pragma once

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <limits>
#include <span>
#include <type_traits>
#include <vector>

#include "config/AnalysisProject.h"
#include "evaluation/Breakthroughs.h"
#include "evaluation/OptimizerPipeline.h"
#include "input/DataBlock.h"
#include "config/Patient.h"
#include "base/Period.h"
#include "analyzers/PredictionAnalyzer.h"
#include "evaluation/PredictionResults.h"
#include "evaluation/PredictionSystem.h"
#include "base/helpers.h"
#include "base/helpers/svector.h"

// The prediction systems of an analyzer, indexed [feature][SPH][SOP][constraint][threshold].
// The analyzer creates and deletes the systems; the set frees only its lists.
template <class S>
class PredictionSystemSet : public vec<vec<vec<vec<vec<S*> > > > > {};

template <class S, class P>
class OnlinePredictionAnalyzer : public PredictionAnalyzer {
public:
    OnlinePredictionAnalyzer(const Patient& patient, PredictionResults<P>* results)
        : m_patient(patient), m_results(results) {}
    OnlinePredictionAnalyzer(const OnlinePredictionAnalyzer&) = delete;
    OnlinePredictionAnalyzer& operator=(const OnlinePredictionAnalyzer&) = delete;
    ~OnlinePredictionAnalyzer() override;

    void AnalyzeNewBlock(DataBlock&, DataBlock&) override {}
    void StartAnalysis() override {}
    void FinishAnalysis() override {}

    // Needs the results sized: one system for every parameter of the entire set,
    // bound to it.
    void CreatePredictionSystems();
    // The same for the parameters of feature f only; DeletePredictionSystems(f)
    // frees them again, and a feature without systems is left out of the replay.
    void CreatePredictionSystems(std::size_t f);
    void DeletePredictionSystems(std::size_t f);
    // Appends the crossings of the new block to the results; the last block plays no part.
    void AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock& lastDataBlock);
    // Replays seizures, data start, alarms and data end of one block into every system.
    void ProcessSignals(BreakthroughBlock& bTBlock);
    // The same for the results' crossing blocks first to last (not included), in
    // block order for each system.
    void ProcessSignals(std::size_t first, std::size_t last);
    // Needs the complete periods final, so it runs once, after the last block.
    void FindIIPandPS();
    void RemoveUnpredictableSeizuresAndFalseFalseAlarms(std::size_t f);
    void RemoveUnpredictableSeizuresAndFalseFalseAlarms(std::size_t f, std::size_t h, std::size_t o);

protected:
    const DataSource& Source() const { return project.dataSources[m_results->source]; }

    // After the last block: the inter-ictal time and the seizures that can be
    // predicted, and every parameter's seizure count and inter-ictal time.
    void FinishReading() {
        FindIIPandPS();
        StampSeizuresAndInterIctalTime(*m_results);
    }
    // After FinishReading, feature by feature: every crossing block of feature f
    // replayed into fresh systems, and their bookings pruned.
    void EvaluateFeature(std::size_t f) {
        CreatePredictionSystems(f);
        ProcessSignals(0, m_results->breakThroughBlocks.size());
        DeletePredictionSystems(f);
        RemoveUnpredictableSeizuresAndFalseFalseAlarms(f);
    }
    // Once the results hold what they need of feature f: the memory of its
    // bookings and, unless the analyzer writes or combines them, of its crossings.
    void ReleaseFeature(std::size_t f) { ::ReleaseFeature(*m_results, f, KeepsCrossings()); }
    virtual bool KeepsCrossings() const { return false; }
    // The steps of the finish that replay: FinishReading first, then per feature
    // EvaluateFeature before its results and ReleaseFeature after them.
    void SetReplaySteps(OptimizerSteps& steps) {
        if (m_allFeaturesAtOnce) {
            steps.prepare = [this] {
                FinishReading();
                for (std::size_t f = 0; f < m_results->parameterSet.size(); ++f) EvaluateFeature(f);
            };
            return;
        }
        steps.prepare = [this] { FinishReading(); };
        steps.evaluateFeature = [this](int f) { EvaluateFeature(static_cast<std::size_t>(f)); };
        steps.releaseFeature = [this](int f) { ReleaseFeature(static_cast<std::size_t>(f)); };
    }
    // Set by tests only: every feature evaluated before the results of the first,
    // every booking kept to the end and the result files written in one go. What
    // comes out must not differ from the course one feature at a time, which the
    // tests compare.
    bool m_allFeaturesAtOnce = false;

    // The replay hands the systems of one slot of the threshold dimension the
    // alarms of that slot, block by block. A slot is a threshold of the data
    // source, whose alarms are its crossings; an analyzer whose slots stand for
    // something else says here what their alarms are.
    using Alarms = std::span<const long>;
    // Before the slots of feature f are replayed for the blocks of a batch.
    virtual void BeginFeature(const BreakthroughBlock* const* /*blocks*/, std::size_t /*count*/, std::size_t /*f*/) {}
    // lists[b]: the alarms of slot k of feature f in blocks[b], ascending; they stay
    // valid until the next call.
    virtual void SlotAlarms(const BreakthroughBlock* const* blocks, std::size_t count, std::size_t f, std::size_t k,
                            Alarms* lists) {
        for (std::size_t b = 0; b < count; ++b) lists[b] = blocks[b]->data[f].times[k];
    }

    const Patient& m_patient;
    PredictionResults<P>* m_results;
    PredictionSystemSet<S> m_predictionSystems;

private:
    void ReplayBlocks(const BreakthroughBlock* const* blocks, std::size_t count);
    // Seizures, data start, the n alarms and data end of the time from start to end.
    void Replay(S* system, const long* alarms, std::size_t n, bool alarmsStrictlyRise, time_t start, time_t end);
    // Joins the alarm lists of the blocks into m_joined, if the base system may take
    // them as one list: rising strictly from block to block and none after the end
    // of its block.
    bool JoinAlarms(const BreakthroughBlock* const* blocks, std::size_t count, const Alarms* lists);
    // The position, from first on, of the next alarm the system has to be given:
    // alarms after its last one, within its quiet time, up to bound and before the
    // next seizure change nothing and are passed over (they must rise strictly).
    std::size_t SkipIgnored(const PredictionSystem& system, const long* alarms, std::size_t first, std::size_t n,
                            time_t bound, int nextSeizure) const;
    static time_t QuietUntil(const PredictionSystem& system);
    static bool RisesStrictly(Alarms alarms);

    std::vector<long> m_joined;  // alarms of one feature and slot over the blocks replayed
};

template <class S, class P>
OnlinePredictionAnalyzer<S, P>::~OnlinePredictionAnalyzer() {
    for (std::size_t f = 0; f < m_predictionSystems.size(); ++f) DeletePredictionSystems(f);
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::CreatePredictionSystems() {
    for (std::size_t f = 0; f < Source().featureSet.size(); ++f) CreatePredictionSystems(f);
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::CreatePredictionSystems(std::size_t f) {
    const std::size_t H = project.SPHs.size();
    const std::size_t O = project.SOPs.size();
    if (m_predictionSystems.size() <= f) m_predictionSystems.resize(Source().featureSet.size());
    DeletePredictionSystems(f);
    m_predictionSystems[f].resize(H);
    for (std::size_t h = 0; h < H; ++h) {
        m_predictionSystems[f][h].resize(O);
        for (std::size_t o = 0; o < O; ++o) {
            // As many slots as the entire set has: thresholds, or what an
            // analyzer evaluates in their place.
            const auto& parameters = m_results->parameterSet[f][h][o][0];
            m_predictionSystems[f][h][o].resize(1);
            m_predictionSystems[f][h][o][0].resize(parameters.size());
            for (std::size_t t = 0; t < parameters.size(); ++t) {
                S* system = new S();
                m_predictionSystems[f][h][o][0][t] = system;
                // Binding also gives the chaining system the SPH of its first alarm.
                system->SetParameter(parameters[t]);
            }
        }
    }
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::DeletePredictionSystems(std::size_t f) {
    if (f >= m_predictionSystems.size()) return;
    for (auto& bySPH : m_predictionSystems[f])
        for (auto& bySOP : bySPH)
            for (auto& byConstraint : bySOP)
                for (S*& system : byConstraint) {
                    delete system;
                    system = nullptr;
                }
    m_predictionSystems[f].clear();
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock&) {
    if (newDataBlock.endTime == newDataBlock.startTime) return;
    AppendBreakthroughs(*m_results, newDataBlock);
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::ProcessSignals(BreakthroughBlock& bTBlock) {
    const BreakthroughBlock* block = &bTBlock;
    ReplayBlocks(&block, 1);
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::ProcessSignals(std::size_t first, std::size_t last) {
    std::vector<const BreakthroughBlock*> blocks;
    for (std::size_t b = first; b < last; ++b) blocks.push_back(&m_results->breakThroughBlocks[b]);
    ReplayBlocks(blocks.data(), blocks.size());
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::ReplayBlocks(const BreakthroughBlock* const* blocks, std::size_t count) {
    if (count == 0) return;
    constexpr bool base = std::is_same_v<S, PredictionSystem>;
    // The data starts and ends of a base system only move it on in time, which its
    // next signal does as well, as long as time does not go back: blocks in time
    // order can be replayed into it as one stretch from the first start to the
    // last end.
    bool inOrder = true;
    for (std::size_t b = 1; b < count; ++b) inOrder = inOrder && blocks[b]->startTime >= blocks[b - 1]->endTime;

    // Feature and slot outermost: their alarm lists stay at hand for the systems
    // of every SPH and SOP, and each system takes all its blocks in a row.
    std::vector<Alarms> lists(count);
    std::vector<char> strictlyRise(count);
    for (std::size_t f = 0; f < m_predictionSystems.size(); ++f) {
        auto& byFeature = m_predictionSystems[f];
        if (byFeature.empty() || byFeature[0].empty()) continue;
        BeginFeature(blocks, count, f);
        for (std::size_t t = 0; t < byFeature[0][0][0].size(); ++t) {
            SlotAlarms(blocks, count, f, t, lists.data());
            if (base && inOrder && JoinAlarms(blocks, count, lists.data())) {
                for (auto& bySPH : byFeature)
                    for (auto& bySOP : bySPH)
                        Replay(bySOP[0][t], m_joined.data(), m_joined.size(), true, blocks[0]->startTime,
                               blocks[count - 1]->endTime);
                continue;
            }
            for (std::size_t b = 0; b < count; ++b) strictlyRise[b] = base && RisesStrictly(lists[b]);
            for (auto& bySPH : byFeature)
                for (auto& bySOP : bySPH)
                    for (std::size_t b = 0; b < count; ++b)
                        Replay(bySOP[0][t], lists[b].data(), lists[b].size(), strictlyRise[b] != 0,
                               blocks[b]->startTime, blocks[b]->endTime);
        }
    }
}

template <class S, class P>
bool OnlinePredictionAnalyzer<S, P>::RisesStrictly(Alarms alarms) {
    return std::adjacent_find(alarms.begin(), alarms.end(), [](long x, long y) { return y <= x; }) == alarms.end();
}

// Once a warning runs, or the time after a seizure, the base system ignores every
// alarm up to the end of that time: such an alarm only moves the warning from its
// SPH into its SOP, which the next event, never earlier, does as well. Alarms that
// change nothing can be passed over, so the replay costs per warning, not per
// crossing.
template <class S, class P>
time_t OnlinePredictionAnalyzer<S, P>::QuietUntil(const PredictionSystem& system) {
    return system.QuietUntil();
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::Replay(S* system, const long* alarms, std::size_t n, bool alarmsStrictlyRise,
                                            time_t start, time_t end) {
    const vec<TimePeriod>& seizures = m_patient.realSeizures;
    const int seizureCount = static_cast<int>(seizures.size());
    int k = system->GetLastSeizure() + 1;
    auto signalSeizure = [&]() {
        system->SignalSeizure(seizures[k]);
        system->SetLastSeizure(k);
        ++k;
    };

    while (k < seizureCount && seizures[k].startTime < start) signalSeizure();
    system->SignalDataStart(start);
    std::size_t i = 0;
    while (i < n) {
        if constexpr (std::is_same_v<S, PredictionSystem>) {
            if (alarmsStrictlyRise) {
                i = SkipIgnored(*system, alarms, i, n, end, k);
                if (i == n) break;
            }
        }
        const time_t a = alarms[i];
        while (k < seizureCount && seizures[k].startTime <= a) signalSeizure();
        if (a <= end) system->SignalAlarm(a, -1);
        ++i;
    }
    while (k < seizureCount && seizures[k].startTime < end) signalSeizure();
    system->SignalDataEnd(end);
}

template <class S, class P>
std::size_t OnlinePredictionAnalyzer<S, P>::SkipIgnored(const PredictionSystem& system, const long* alarms,
                                                        std::size_t first, std::size_t n, time_t bound,
                                                        int nextSeizure) const {
    std::size_t i = first;
    // Only alarms after the one that started the warning can be passed over
    // unseen: a repeated or earlier one has to reach the system and be reported.
    if (alarms[i] <= system.lastAlarmTime) return i;
    const vec<TimePeriod>& seizures = m_patient.realSeizures;
    bound = std::min<time_t>(bound, QuietUntil(system));
    if (nextSeizure < static_cast<int>(seizures.size()))
        bound = std::min<time_t>(bound, seizures[nextSeizure].startTime - 1);
    if (alarms[i] > bound) return i;
    // A warning usually passes over a few alarms only: those are looked at one by
    // one, longer runs are galloped over.
    const std::size_t near = std::min(n, i + 16);
    for (++i; i < near; ++i)
        if (alarms[i] > bound) return i;
    std::size_t step = 16;
    while (i + step < n && alarms[i + step] <= bound) {
        i += step;
        step *= 2;
    }
    return static_cast<std::size_t>(std::upper_bound(alarms + i, alarms + std::min(i + step, n), bound) - alarms);
}

template <class S, class P>
bool OnlinePredictionAnalyzer<S, P>::JoinAlarms(const BreakthroughBlock* const* blocks, std::size_t count,
                                                const Alarms* lists) {
    m_joined.clear();
    for (std::size_t b = 0; b < count; ++b) {
        const Alarms list = lists[b];
        if (list.empty()) continue;
        if (!m_joined.empty() && list.front() <= m_joined.back()) return false;
        if (list.back() > blocks[b]->endTime || !RisesStrictly(list)) return false;
        m_joined.insert(m_joined.end(), list.begin(), list.end());
    }
    return true;
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::FindIIPandPS() {
    const vec<TimePeriod>& complete = m_results->completePeriods;
    const vec<TimePeriod>& seizures = m_patient.realSeizures;
    // Period and seizure times plus or minus at most three durations: inside time_t by
    // the bounds of base/TimeBounds.h.
    const time_t A = project.timeAfterSeizure;
    for (std::size_t h = 0; h < project.SPHs.size(); ++h)
        for (std::size_t o = 0; o < project.SOPs.size(); ++o) {
            const time_t SPH = project.SPHs[h];
            const time_t SOP = project.SOPs[o];
            vec<TimePeriod>& interIctal = m_results->interIctalPeriods[h][o];
            // The last SPH + SOP of a stretch of complete data can never be judged.
            for (const TimePeriod& c : complete) {
                const time_t lastJudged = c.endTime - SPH - SOP;
                if (c.startTime < lastJudged) interIctal.push_back(TimePeriod(c.startTime, lastJudged));
            }

            for (std::size_t k = 0; k < seizures.size(); ++k) {
                const time_t s = seizures[k].startTime;
                const time_t e = seizures[k].endTime;
                const int p = GetPeriod(s - SPH - SOP, complete);
                bool usable = p >= 0 && GetPeriod(s - SPH, complete) == p;
                if (usable)
                    usable = k == 0 ? s > complete[p].startTime + SPH + SOP
                                    : s > seizures[k - 1].endTime + A + SPH + SOP;
                if (usable) {
                    m_results->usedSeizures[h][o].push_back(seizures[k]);
                    // The SPH before the seizure stays inter-ictal: a warning started
                    // there, which the seizure ends too early, counts as false.
                    SubtractPeriod(interIctal, TimePeriod(s - SPH - SOP, s - SPH));
                    SubtractPeriod(interIctal, TimePeriod(s, e + A));
                } else {
                    m_results->unusedSeizures[h][o].push_back(seizures[k]);
                    time_t from = s - SPH - SOP;
                    if (k > 0 && seizures[k - 1].startTime > from) from = seizures[k - 1].startTime;
                    SubtractPeriod(interIctal, TimePeriod(from, e + A));
                }
            }
        }
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::RemoveUnpredictableSeizuresAndFalseFalseAlarms(std::size_t f) {
    for (std::size_t h = 0; h < m_results->parameterSet[f].size(); ++h)
        for (std::size_t o = 0; o < m_results->parameterSet[f][h].size(); ++o)
            RemoveUnpredictableSeizuresAndFalseFalseAlarms(f, h, o);
}

template <class S, class P>
void OnlinePredictionAnalyzer<S, P>::RemoveUnpredictableSeizuresAndFalseFalseAlarms(std::size_t f, std::size_t h,
                                                                                    std::size_t o) {
    for (P* p : m_results->parameterSet[f][h][o][0])
        p->RemoveUnpredictableSeizuresAndFalseFalseAlarms(m_results->usedSeizures[h][o],
                                                          m_results->unusedSeizures[h][o],
                                                          m_results->interIctalPeriods[h][o]);
}
