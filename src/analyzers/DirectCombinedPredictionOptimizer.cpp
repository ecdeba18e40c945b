#include "analyzers/DirectCombinedPredictionOptimizer.h"

#include <cstddef>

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
    const double best = this->ResultsOf(source).bestFeatures[0][h][o][m][0]->threshold;
    const vec<double>& thresholds = this->SourceOf(source).thresholds;
    int found = -1;
    for (std::size_t k = 0; k < thresholds.size(); ++k)
        if (thresholds[k] == best) found = static_cast<int>(k);
    if (found < 0) analyzeLog.error("Threshold " + ToString(best) + " not found!");
    return found;
}

template <class S, class P>
void DirectCombinedPredictionOptimizer<S, P>::ProcessSignals() {
    for (int h = 0; h < static_cast<int>(project.SPHs.size()); ++h)
        for (int o = 0; o < static_cast<int>(project.SOPs.size()); ++o) {
            const int fp0 = this->DetermineBestFeature(0, h, o, 0);
            const int fp1 = this->DetermineBestFeature(1, h, o, 0);
            const int tp0 = DetermineBestThreshold(0, fp0, h, o, 0);
            const int tp1 = DetermineBestThreshold(1, fp1, h, o, 0);
            this->EvaluatePair(h, o, fp0, tp0, fp1, tp1, 0);
        }
}

template class DirectCombinedPredictionOptimizer<PredictionSystem, Parameter>;
