// A prediction system whose warnings form chains: an alarm during the SOP prolongs
// the running warning, which then ends one SOP after the chain's last alarm. A chain
// is booked once, under its first alarm, with its last alarm as chain end.
#pragma once

#include "evaluation/ParameterDovid.h"
#include "evaluation/PredictionSystem.h"

class PredictionSystemDovid : public PredictionSystem {
public:
    // Binds both parameter pointers to para, which must be a ParameterDovid, and
    // takes the chain's SPH from it: through this class or its base alike.
    void SetParameter(Parameter* para) override;

    void SignalAlarm(time_t alarmTime, time_t combAlarmTime) override;
    void SignalSeizure(TimePeriod seizure) override;
    void CheckTimeouts(time_t time) override;

    time_t localSPH = 0;
    time_t lastInChain = -1;
    // The base's parameter, typed for the chain ends.
    ParameterDovid* parameter = nullptr;
};
