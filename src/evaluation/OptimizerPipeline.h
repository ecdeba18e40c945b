// The course of every analyzer's finish once the data are read: its own preparation
// (periods, stamping, bookings), then per feature FPR, TFW and sensitivity and what
// the analyzer does with them (the best threshold, a stored threshold), perhaps the
// best feature, and the result files, once without and once with the alarm times,
// each step with its log line. The steps that differ between analyzers are passed in.
#pragma once

#include <cstddef>
#include <ctime>
#include <functional>
#include <string>

#include "base/Activity.h"
#include "base/Log.h"
#include "base/Period.h"
#include "base/helpers/svector.h"
#include "config/AnalysisProject.h"
#include "evaluation/PredictionResults.h"

struct OptimizerSteps {
    // The first line of the finish in the log.
    std::string finishLine = "Starting to finish!";
    // Everything before the results are computed: the periods, the stamping of the
    // parameters and, unless evaluateFeature does it, the booking of every alarm.
    std::function<void()> prepare;
    // The bookings of feature f, before its line in the log: a booking that ends
    // the run (a seizure out of order, say) ends it before that line.
    std::function<void(int f)> evaluateFeature;
    // Whether "Optimizing feature " and the abbreviation are logged before each feature.
    bool namesFeatures = true;
    // For feature f, once FPR, TFW and sensitivity of its parameters are known.
    std::function<void(int f)> afterFeature;
    // Set when prepare has already judged every parameter part by part (FPR, TFW,
    // sensitivity and the best thresholds, each part's bookings freed once its
    // results were known): the features' FPR, TFW, sensitivity and afterFeature
    // are then left out.
    bool judgedInPrepare = false;
    // After afterFeature: the results hold what they need of feature f, and its
    // bookings may go before the next feature is booked.
    std::function<void(int f)> releaseFeature;
    // The choice of the best feature, after all features; none when empty.
    std::function<void()> chooseFeatures;
    // One set of result files, without or with the alarm times.
    std::function<void(bool withTimes)> writeResults;
};

template <class P>
void RunOptimizerPipeline(PredictionResults<P>& results, const OptimizerSteps& steps) {
    analyzeLog.log(steps.finishLine);
    if (steps.prepare) steps.prepare();
    const vec<Feature>& features = project.dataSources[results.source].featureSet;
    for (std::size_t i = 0; i < features.size(); ++i) {
        const int f = static_cast<int>(i);
        if (steps.evaluateFeature) steps.evaluateFeature(f);
        if (steps.namesFeatures) analyzeLog.log("Optimizing feature " + features[f].getAbbreviation());
        if (!steps.judgedInPrepare) {
            results.CalcFPRsTFWs(f);
            results.CalcSensitivities(f);
            if (steps.afterFeature) steps.afterFeature(f);
        }
        if (steps.releaseFeature) steps.releaseFeature(f);
    }
    if (steps.chooseFeatures) {
        analyzeLog.log("Calculating best features!");
        steps.chooseFeatures();
    }
    analyzeLog.log("Writing results.");
    Activity writing("writing the results of the data source \"" + project.dataSources[results.source].name + "\"");
    steps.writeResults(false);
    steps.writeResults(true);
}

// Calls fn(f, h, o, t, parameter) for every parameter of the entire set, in set order.
template <class P, class Fn>
void ForEachCombination(ParameterSet<P>& entire, Fn fn) {
    for (std::size_t f = 0; f < entire.size(); ++f)
        for (std::size_t h = 0; h < entire[f].size(); ++h)
            for (std::size_t o = 0; o < entire[f][h].size(); ++o)
                for (std::size_t t = 0; t < entire[f][h][o][0].size(); ++t) fn(f, h, o, t, entire[f][h][o][0][t]);
}

// Names every parameter of the entire set by its feature's abbreviation, SPH and SOP,
// then lets stamp(t, parameter) set what the analyzer's type gives it (threshold,
// constraints).
template <class P, class Stamp>
void NameCombinations(ParameterSet<P>& entire, const DataSource& source, Stamp stamp) {
    ForEachCombination(entire, [&](std::size_t f, std::size_t h, std::size_t o, std::size_t t, P* p) {
        p->SetFeature(source.featureSet[f].getAbbreviation());
        p->SetSOP(project.SOPs[o]);
        p->SetSPH(project.SPHs[h]);
        stamp(t, p);
    });
}

// Gives every parameter of the entire set the number of used seizures and the
// inter-ictal time of its SPH and SOP, as the results' period tables hold them now.
template <class P>
void StampSeizuresAndInterIctalTime(PredictionResults<P>& results) {
    vec<vec<int> > used(results.usedSeizures.size());
    vec<vec<time_t> > interIctal(results.interIctalPeriods.size());
    for (std::size_t h = 0; h < used.size(); ++h) {
        for (const auto& seizures : results.usedSeizures[h]) used[h].push_back(static_cast<int>(seizures.size()));
        for (const auto& periods : results.interIctalPeriods[h]) interIctal[h].push_back(SumPeriods(periods));
    }
    ForEachCombination(results.parameterSet, [&](std::size_t, std::size_t h, std::size_t o, std::size_t, P* p) {
        p->SetUsedSeizures(used[h][o]);
        p->SetInterIctalTime(interIctal[h][o]);
    });
}

// Once the results hold what they need of feature f (its best thresholds, its
// lines of the result files): the memory of its bookings and, unless they are
// kept, of its crossing lists goes back for the next feature. Parameters that
// write extra data of the entire set keep their alarm lists for it.
template <class P>
void ReleaseFeature(PredictionResults<P>& results, std::size_t f, bool keepCrossings) {
    if (!P::ShouldWriteExtraData(EntireSet))
        for (auto& bySPH : results.parameterSet[f])
            for (auto& bySOP : bySPH)
                for (P* p : bySOP[0]) p->FreeAlarms();
    if (keepCrossings) return;
    for (BreakthroughBlock& block : results.breakThroughBlocks)
        if (f < block.data.size()) vec<AlarmList>().swap(block.data[f].times);
}
