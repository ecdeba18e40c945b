// The difference optimizer: the online optimizer with another crossing rule. A
// threshold is an offset above the feature's own moving median over the last 1200
// seconds, and an alarm is a rise of the feature above its median plus the
// threshold. Start, replay, finish and result files are the online optimizer's.
#pragma once

#include "analyzers/OnlinePredictionOptimizer.h"
#include "input/MedianSmoother.h"

template <class S, class P>
class OnlineDiffOptimizer : public OnlinePredictionOptimizer<S, P> {
public:
    OnlineDiffOptimizer(const Patient& patient, PredictionResults<P>* results);

    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override;
    // Closes the ".thr" files, then evaluates and writes as the online optimizer does.
    void FinishAnalysis() override;

    // Smooths the block with the optimizer's own median, writing the medians to the
    // ".thr" files, and appends the block's rises above median plus threshold.
    void AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock& lastDataBlock);

private:
    // Apart from any smoother the project configures; it carries its window from one
    // connected block to the next.
    MedianSmoother m_medianSmoother{1200, true, ".thr", "threshold"};
};
