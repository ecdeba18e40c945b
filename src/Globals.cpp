// The program's global objects, constructed in this order before main runs and
// destroyed in reverse order at its end.
#include "AnalysisFramework.h"
#include "AnalysisProject.h"
#include "Log.h"

AnalysisFramework af;
AnalysisProject project;
Log analyzeLog("Init.");
