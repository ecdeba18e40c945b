/*
 * Instantiates the circadian optimizer for PredictionSystem and Parameter; its evaluation comes
 * from ThresholdPairOptimizer, and only its three log lines are set here.
 */
#include "analyzers/CircadianPredictionOptimizer.h"

#include "evaluation/Parameter.h"
#include "evaluation/PredictionSystem.h"

template <class S, class P>
CircadianPredictionOptimizer<S, P>::CircadianPredictionOptimizer(const Patient& patient,
                                                                 PredictionResults<P>* results)
    : ThresholdPairOptimizer<S, P>(patient, results) {
    this->m_lines = {"Start! (circadian)", "AnalyzeNewBlock (Circadian)!", "Starting to finish (circadian)!"};
}

template class CircadianPredictionOptimizer<PredictionSystem, Parameter>;
