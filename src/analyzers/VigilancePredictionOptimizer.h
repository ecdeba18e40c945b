// The optimizer of "VigilancePredictionOptimizing": every pair of thresholds of
// the data source, the first raising the alarms while the patient is awake, the
// second while asleep, as the patient's sleep file tells.
#pragma once

#include <string>

#include "analyzers/ThresholdPairOptimizer.h"
#include "base/Period.h"
#include "base/helpers/svector.h"

// The periods of a sleep file, in the order of its lines: on each line a start and
// an end time in whole seconds, both included, separated by white space; lines of
// white space are passed over. Each period read is echoed to standard output. A
// file that cannot be opened or read, a line that holds anything else, or a period
// that ends before it starts ends the run.
vec<TimePeriod> ReadSleepTimes(const std::string& sleepTimesFile);

template <class S, class P>
class VigilancePredictionOptimizer : public ThresholdPairOptimizer<S, P> {
public:
    VigilancePredictionOptimizer(const Patient& patient, PredictionResults<P>* results, std::string sleepTimesFile);

    // True when time lies in none of the sleep periods, that is while the patient
    // is awake, despite the name.
    bool IsSleepTime(long time) const { return !IsInPeriods(time, sleepTimes); }

    // Neither sorted nor merged: they only serve the test above.
    vec<TimePeriod> sleepTimes;

private:
    bool UsesFirstThreshold(long time) const override { return IsSleepTime(time); }
};
