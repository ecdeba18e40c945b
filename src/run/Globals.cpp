// The program's global objects, constructed in this order before main runs and
// destroyed in reverse order at its end.
#include "run/AnalysisFramework.h"
#include "config/AnalysisProject.h"
#include "base/Log.h"

AnalysisFramework af;
AnalysisProject project;
Log analyzeLog("Init.");
