// The period files that the analyzers write beside their results. They serve the
// reader of the results, not the run: one that cannot be opened or written in full
// is reported and the run goes on without it, to end with exit status 1.
#pragma once

#include <string>

#include "config/Patient.h"
#include "evaluation/BasePredictionResults.h"

// "excludePeriods.txt", "includePeriods.txt" and "realSeizures.txt" in dir: the
// patient's periods, one period a line.
void WritePatientPeriods(const std::string& dir, const Patient& patient);

// "interIctalPeriods.txt" and "usedSeizures.txt" in the results' folder: per SPH
// (outer) and SOP one line of the SPH, the SOP and every period as "start-end;",
// tab-separated.
void WritePeriodTables(const BasePredictionResults& results);
