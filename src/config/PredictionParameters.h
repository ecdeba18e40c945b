// The named values of <PredictionParameters> in "project.xml": the combined types read
// two of them, each a duration of their combination window.
#pragma once

#include <ctime>
#include <string>

#include "config/AnalysisProject.h"

inline constexpr const char* kCombinationWindowLength = "combinationWindowLength";
inline constexpr const char* kMinCombinationDistance = "minCombinationDistance";

// Whether a parameter of this name is read by anything.
bool IsPredictionParameterName(const std::string& name);
// The names that are read, for a message: "combinationWindowLength" and "minCombinationDistance".
std::string PredictionParameterNames();

// "combinationWindowLength" written as "SOP" (exactly, blanks around it aside): the
// window is the SOP under evaluation.
bool IsSOPWindow(const PredictionParameter& parameter);

// The duration of "minCombinationDistance", or of "combinationWindowLength" when it is not
// "SOP": trimmed and read as every duration setting is, and not negative; otherwise the run
// ends naming the parameter, `file` and the value.
time_t ReadCombinationDuration(const PredictionParameter& parameter, const std::string& file);
