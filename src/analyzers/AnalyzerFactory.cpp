/*
 * Maps each project type to the results object, the check of earlier results and the analyzer that
 * serve it. CreateResults picks the parameter class from the type's row, and CreateAnalyzer later
 * casts that same object back through As to the parameter class its analyzer is templated on, so
 * the two must agree for each type. The combined types are first analysed per data source by the
 * plain online optimizer; KeepOnlyWhatCombiningReads then trims each kept source, and
 * CreateCombiningAnalyzer builds the step that joins sources 0 and 1.
 */
#include "analyzers/AnalyzerFactory.h"

#include "analyzers/AlarmPredictionOptimizer.h"
#include "analyzers/CircadianPredictionOptimizer.h"
#include "analyzers/CombinedPredictionOptimizer.h"
#include "analyzers/DirectCombinedPredictionOptimizer.h"
#include "analyzers/OfflinePredictionOptimizer.h"
#include "analyzers/OfflinePredictionTester.h"
#include "analyzers/OnlineDiffOptimizer.h"
#include "analyzers/OnlinePredictionOptimizer.h"
#include "analyzers/OnlinePredictionTester.h"
#include "analyzers/VigilancePredictionOptimizer.h"
#include "base/Log.h"
#include "evaluation/ParameterDovid.h"
#include "evaluation/PredictionSystem.h"
#include "evaluation/PredictionSystemDovid.h"
#include "evaluation/PredictionSystemQuandel.h"
#include "evaluation/StoredThresholds.h"

namespace {

// The results as the parameter class the analyzer works with; CreateResults made
// them from the same row, so a mismatch is a fault of this file.
template <class P>
PredictionResults<P>* As(BasePredictionResults& results) {
    // dynamic_cast gives nullptr instead of throwing when results is another PredictionResults
    // specialisation; the error is logged and the null pointer is still returned.
    auto* typed = dynamic_cast<PredictionResults<P>*>(&results);
    if (typed == nullptr) analyzeLog.error("The results object does not fit the analyzer of the project type!");
    return typed;
}

}  // namespace

std::unique_ptr<BasePredictionResults> CreateResults(ProjectType type) {
    // Only the Dovid row gets ParameterDovid results; Plain, and any value the switch does not
    // name, falls through to the plain Parameter results below.
    switch (ProjectTypeRowOf(type).parameter) {
        case ResultsParameter::Dovid:
            return std::make_unique<PredictionResults<ParameterDovid> >();
        case ResultsParameter::Plain:
            break;
    }
    return std::make_unique<PredictionResults<Parameter> >();
}

void CheckEarlierResults(ProjectType type, const std::string& dir) {
    // Only the testing types read thresholds stored by an earlier run, so only they check that
    // folder.
    if (type == OfflineTesting || type == OnlineTesting) CheckStoredThresholdsReadable(dir);
}

std::unique_ptr<PredictionAnalyzer> CreateAnalyzer(ProjectType type, Patient& patient, BasePredictionResults& results) {
    switch (type) {
        case OfflineOptimizing:
            return std::make_unique<OfflinePredictionOptimizer>(patient, As<Parameter>(results));
        case OfflineTesting:
            return std::make_unique<OfflinePredictionTester>(patient, As<Parameter>(results));
        case OnlineTesting:
            return std::make_unique<OnlinePredictionTester<PredictionSystem, Parameter> >(patient,
                                                                                          As<Parameter>(results));
        case OnlineOptimizing:
        // Each data source of a combined type is analysed by the plain online optimizer; the
        // joining of sources 0 and 1 is built later by CreateCombiningAnalyzer.
        case CombinedOptimizingOr:
        case CombinedOptimizingAnd:
        case DirectCombinedOptimizingOr:
        case DirectCombinedOptimizingAnd:
            return std::make_unique<OnlinePredictionOptimizer<PredictionSystem, Parameter> >(patient,
                                                                                             As<Parameter>(results));
        // The only type cast to ParameterDovid, matching the Dovid row that CreateResults reads.
        case OnlineOptimizingDovid:
            return std::make_unique<OnlinePredictionOptimizer<PredictionSystemDovid, ParameterDovid> >(
                patient, As<ParameterDovid>(results));
        case OnlineOptimizingQuandel:
            return std::make_unique<OnlinePredictionOptimizer<PredictionSystemQuandel, Parameter> >(
                patient, As<Parameter>(results));
        case DiffOptimizing:
            return std::make_unique<OnlineDiffOptimizer<PredictionSystem, Parameter> >(patient, As<Parameter>(results));
        // With patient number "7" the file is the results path followed by "/alarms/pat7.alarms".
        case AlarmTesting:
            // One file per patient, read for every data source.
            return std::make_unique<AlarmPredictionOptimizer<PredictionSystem, Parameter> >(
                patient, As<Parameter>(results), project.resultsPath + "/" + "alarms/pat" + patient.number + ".alarms");
        case CircadianPredictionOptimizing:
            return std::make_unique<CircadianPredictionOptimizer<PredictionSystem, Parameter> >(
                patient, As<Parameter>(results));
        case VigilancePredictionOptimizing:
            // Below the results path itself, whatever the patient's results subfolder.
            return std::make_unique<VigilancePredictionOptimizer<PredictionSystem, Parameter> >(
                patient, As<Parameter>(results), project.resultsPath + "/sleep/pat" + patient.number + ".sleep");
        // Any other type gets nullptr, which the caller has to handle.
        default:
            return nullptr;
    }
}

std::unique_ptr<PredictionAnalyzer> CreateCombiningAnalyzer(ProjectType type, Patient& patient,
                                                            PredictionResults<Parameter>& results0,
                                                            PredictionResults<Parameter>& results1,
                                                            PredictionResults<Parameter>& combined) {
    using Combined = CombinedPredictionOptimizer<PredictionSystem, Parameter>;
    using Direct = DirectCombinedPredictionOptimizer<PredictionSystem, Parameter>;
    // Or and And differ only in the JoinRule passed; the three results go in by address and are
    // not owned by the analyzer.
    switch (type) {
        case CombinedOptimizingOr:
            return std::make_unique<Combined>(patient, &results0, &results1, &combined, JoinRule::Or);
        case CombinedOptimizingAnd:
            return std::make_unique<Combined>(patient, &results0, &results1, &combined, JoinRule::And);
        case DirectCombinedOptimizingOr:
            return std::make_unique<Direct>(patient, &results0, &results1, &combined, JoinRule::Or);
        case DirectCombinedOptimizingAnd:
            return std::make_unique<Direct>(patient, &results0, &results1, &combined, JoinRule::And);
        default:
            return nullptr;
    }
}

void KeepOnlyWhatCombiningReads(ProjectType type, PredictionResults<Parameter>& kept) {
    // The type's row says whether the step is direct; kept.source picks the data source whose
    // features and thresholds size the kept lists.
    CombinedPredictionOptimizer<PredictionSystem, Parameter>::KeepOnlyWhatTheStepReads(
        kept, project.dataSources[kept.source], ProjectTypeRowOf(type).direct);
}
