/*
 * Gives each feature T * T threshold slots and produces each slot's alarms in two passes.
 * BeginFeature parts the feature's crossings once by state, for each block and threshold.
 * SlotAlarms then merges, for pair k, one list from each state per block. BeginFeature must run
 * for a feature before any SlotAlarms call on it. The alarm lists that SlotAlarms returns are
 * views into m_merged, so they last only until the next call refills it.
 */
#include "analyzers/ThresholdPairOptimizer.h"

#include <algorithm>
#include <iterator>

#include "evaluation/Parameter.h"
#include "evaluation/PredictionSystem.h"

template <class S, class P>
std::size_t ThresholdPairOptimizer<S, P>::ThresholdSlots() const {
    const std::size_t T = this->Source().thresholds.size();
    return T * T;
}

template <class S, class P>
double ThresholdPairOptimizer<S, P>::SlotThreshold(std::size_t slot) const {
    const vec<double>& thresholds = this->Source().thresholds;
    const std::size_t T = thresholds.size();
    // The slot is t0 + t1 * T, so slot / T is the second-state index and slot % T the first. With
    // thresholds {0.1, 0.2, 0.3} and slot 5, this gives 1000 * 0.2 + 0.3 = 200.3.
    return 1000.0 * thresholds[slot / T] + thresholds[slot % T];
}

template <class S, class P>
void ThresholdPairOptimizer<S, P>::BeginFeature(const BreakthroughBlock* const* blocks, std::size_t count,
                                                std::size_t f) {
    for (int s = 0; s < 2; ++s) {
        m_inState[s].clear();
        m_stateEnds[s].clear();
    }
    for (std::size_t b = 0; b < count; ++b)
        for (const AlarmList& crossings : blocks[b]->data[f].times) {
            // Each crossing goes to exactly one state, and each state keeps the ascending order of
            // the source list.
            for (long time : crossings) m_inState[UsesFirstThreshold(time) ? 0 : 1].push_back(time);
            // One end is pushed per block and threshold, so the list of block b and threshold t
            // ends at index b * T + t. This holds as long as every block holds T lists for f.
            for (int s = 0; s < 2; ++s) m_stateEnds[s].push_back(m_inState[s].size());
        }
}

template <class S, class P>
void ThresholdPairOptimizer<S, P>::SlotAlarms(const BreakthroughBlock* const*, std::size_t count, std::size_t,
                                              std::size_t k, Alarms* lists) {
    const std::size_t T = this->Source().thresholds.size();
    // State 0 takes k % T and state 1 takes k / T. For T = 3 and k = 5, these are thresholds 2 and
    // 1.
    const std::size_t byState[2] = {k % T, k / T};
    m_merged.clear();
    m_mergedEnds.resize(count);
    for (std::size_t b = 0; b < count; ++b) {
        const long* from[2];
        const long* to[2];
        for (int s = 0; s < 2; ++s) {
            const std::size_t list = b * T + byState[s];
            from[s] = m_inState[s].data() + (list == 0 ? 0 : m_stateEnds[s][list - 1]);
            to[s] = m_inState[s].data() + m_stateEnds[s][list];
        }
        // The two lists hold no time in common: a time has one state.
        std::merge(from[0], to[0], from[1], to[1], std::back_inserter(m_merged));
        m_mergedEnds[b] = m_merged.size();
    }
    for (std::size_t b = 0; b < count; ++b) {
        const std::size_t begin = b == 0 ? 0 : m_mergedEnds[b - 1];
        // The views are built only after all merging, because back_inserter may reallocate
        // m_merged and move earlier blocks.
        lists[b] = Alarms(m_merged.data() + begin, m_mergedEnds[b] - begin);
    }
}

template class ThresholdPairOptimizer<PredictionSystem, Parameter>;
