// The one place that knows which analyzer class serves a project type. The patient
// loop reads the type's row (config/ProjectType) for everything else and asks here
// for the results object and the analyzer.
#pragma once

#include <memory>
#include <string>

#include "analyzers/PredictionAnalyzer.h"
#include "config/Patient.h"
#include "config/ProjectType.h"
#include "evaluation/BasePredictionResults.h"
#include "evaluation/Parameter.h"
#include "evaluation/PredictionResults.h"

// A results object of the parameter class that the type's row names, without
// parameters yet.
std::unique_ptr<BasePredictionResults> CreateResults(ProjectType type);

// Ends the run when what the analyzer of the type reads from an earlier run into the
// results folder dir of a data source is not there: called before that folder is
// prepared, so that such a run leaves no folders behind.
void CheckEarlierResults(ProjectType type, const std::string& dir);

// The analyzer of one data source. results came from CreateResults for the same
// type and has its data source and folder set; neither it nor the patient is
// owned. nullptr when this build cannot analyse the type.
std::unique_ptr<PredictionAnalyzer> CreateAnalyzer(ProjectType type, Patient& patient, BasePredictionResults& results);

// The analyzer of the combined step, over the kept results of data sources 0 and 1,
// writing into combined; nullptr when this build cannot combine for the type.
std::unique_ptr<PredictionAnalyzer> CreateCombiningAnalyzer(ProjectType type, Patient& patient,
                                                            PredictionResults<Parameter>& results0,
                                                            PredictionResults<Parameter>& results1,
                                                            PredictionResults<Parameter>& combined);

// Once data source 0 or 1 of a combined type is analysed: what the combined step
// of the type will not read of its kept results is freed.
void KeepOnlyWhatCombiningReads(ProjectType type, PredictionResults<Parameter>& kept);
