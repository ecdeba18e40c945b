/*
 * Deletes each data processor the project holds when the project ends.
 */
#include "config/AnalysisProject.h"

#include "input/DataProcessor.h"

AnalysisProject::~AnalysisProject() {
    for (DataProcessor* p : dataProcessors) delete p;
}
