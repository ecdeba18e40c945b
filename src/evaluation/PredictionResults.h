// The results of one patient and one data source: the period tables of the base,
// every evaluated combination, and the best threshold and best feature chosen from
// them for every SPH, SOP and constraint value.
#pragma once

#include <string>

#include "base/Activity.h"
#include "config/AnalysisProject.h"
#include "evaluation/BasePredictionResults.h"
#include "evaluation/ParameterSet.h"
#include "base/Period.h"
#include "base/helpers/svector.h"

// SumPeriods of the periods after SubtractPeriods with the windows, in one sweep
// over the sorted windows instead of one pass over the whole list per window. The
// pieces are exactly those of the subtraction: periods are never merged with one
// another, so touching periods still count separately.
time_t SumPeriodsWithout(const vec<TimePeriod>& periods, const vec<TimePeriod>& windows);

// Whether the candidate replaces the current best in the choice of the best
// threshold (or, with forFeatures, of the best feature) under the limit. A value
// that is not a number never wins; TFWs are compared as integers.
bool ReplacesBest(double candidateValue, size_t candidateCorrects, double bestValue, size_t bestCorrects,
                  double limit, bool forFeatures);
bool ReplacesBest(time_t candidateValue, size_t candidateCorrects, time_t bestValue, size_t bestCorrects,
                  double limit, bool forFeatures);

// The best thresholds of an optimizing run as the testing runs read them back from
// a results folder.
inline std::string StoredThresholdsFile(const std::string& dir) { return dir + "/bestThresholdsTimes.txt"; }

template <class P>
class PredictionResults : public BasePredictionResults {
public:
    PredictionResults() = default;
    PredictionResults(const PredictionResults&) = delete;
    PredictionResults& operator=(const PredictionResults&) = delete;
    ~PredictionResults() override { DeleteParameters(); }

    // Every parameter slot receives a new default parameter; those of an earlier
    // call are freed.
    void Resize(int features, int SPHs, int SOPs, int constraints, int thresholds) override;
    // Appends the false-alarm windows, so it must run once per parameter.
    void CalcFPRsTFWs(int f);
    // Analyzers that never look at a parameter's false-alarm windows clear this:
    // the free time is then summed from one reused scratch list, instead of keeping
    // a window per false alarm of every combination.
    bool keepFalseAlarmTimes = true;
    void CalcSensitivities(int f);
    void CalcBestThresholds(int f);
    // The same for the parameters of feature f, SPH index h and SOP index o alone:
    // their results depend on no other SPH or SOP.
    void CalcFPRsTFWs(int f, int h, int o);
    void CalcSensitivities(int f, int h, int o);
    void CalcBestThresholds(int f, int h, int o);
    void CalcBestFeatures();
    void LoadFromFiles(std::string pathToLoadFrom);
    // Frees the parameters of the entire set once nothing reads them any more; the
    // best thresholds and best features stay.
    void FreeEntireSet();

    ParameterSet<P> parameterSet{EntireSet};
    ParameterSet<P> bestThresholds{BestThresholdsSet};
    ParameterSet<P> bestFeatures{BestFeaturesSet};
    bool didResize = false;

private:
    void DeleteParameters();
    // The best of the candidates under constraint m, chosen by the given rule.
    template <class Candidates>
    static size_t ChooseBest(const Candidates& candidates, size_t count, int m, bool forFeatures);
    static void StampConstraint(P* p, int m);

    vec<TimePeriod> m_windowsScratch;
};

template <class P>
void PredictionResults<P>::DeleteParameters() {
    if (!didResize) return;
    for (ParameterSet<P>* set : {&parameterSet, &bestThresholds, &bestFeatures})
        ForEachLeaf(*set, [](P*& p) {
            delete p;
            p = nullptr;
        });
}

template <class P>
void PredictionResults<P>::Resize(int F, int H, int O, int C, int T) {
    // A results object need not belong to a data source of the project.
    const bool named = source >= 0 && static_cast<std::size_t>(source) < project.dataSources.size();
    Activity sizing(named ? "sizing the results of the data source \"" + project.dataSources[source].name + "\""
                          : "sizing the results");
    BasePredictionResults::Resize(F, H, O, C, T);
    DeleteParameters();
    parameterSet.resize(F);
    bestThresholds.resize(F);
    bestFeatures.resize(1);
    for (int f = 0; f < F; ++f) {
        parameterSet[f].resize(H);
        bestThresholds[f].resize(H);
        for (int h = 0; h < H; ++h) {
            parameterSet[f][h].resize(O);
            bestThresholds[f][h].resize(O);
            for (int o = 0; o < O; ++o) {
                parameterSet[f][h][o].resize(1);
                parameterSet[f][h][o][0].resize(T);
                for (int t = 0; t < T; ++t) parameterSet[f][h][o][0][t] = new P();
                bestThresholds[f][h][o].resize(C);
                for (int m = 0; m < C; ++m) {
                    bestThresholds[f][h][o][m].resize(1);
                    bestThresholds[f][h][o][m][0] = new P();
                }
            }
        }
    }
    bestFeatures[0].resize(H);
    for (int h = 0; h < H; ++h) {
        bestFeatures[0][h].resize(O);
        for (int o = 0; o < O; ++o) {
            bestFeatures[0][h][o].resize(C);
            for (int m = 0; m < C; ++m) {
                bestFeatures[0][h][o][m].resize(1);
                bestFeatures[0][h][o][m][0] = new P();
            }
        }
    }
    didResize = true;
}

