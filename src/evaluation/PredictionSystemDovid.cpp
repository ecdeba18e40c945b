/*
 * Runs the base state machine, but an alarm during the SOP extends the running warning instead of
 * being ignored. lastInChain holds the chain's last alarm, and localSPH is set to zero after an
 * extension. This moves the expiry to one SOP after that alarm. Bookings name the first alarm and
 * the chain end.
 */
#include "evaluation/PredictionSystemDovid.h"

#include "base/Log.h"
#include "base/helpers.h"

void PredictionSystemDovid::SetParameter(Parameter* para) {
    auto* chained = dynamic_cast<ParameterDovid*>(para);
    if (chained == nullptr) analyzeLog.error("A chaining prediction system needs a parameter with chain ends!");
    PredictionSystem::parameter = chained;
    // The class's own parameter hides the base's, so both are set; the inherited code reads the
    // base pointer.
    parameter = chained;
    localSPH = chained->SPH;
}

// A time stamp plus SPH and SOP: inside time_t by the bounds of base/TimeBounds.h.
void PredictionSystemDovid::CheckTimeouts(time_t time) {
    if (state == PreIctalSPH && time > lastInChain + parameter->SPH) setStatePreIctalSOP();
    // With alarm 1000, SPH 600 and SOP 1800, the warning expires after 3400. An extra alarm at
    // 2000 sets lastInChain to 2000 and localSPH to 0, which moves the expiry to after 3800.
    if (state == PreIctalSOP && time > lastInChain + localSPH + parameter->SOP) {
        setStateInterIctal();
        parameter->AddIncorrectAlarm(lastAlarmTime, lastInChain);
    }
    CheckPostIctalTimeouts(time);
}

void PredictionSystemDovid::SignalAlarm(time_t alarmTime, time_t) {
    // An alarm at or before the chain's last alarm is an error.
    if (lastInChain >= alarmTime)
        analyzeLog.error("The alarm at " + ToString<long>(alarmTime) + " already happened!");
    CheckTimeouts(alarmTime);
    if (state == InterIctal) {
        setStatePreIctalSPH();
        lastAlarmTime = lastInChain = alarmTime;
        localSPH = parameter->SPH;
    } else if (state == PreIctalSOP) {
        // The warning now runs until one SOP after this alarm, without a horizon.
        lastInChain = alarmTime;
        localSPH = 0;
    }
}

void PredictionSystemDovid::SignalSeizure(TimePeriod seizure) {
    HandleSeizure(
        seizure, lastInChain, [&] { parameter->AddIncorrectAlarm(lastAlarmTime, lastInChain); },
        [&](time_t s) {
            // The occurrence window follows the chain end. After an extension it starts at that
            // alarm itself, because localSPH is 0 then.
            if (s < lastInChain + localSPH || s > lastInChain + localSPH + parameter->SOP) WindowError(lastInChain, s);
            parameter->AddCorrectAlarm(lastAlarmTime, lastInChain);
        });
}
