/*
 * Reads the best thresholds that an optimizing run stored, checks each record against the slot its
 * position gives it, and maps each stored threshold onto the current run's evaluation of a
 * configured threshold. LoadStoredThresholds sizes, reads and checks the set.
 * StampTestedCombinations labels every tested combination. CalcTestThresholds then copies into
 * each stored record the evaluation of its matching threshold, so it needs the tested combinations
 * to be stamped and evaluated first.
 */
#include "evaluation/StoredThresholds.h"

#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <iomanip>
#include <sstream>
#include <string>

#include "base/Log.h"
#include "base/TextLines.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "evaluation/OptimizerPipeline.h"

namespace {

// The same text serves both the record as read and the slot that is expected, so an error shows
// the two side by side in one shape.
std::string Slot(const std::string& feature, time_t SPH, time_t SOP, double FPRmax) {
    return "feature " + feature + ", SPH " + std::to_string(SPH) + ", SOP " + std::to_string(SOP) + ", FPRmax " +
           NumberText(FPRmax);
}

std::string SlotOf(const PredictionResults<Parameter>& results, size_t f, size_t h, size_t o, size_t m) {
    return Slot(project.dataSources[results.source].featureSet[f].getAbbreviation(), project.SPHs[h],
                project.SOPs[o], project.FPRmaxs[m]);
}

// The writer gives the constraint value of a file's first record 6 significant
// digits and every later one 12, so a value comes back as it was or rounded to either.
bool StoredAs(double stored, double value) {
    // An exact match covers a value that was written in full or that needs no rounding.
    if (stored == value) return true;
    // For example, a configured 0.1234567 printed with 6 digits reads back as 0.123457, so a
    // stored 0.123457 counts as that value.
    for (int digits : {6, 12}) {
        std::ostringstream text;
        text << std::setprecision(digits) << value;
        if (stored == std::strtod(text.str().c_str(), nullptr)) return true;
    }
    return false;
}

// Records meet their slots by position alone, so a testing project that lists other
// features, SPHs, SOPs or FPRmax values than the optimizing run would apply each
// threshold to a combination it was never chosen for.
void CheckStoredRecords(const PredictionResults<Parameter>& results) {
    const DataSource& source = project.dataSources[results.source];
    // Counts from 1 in the order of the loops below, and the error gives this one number as both
    // line and record.
    size_t record = 0;
    for (size_t f = 0; f < results.bestThresholds.size(); ++f)
        for (size_t h = 0; h < results.bestThresholds[f].size(); ++h)
            for (size_t o = 0; o < results.bestThresholds[f][h].size(); ++o)
                for (size_t m = 0; m < results.bestThresholds[f][h][o].size(); ++m) {
                    ++record;
                    // Only the first entry of each slot is compared.
                    const Parameter& p = *results.bestThresholds[f][h][o][m][0];
                    if (p.feature == source.featureSet[f].getAbbreviation() && p.SPH == project.SPHs[h] &&
                        p.SOP == project.SOPs[o] && StoredAs(p.FPRmax, project.FPRmaxs[m]))
                        continue;
                    const std::string number = std::to_string(record);
                    analyzeLog.error("File " + StoredThresholdsFile(results.dir) + ", line " + number + ": record " +
                                     number + " holds " + Slot(p.feature, p.SPH, p.SOP, p.FPRmax) +
                                     " where this run expects " + SlotOf(results, f, h, o, m) + "!");
                }
}

}  // namespace

void LoadStoredThresholds(PredictionResults<Parameter>& results) {
    const DataSource& source = project.dataSources[results.source];
    // The last size is the number of configured thresholds of the data source.
    results.Resize(static_cast<int>(source.featureSet.size()), static_cast<int>(project.SPHs.size()),
                   static_cast<int>(project.SOPs.size()), static_cast<int>(project.FPRmaxs.size()),
                   static_cast<int>(source.thresholds.size()));
    results.LoadFromFiles(results.dir);
    // Checked only after loading, so a mismatch is reported against the records as they were read.
    CheckStoredRecords(results);
}

void CheckStoredThresholdsReadable(const std::string& dir) { CheckResultFileReadable(StoredThresholdsFile(dir)); }

void StampTestedCombinations(PredictionResults<Parameter>& results) {
    const DataSource& source = project.dataSources[results.source];
    ForEachCombination(results.parameterSet, [&](std::size_t f, std::size_t h, std::size_t o, std::size_t t,
                                                 Parameter* p) {
        p->SetFeature(source.featureSet[f].getAbbreviation());
        p->SetSOP(project.SOPs[o]);
        p->SetSPH(project.SPHs[h]);
        // Every tested combination is labelled with FPRmax 1, which is why CalcTestThresholds
        // reads index 0 of that dimension.
        p->SetFPRmax(1.0);
        p->SetThreshold(source.thresholds[t]);
        p->ClearAlarms();
    });
    // Runs after the labels are set, adding seizure counts and inter-ictal time to the same
    // combinations.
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
                // Copies from FPRmax index 0 of the tested set, the only one stamped.
                if (t < thresholds.size())
                    stored->CopyInfoFrom(results.parameterSet[f][h][o][0][t]);
                else
                    analyzeLog.warning("Did not find the requested threshold (" + ToString<double>(x) + ")! (" +
                                       SlotOf(results, f, h, o, m) + ")");
            }
}
