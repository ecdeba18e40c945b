// The analyzer of the combined step. The online optimizer has analysed data
// sources 0 and 1 apart and kept their crossings and choices; for every SPH and
// SOP the crossings of each source's best feature are joined, by OR or by AND,
// for every pair of their thresholds, the joined alarms are replayed into one
// prediction system per pair, and the best pair is chosen as an optimizer chooses
// its best threshold. Only the inter-ictal time and the seizures that both
// sources can use count. No feature data is read.
#pragma once

#include <ctime>
#include <string>

#include "analyzers/OnlinePredictionAnalyzer.h"
#include "evaluation/CombinedAlarms.h"

template <class S, class P>
class CombinedPredictionOptimizer : public OnlinePredictionAnalyzer<S, P> {
public:
    // results0 and results1 are the kept results of data sources 0 and 1, read
    // only; resultsNew those of the combined data source, which the patient loop
    // has appended to the project for the time of the step.
    CombinedPredictionOptimizer(Patient& patient, PredictionResults<P>* results0, PredictionResults<P>* results1,
                                PredictionResults<P>* resultsNew, JoinRule rule);

    // The step reads no blocks: a call ends the run.
    void AnalyzeNewBlock(DataBlock& newDataBlock, DataBlock& lastDataBlock) override;
    // Reads "combinationWindowLength" and "minCombinationDistance".
    void StartAnalysis() override;
    void FinishAnalysis() override;

    void FillResults();
    // For every SPH and SOP, the pairs of the two sources' best features booked
    // and, unless every booking is kept, judged at once.
    void ProcessSignals();
    void OptimizeCombinedThresholds() { this->m_results->CalcBestThresholds(0); }
    // "combined" (+ "Times" with the alarm lists), the patient's periods and the
    // combined inter-ictal periods and used seizures.
    void WriteResults(bool withTimes);
    // The index of the feature of data source `source` (0, else 1) that its
    // optimizer chose as best for h, o and m: the last feature of that
    // abbreviation.
    int DetermineBestFeature(int source, int h, int o, int m);

    // What the step reads of the kept results of a data source, once its own
    // analysis is over, is their period tables, the best features and the
    // crossings of the best features (of their best thresholds alone when
    // `direct`): the parameters of the entire set and every other crossing list
    // are freed, and the crossings left are joined into one block.
    static void KeepOnlyWhatTheStepReads(PredictionResults<P>& kept, const DataSource& source, bool direct);

protected:
    // Logs and zeroes the settings of the window.
    void BeginStart();
    // Each takes the parameter when it has its name.
    void ReadCombinationWindowLength(const PredictionParameter& parameter);
    void ReadMinCombinationDistance(const PredictionParameter& parameter);
    // Books the pairs of thresholds of feature fp0 of data source 0 and feature
    // fp1 of data source 1 that the step evaluates for h and o: every pair.
    virtual void EvaluatePairs(int h, int o, int fp0, int fp1);
    // Names, codes and evaluates the pair of threshold tp0 of feature fp0 of data
    // source 0 and threshold tp1 of feature fp1 of data source 1 in the threshold
    // slot `slot` of h and o.
    void EvaluatePair(int h, int o, int fp0, int tp0, int fp1, int tp1, int slot);
    const DataSource& SourceOf(int source) const { return project.dataSources[source == 0 ? 0 : 1]; }
    const PredictionResults<P>& ResultsOf(int source) const { return source == 0 ? *m_results0 : *m_results1; }
    // The best feature's index (the last of its abbreviation) and the index of its
    // best threshold (the last equal one) that source's optimizer chose for h, o
    // and m; -1 when the source holds none.
    static int FindBestFeature(const PredictionResults<P>& results, const DataSource& source, int h, int o, int m);
    static int FindBestThreshold(const PredictionResults<P>& results, const DataSource& source, int h, int o, int m);

    PredictionResults<P>* m_results0;
    PredictionResults<P>* m_results1;
    BreakthroughBlock m_bTBlock0;
    BreakthroughBlock m_bTBlock1;
    bool m_bUseSOPAsCombinationWindowLength = false;
    time_t m_combinationWindowLength = 0;
    time_t m_minCombinationDistance = 0;

private:
    // The intersected inter-ictal periods and used seizures of both sources.
    void IntersectPeriodTables();
    // Every crossing of each source, per feature and threshold, over all its
    // blocks: the kept block itself when there is only one, else joined into into.
    void CollectCrossings(const PredictionResults<P>& from, int source, BreakthroughBlock& into);
    // A warning still running after the last alarm and the last seizure is booked
    // where the later of the two sources' data ends.
    void FindDataEnd();
    // The joined alarms and the patient's seizures in time order, then the end of
    // the data.
    void Replay(S* system, CrossingJoin& join);
    // Once the pairs of h and o are booked: pruned and, unless every booking is
    // kept, FPR, TFW, sensitivity and the best pair, after which their bookings go
    // back for the next SPH and SOP.
    void JudgeSlot(int h, int o);

    JoinRule m_rule;
    bool m_haveDataEnd = false;
    time_t m_dataEnd = 0;
    // The crossing lists of each source's features, per threshold.
    const BreakthroughBlock* m_crossings[2] = {nullptr, nullptr};
};
