// The part of a results object that the framework knows: which data source and
// folder the results belong to, the complete data periods, and the period tables
// per SPH and SOP that the analyzers fill.
#pragma once

#include <string>

#include "input/DataBlock.h"
#include "base/Period.h"
#include "base/helpers/svector.h"

class BasePredictionResults {
public:
    virtual ~BasePredictionResults() = default;
    virtual void Resize(int features, int SPHs, int SOPs, int constraints, int thresholds);

    int source = 0;
    std::string dir;
    vec<AnalysisBlock<BreakThroughs> > breakThroughBlocks;
    vec<TimePeriod> completePeriods;
    vec<vec<vec<TimePeriod> > > interIctalPeriods;
    vec<vec<vec<TimePeriod> > > prePostIctalPeriods;
    vec<vec<vec<TimePeriod> > > usedSeizures;
    vec<vec<vec<TimePeriod> > > unusedSeizures;
};