template <class P>
void PredictionResults<P>::CalcSensitivities(int f) {
    for (size_t h = 0; h < parameterSet[f].size(); ++h)
        for (size_t o = 0; o < parameterSet[f][h].size(); ++o)
            CalcSensitivities(f, static_cast<int>(h), static_cast<int>(o));
}

template <class P>
void PredictionResults<P>::CalcSensitivities(int f, int h, int o) {
    for (P* p : parameterSet[f][h][o][0])
        p->sensitivity = static_cast<double>(p->corrects.size()) / static_cast<double>(p->usedSeizures);
}

template <class P>
void PredictionResults<P>::CalcFPRsTFWs(int f) {
    for (size_t h = 0; h < parameterSet[f].size(); ++h)
        for (size_t o = 0; o < parameterSet[f][h].size(); ++o)
            CalcFPRsTFWs(f, static_cast<int>(h), static_cast<int>(o));
}

template <class P>
void PredictionResults<P>::CalcFPRsTFWs(int f, int h, int o) {
    const time_t window = project.SOPs[o] + project.SPHs[h];  // two durations: see base/TimeBounds.h
    const vec<TimePeriod>& interIctal = interIctalPeriods[h][o];
    for (P* p : parameterSet[f][h][o][0]) {
        vec<TimePeriod>& windows = keepFalseAlarmTimes ? p->falseAlarmTimes : m_windowsScratch;
        if (!keepFalseAlarmTimes) windows.clear();
        windows.reserve(windows.size() + p->incorrects.size());
        for (long a : p->incorrects) windows.push_back(TimePeriod(a, a + window));
        const time_t freeTime = SumPeriodsWithout(interIctal, windows);
        p->FPR = static_cast<double>(p->incorrects.size()) * 3600.0 / static_cast<double>(freeTime);
        p->CalcTFW();
    }
}

template <class P>
template <class Candidates>
size_t PredictionResults<P>::ChooseBest(const Candidates& candidate, size_t count, int m, bool forFeatures) {
    const bool byTFW = project.constraintType == constrainTFW;
    const double limit = byTFW ? project.TFWmaxs[m] : project.FPRmaxs[m];
    size_t best = 0;
    P* b = candidate(best);
    for (size_t k = 1; k < count; ++k) {
        P* c = candidate(k);
        const bool replaces =
            byTFW ? ReplacesBest(c->TFW, c->corrects.size(), b->TFW, b->corrects.size(), limit, forFeatures)
                  : ReplacesBest(c->FPR, c->corrects.size(), b->FPR, b->corrects.size(), limit, forFeatures);
        if (replaces) {
            best = k;
            b = c;
        }
    }
    return best;
}

template <class P>
void PredictionResults<P>::StampConstraint(P* p, int m) {
    if (project.constraintType == constrainTFW)
        p->SetTFWmax(project.TFWmaxs[m]);
    else
        p->SetFPRmax(project.FPRmaxs[m]);
}

template <class P>
void PredictionResults<P>::CalcBestThresholds(int f) {
    for (size_t h = 0; h < parameterSet[f].size(); ++h)
        for (size_t o = 0; o < parameterSet[f][h].size(); ++o)
            CalcBestThresholds(f, static_cast<int>(h), static_cast<int>(o));
}

template <class P>
void PredictionResults<P>::CalcBestThresholds(int f, int h, int o) {
    auto& thresholds = parameterSet[f][h][o][0];
    for (int m = 0; m < project.constraints; ++m) {
        const size_t best = ChooseBest([&](size_t t) { return thresholds[t]; }, thresholds.size(), m, false);
        P* target = bestThresholds[f][h][o][m][0];
        target->CopyInfoFrom(thresholds[best]);
        StampConstraint(target, m);
    }
}

template <class P>
void PredictionResults<P>::CalcBestFeatures() {
    const size_t features = project.dataSources[source].featureSet.size();
    for (size_t h = 0; h < project.SPHs.size(); ++h)
        for (size_t o = 0; o < project.SOPs.size(); ++o)
            for (int m = 0; m < project.constraints; ++m) {
                const size_t best =
                    ChooseBest([&](size_t k) { return bestThresholds[k][h][o][m][0]; }, features, m, true);
                bestFeatures[0][h][o][m][0]->CopyInfoFrom(bestThresholds[best][h][o][m][0]);
            }
}

template <class P>
void PredictionResults<P>::FreeEntireSet() {
    ForEachLeaf(parameterSet, [](P*& p) {
        delete p;
        p = nullptr;
    });
    parameterSet.clear();
    parameterSet.shrink_to_fit();
}

template <class P>
void PredictionResults<P>::LoadFromFiles(std::string pathToLoadFrom) {
    bestThresholds.LoadResultsFromTextFile(StoredThresholdsFile(pathToLoadFrom));
}
