// The testing modes apply the best thresholds that an earlier optimizing run
// stored in the results folder to the data of the current run. Stored records
// meet the current evaluation by their position in the best-threshold set alone,
// [feature][SPH][SOP][FPRmax value], so the testing project must list the
// optimizing run's features, SPHs, SOPs and FPRmax values in the same order; of a
// stored record only its threshold is used, once the rest is found to fit its slot.
#pragma once

#include <string>

#include "evaluation/Parameter.h"
#include "evaluation/PredictionResults.h"

// Sizes the results for the data source with one best-threshold slot per FPRmax
// value and reads the stored records into that set. A record whose feature, SPH,
// SOP or FPRmax is not that of its slot ends the run, naming the file, the record
// and both.
void LoadStoredThresholds(PredictionResults<Parameter>& results);

// Ends the run when the stored records of the results folder dir cannot be read, so
// that a testing run without them stops before it prepares its results folder.
void CheckStoredThresholdsReadable(const std::string& dir);

// Stamps every combination of the entire set with its feature, SPH, SOP and
// threshold, FPRmax 1, no alarms and the seizure count and inter-ictal time of the
// period tables (none yet before the data are read).
void StampTestedCombinations(PredictionResults<Parameter>& results);

// For feature f, every stored record takes over the current evaluation of the
// first configured threshold within 1e-5 of its own, FPRmax 1 included; a record
// whose threshold is not configured is reported and stays as it was read.
void CalcTestThresholds(PredictionResults<Parameter>& results, int f);
