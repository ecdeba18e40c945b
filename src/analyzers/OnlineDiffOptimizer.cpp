#include "analyzers/OnlineDiffOptimizer.h"

#include "base/helpers.h"
#include "evaluation/Breakthroughs.h"
#include "evaluation/Parameter.h"
#include "evaluation/PredictionSystem.h"

template <class S, class P>
OnlineDiffOptimizer<S, P>::OnlineDiffOptimizer(const Patient& patient, PredictionResults<P>* results)
    : OnlinePredictionOptimizer<S, P>(patient, results) {}

template <class S, class P>
void OnlineDiffOptimizer<S, P>::AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    this->AnalyzeBlock(newDataBlock, [&] { AddNewBreakthroughs(newDataBlock, lastDataBlock); });
}

template <class S, class P>
void OnlineDiffOptimizer<S, P>::FinishAnalysis() {
    m_medianSmoother.CloseFiles();
    OnlinePredictionOptimizer<S, P>::FinishAnalysis();
}

template <class S, class P>
void OnlineDiffOptimizer<S, P>::AddNewBreakthroughs(DataBlock& newDataBlock, DataBlock& lastDataBlock) {
    if (newDataBlock.endTime == newDataBlock.startTime) return;
    PredictionResults<P>& results = *this->m_results;
    DataBlock median;
    median.CopyInformationFrom(newDataBlock);
    EnsureDirectory(results.dir + "threshold");
    // A block before that holds no time gives the smoother nothing to carry on: a
    // block with the new block's header and no values makes it start a new window.
    DataBlock fresh;
    const bool continues = lastDataBlock.startTime < lastDataBlock.endTime;
    if (!continues) fresh.CopyInformationFrom(newDataBlock);
    m_medianSmoother.ProcessDataBlock(this->m_patient, newDataBlock, continues ? lastDataBlock : fresh, median,
                                      results.dir);
    results.breakThroughBlocks.emplace_back();
    FindRisesAboveMedian(newDataBlock, median, this->Source(), results.breakThroughBlocks.back());
}

// The difference optimizer exists for the base prediction system only.
template class OnlineDiffOptimizer<PredictionSystem, Parameter>;
