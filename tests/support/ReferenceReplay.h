// The replay of one block into a prediction system written out signal by signal,
// every alarm passed to the system: the yardstick for the analyzers' faster replays.
#pragma once

#include "base/Period.h"
#include "base/helpers/AlarmList.h"
#include "base/helpers/svector.h"
#include "input/DataBlock.h"
#include "evaluation/PredictionSystem.h"

inline void ReferenceReplay(PredictionSystem& s, const vec<TimePeriod>& seizures, const BreakthroughBlock& b,
                            const AlarmList& alarms) {
    int k = s.GetLastSeizure() + 1;
    const int n = static_cast<int>(seizures.size());
    auto signal = [&] {
        s.SignalSeizure(seizures[k]);
        s.SetLastSeizure(k);
        ++k;
    };
    while (k < n && seizures[k].startTime < b.startTime) signal();
    s.SignalDataStart(b.startTime);
    for (long a : alarms) {
        while (k < n && seizures[k].startTime <= a) signal();
        if (a <= b.endTime) s.SignalAlarm(a, -1);
    }
    while (k < n && seizures[k].startTime < b.endTime) signal();
    s.SignalDataEnd(b.endTime);
}
