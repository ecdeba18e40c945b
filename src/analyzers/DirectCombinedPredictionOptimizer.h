// The analyzer of the directly combined step: as the combined one, but for each
// SPH and SOP only the pair of the thresholds that the two sources' best features
// chose is evaluated, so the combined data source has a single threshold.
#pragma once

#include "analyzers/CombinedPredictionOptimizer.h"

template <class S, class P>
class DirectCombinedPredictionOptimizer : public CombinedPredictionOptimizer<S, P> {
public:
    using CombinedPredictionOptimizer<S, P>::CombinedPredictionOptimizer;

    // Reads the window length first and the minimum distance second, whatever
    // their order in the project, so that the log shows them in this order.
    void StartAnalysis() override;
    // The index of the threshold of data source `source` that is exactly the one its
    // best feature's best result uses (the last equal one); f is not used.
    int DetermineBestThreshold(int source, int f, int h, int o, int m);

protected:
    // Only the pair of the two best thresholds.
    void EvaluatePairs(int h, int o, int fp0, int fp1) override;
};
