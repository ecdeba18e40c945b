// The project types and, in one table, everything the program decides by the type:
// its configuration text, how the patient loop drives its analyzer, the parameter
// class of its results and whether they are kept, the combined step, and which
// constraint lists it can work with. The analyzer class of a type is chosen in
// analyzers/AnalyzerFactory, the one place that knows the analyzers.
#pragma once

#include <string>

enum ProjectType {
    OfflineOptimizing = 0,
    OfflineTesting = 1,
    OnlineOptimizing = 2,
    OnlineOptimizingDovid = 3,
    OnlineOptimizingQuandel = 4,
    OnlineTesting = 5,
    DiffOptimizing = 6,
    Online = 7,
    CombinedOptimizingOr = 8,
    CombinedOptimizingAnd = 9,
    DirectCombinedOptimizingOr = 10,
    DirectCombinedOptimizingAnd = 11,
    AlarmTesting = 12,
    CircadianPredictionOptimizing = 13,
    VigilancePredictionOptimizing = 14
};

// How the patient loop drives the analyzer of a data source.
enum class Driving {
    None,            // no results object and no analyzer
    DataLoop,        // StartAnalysis, every block read through AnalyzeNewBlock, FinishAnalysis
    StartAndFinish,  // no feature data is read: the complete periods are the periods to use
};

// The parameter class of the results object of a data source.
enum class ResultsParameter { Plain, Dovid };

// The constraint lists a type can work with; a project that gives another, or none,
// is rejected while "project.xml" is read, before anything is written.
enum class AcceptedConstraints {
    Any,           // FPRmax or TFWmax values, at least one
    SomeFPRmaxes,  // at least one FPRmax value, and no TFW constraint
    OneFPRmax,     // exactly one FPRmax value, and no TFW constraint
};

// What one slot of the threshold dimension of a data source's entire set stands for.
enum class ThresholdSlot {
    Threshold,  // a threshold of the data source
    Pair,       // an ordered pair of its thresholds: T * T slots for T thresholds
};

struct ProjectTypeRow {
    ProjectType type;
    const char* text;  // the configuration text; empty for a type that no text selects
    ResultsParameter parameter;
    Driving driving;
    bool keepsResults;  // the results outlive their data source, until the patient is done
    bool combined;      // a combined step over data sources 0 and 1 follows the last data source
    bool direct;        // that step combines only each source's best threshold
    AcceptedConstraints constraints;
    bool needsTimeBeforeSeizure;  // its periods around a seizure start timeBeforeSeizure before the onset
    ThresholdSlot slot;
};

const ProjectTypeRow& ProjectTypeRowOf(ProjectType type);

// The row whose configuration text is text; nullptr when no type has it.
const ProjectTypeRow* FindProjectType(const std::string& text);

// The configuration text of a project type ("OfflineOptimizing", ...); empty for
// Online, which no text selects.
std::string ProjectTypeText(ProjectType type);

// Every configuration text that selects a type, in the order of the enumeration,
// joined by ", ".
std::string SupportedProjectTypes();

// The types that analyse two data sources apart and then their combination.
bool IsCombinedType(ProjectType type);

// Whether the patient loop reads feature data for the type, so that it needs the
// feature files and the block limits.
bool ReadsFeatureData(ProjectType type);

// Whether the type analyses its data sources into result files, so that it needs a
// results path, SPHs, SOPs, thresholds and named features.
bool GivesResults(ProjectType type);
