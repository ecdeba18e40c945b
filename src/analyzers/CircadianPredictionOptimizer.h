// The optimizer of "CircadianPredictionOptimizing": every pair of thresholds of
// the data source, the first raising the alarms by day, the second by night, as
// the local clock of the process tells them.
#pragma once

#include <ctime>

#include "analyzers/ThresholdPairOptimizer.h"

template <class S, class P>
class CircadianPredictionOptimizer : public ThresholdPairOptimizer<S, P> {
public:
    CircadianPredictionOptimizer(const Patient& patient, PredictionResults<P>* results);

    // From 08:00:00 to 19:59:59 local time.
    bool IsDay(long time) const {
        const time_t t = time;
        std::tm local{};
        if (localtime_r(&t, &local) == nullptr) return false;
        return local.tm_hour >= 8 && local.tm_hour <= 19;
    }

private:
    bool UsesFirstThreshold(long time) const override { return IsDay(time); }
};
