/*
 * Runs the combined optimizer's start, reading every window length before any minimum distance.
 * For each SPH and SOP it then evaluates one threshold pair only: for each of the two sources, the
 * index FindBestThreshold gives for that source's best feature at the first SOP constraint slot.
 */
#include "analyzers/DirectCombinedPredictionOptimizer.h"

#include "base/Log.h"
#include "base/helpers.h"
#include "evaluation/PredictionSystem.h"

template <class S, class P>
void DirectCombinedPredictionOptimizer<S, P>::StartAnalysis() {
    this->BeginStart();
    for (const PredictionParameter& parameter : project.predictionParameters)
        this->ReadCombinationWindowLength(parameter);
    for (const PredictionParameter& parameter : project.predictionParameters)
        this->ReadMinCombinationDistance(parameter);
}

template <class S, class P>
int DirectCombinedPredictionOptimizer<S, P>::DetermineBestThreshold(int source, int, int h, int o, int m) {
    const int found = this->FindBestThreshold(this->ResultsOf(source), this->SourceOf(source), h, o, m);
    // A negative index is logged together with the threshold held by the best feature's result,
    // and is still returned to the caller.
    if (found < 0)
        analyzeLog.error("Threshold " + ToString(this->ResultsOf(source).bestFeatures[0][h][o][m][0]->threshold) +
                         " not found!");
    return found;
}

template <class S, class P>
void DirectCombinedPredictionOptimizer<S, P>::EvaluatePairs(int h, int o, int fp0, int fp1) {
    const int tp0 = DetermineBestThreshold(0, fp0, h, o, 0);
    const int tp1 = DetermineBestThreshold(1, fp1, h, o, 0);
    // fp0 and fp1 choose the features, but the two threshold indices do not depend on them.
    this->EvaluatePair(h, o, fp0, tp0, fp1, tp1, 0);
}

template class DirectCombinedPredictionOptimizer<PredictionSystem, Parameter>;
