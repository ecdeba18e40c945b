#include "evaluation/StoredThresholds.h"

#include <cmath>
#include <cstddef>

#include "base/Log.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "evaluation/OptimizerPipeline.h"

void LoadStoredThresholds(PredictionResults<Parameter>& results) {
    const DataSource& source = project.dataSources[results.source];
    results.Resize(static_cast<int>(source.featureSet.size()), static_cast<int>(project.SPHs.size()),
                   static_cast<int>(project.SOPs.size()), static_cast<int>(project.FPRmaxs.size()),
                   static_cast<int>(source.thresholds.size()));
    results.LoadFromFiles(results.dir);
}

void StampTestedCombinations(PredictionResults<Parameter>& results) {
    const DataSource& source = project.dataSources[results.source];
    ForEachCombination(results.parameterSet, [&](std::size_t f, std::size_t h, std::size_t o, std::size_t t,
                                                 Parameter* p) {
        p->SetFeature(source.featureSet[f].getAbbreviation());
        p->SetSOP(project.SOPs[o]);
        p->SetSPH(project.SPHs[h]);
        p->SetFPRmax(1.0);
        p->SetThreshold(source.thresholds[t]);
        p->ClearAlarms();
    });
    StampSeizuresAndInterIctalTime(results);
}

void CalcTestThresholds(PredictionResults<Parameter>& results, int f) {
    const vec<double>& thresholds = project.dataSources[results.source].thresholds;
    for (std::size_t h = 0; h < results.bestThresholds[f].size(); ++h)
        for (std::size_t o = 0; o < results.bestThresholds[f][h].size(); ++o)
            for (std::size_t m = 0; m < results.bestThresholds[f][h][o].size(); ++m) {
                Parameter* stored = results.bestThresholds[f][h][o][m][0];
                const double x = stored->GetThreshold();
                std::size_t t = 0;
                while (t < thresholds.size() && !(std::fabs(x - thresholds[t]) < 1e-5)) ++t;
                if (t < thresholds.size())
                    stored->CopyInfoFrom(results.parameterSet[f][h][o][0][t]);
                else
                    analyzeLog.warning("Did not find the requested threshold (" + ToString<double>(x) + ")!");
            }
}
