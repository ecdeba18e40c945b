/*
 * Owns its data processors: destroying the project deletes every pointer in dataProcessors.
 */
#include "AnalysisProject.h"

#include "DataProcessor.h"

AnalysisProject::~AnalysisProject() {
    for (DataProcessor* p : dataProcessors) delete p;
}
