// The project settings read from "project.xml" and "features.xml", held in the global `project`.
#pragma once

#include <ctime>
#include <memory>
#include <string>

#include "config/Feature.h"
#include "config/ProjectType.h"
#include "base/helpers/svector.h"

class DataProcessor;

enum ConstraintType { constrainFPR = 0, constrainTFW = 1 };

struct DataSource {
    std::string type;
    std::string name;
    std::string filesPath;
    double minValue = 0.0;
    double maxValue = 0.0;
    vec<double> thresholds;
    time_t stayAboveBelowTime = 0;
    vec<Feature> featureSet;
};

struct PredictionParameter {
    std::string name;
    std::string value;
};

class AnalysisProject {
public:
    AnalysisProject() = default;
    AnalysisProject(const AnalysisProject&) = delete;
    AnalysisProject& operator=(const AnalysisProject&) = delete;

    ProjectType projectType = OfflineOptimizing;
    ConstraintType constraintType = constrainFPR;
    vec<DataSource> dataSources;
    // Owned by the project. The interface belongs to a later layer than this one;
    // each processor carries the deletion its creator knew, so the project frees it
    // without seeing the class.
    vec<std::shared_ptr<DataProcessor> > dataProcessors;
    std::string resultsPath;
    std::string infoPath;
    bool saveExhaustiveResults = false;
    bool saveBreakthroughs = false;
    time_t maximumGap = 0;
    time_t maximumBlockLength = 0;
    vec<double> FPRmaxs;
    vec<double> TFWmaxs;
    vec<long> SOPs;
    vec<long> SPHs;
    int constraints = 0;
    time_t timeBeforeSeizure = 0;
    time_t timeAfterSeizure = 0;
    vec<PredictionParameter> predictionParameters;
    // The path of "project.xml" as the run was given it, for the messages of the
    // settings that are checked only once data or results are at hand.
    std::string projectFile = "project.xml";
};

extern AnalysisProject project;
