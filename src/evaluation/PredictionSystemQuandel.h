// A prediction system in which every alarm during the SOP starts a warning of its
// own, queued behind the running ones; the warnings run out one by one, each booked
// as a false alarm, and a seizure confirms only the oldest.
#pragma once

#include <deque>

#include "evaluation/PredictionSystem.h"

class PredictionSystemQuandel : public PredictionSystem {
public:
    struct VolatileAlarm {
        time_t alarmTime;
        time_t expireTime;
    };

    void SignalAlarm(time_t alarmTime, time_t combAlarmTime) override;
    void SignalSeizure(TimePeriod seizure) override;
    void CheckTimeouts(time_t time) override;

    // Oldest first; ordered by alarm and by expiry time.
    std::deque<VolatileAlarm> m_sopQueue;
};
