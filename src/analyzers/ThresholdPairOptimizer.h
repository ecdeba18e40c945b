// The common part of the optimizers that let the threshold depend on the patient's
// state. Every ordered pair (t0, t1) of thresholds of the data source is one slot
// of the threshold dimension, t0 + t1 * T: its alarms are the crossings of t0 at
// times in the first state (day, awake) and those of t1 at times in the second
// state (night, asleep), merged in time order. The derived optimizer tells the
// state of a time.
#pragma once

#include <cstddef>
#include <span>
#include <vector>

#include "analyzers/OnlinePredictionOptimizer.h"

template <class S, class P>
class ThresholdPairOptimizer : public OnlinePredictionOptimizer<S, P> {
public:
    using OnlinePredictionOptimizer<S, P>::OnlinePredictionOptimizer;

protected:
    // Whether the pair's first threshold raises the alarms at time; the second
    // raises them at every other time.
    virtual bool UsesFirstThreshold(long time) const = 0;

private:
    using typename OnlinePredictionAnalyzer<S, P>::Alarms;

    std::size_t ThresholdSlots() const override;
    // Nothing decodes the code, and two pairs may share one: it only shows the
    // pair in the result files.
    double SlotThreshold(std::size_t slot) const override;
    void BeginFeature(const BreakthroughBlock* const* blocks, std::size_t count, std::size_t f) override;
    void SlotAlarms(const BreakthroughBlock* const* blocks, std::size_t count, std::size_t f, std::size_t k,
                    Alarms* lists) override;

    // The state of a crossing depends on its time alone, so it is told once per
    // block and threshold and serves the T pairs that use the threshold in that
    // state. The crossings of one feature in the blocks of a batch, parted by
    // state: m_inState[s] holds the list of block b and threshold t, ascending, up
    // to m_stateEnds[s][b * T + t], from where the list before it ends.
    std::vector<long> m_inState[2];
    std::vector<std::size_t> m_stateEnds[2];
    // The alarms of one pair in every block of the batch, block b up to m_mergedEnds[b].
    std::vector<long> m_merged;
    std::vector<std::size_t> m_mergedEnds;
};
