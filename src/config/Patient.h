// One patient's configuration, shared by the patient loop and the analyzers.
#pragma once

#include <ctime>
#include <string>

#include "base/Period.h"
#include "base/helpers/svector.h"

struct Patient {
    std::string number;
    std::string subfolder;
    time_t sampleDistance = 0;
    std::string resultsSubfolder;
    vec<TimePeriod> realSeizures;
    vec<TimePeriod> excludePeriods;
    vec<TimePeriod> includePeriods;
    vec<TimePeriod> periodsToUse;
};
