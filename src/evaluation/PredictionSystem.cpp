/*
 * Drives one combination's warning through the states InterIctal, PreIctalSPH, PreIctalSOP,
 * PostIctal and Interrupted as the analyzer signals alarms, seizures and data bounds. Each signal
 * first moves the state on to its time through CheckTimeouts, which books a false alarm when a
 * warning runs out. A seizure is handled through the shared HandleSeizure, which books the running
 * warning as correct or false.
 */
#include "evaluation/PredictionSystem.h"

#include <limits>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "base/helpers.h"

void PredictionSystem::SetParameter(Parameter* para) { parameter = para; }
void PredictionSystem::SetLastSeizure(int lastSeizure) { this->lastSeizure = lastSeizure; }
int PredictionSystem::GetLastSeizure() { return lastSeizure; }
time_t PredictionSystem::GetLastSeizureTime() { return lastSeizureTime; }
time_t PredictionSystem::GetLastAlarmTime() { return lastAlarmTime; }

// With alarm 1000, SPH 600 and SOP 1800, the state stays quiet up to 3400. The minimum of time_t
// means that any later time may change the state.
time_t PredictionSystem::QuietUntil() const {
    switch (state) {
        // A time stamp or seizure time plus at most two durations: inside time_t by the
        // bounds of base/TimeBounds.h.
        case PreIctalSPH:
        case PreIctalSOP:
            return lastAlarmTime + parameter->SPH + parameter->SOP;
        case PostIctal:
            return lastSeizureTime + TimeAfterSeizure();
        default:
            return std::numeric_limits<time_t>::min();
    }
}
void PredictionSystem::setStateInterIctal() { state = InterIctal; }
void PredictionSystem::setStatePreIctalSPH() { state = PreIctalSPH; }
void PredictionSystem::setStatePreIctalSOP() { state = PreIctalSOP; }
void PredictionSystem::setStatePostIctal() { state = PostIctal; }
void PredictionSystem::setStateInterrupted() { state = Interrupted; }

void PredictionSystem::SignalDataStart(time_t startTime) {
    CheckTimeouts(startTime);
    // Timeouts are checked before lastDataTime is overwritten, because an interruption runs from
    // the previous data time.
    lastDataTime = startTime;
}

void PredictionSystem::SignalDataEnd(time_t endTime) {
    CheckTimeouts(endTime);
    lastDataTime = endTime;
}

// Every sum below adds at most three durations (SPH, SOP, time after a seizure) to a
// time stamp or a period time; their bounds (base/TimeBounds.h) keep it inside time_t.
void PredictionSystem::CheckTimeouts(time_t time) {
    // Both checks run in one call, so a time past the whole warning passes through PreIctalSOP
    // into InterIctal and books the false alarm at once. The comparison is strict, so at exactly
    // alarm+SPH+SOP the warning is still running.
    if (state == PreIctalSPH && time > lastAlarmTime + parameter->SPH) setStatePreIctalSOP();
    if (state == PreIctalSOP && time > lastAlarmTime + parameter->SPH + parameter->SOP) {
        setStateInterIctal();
        parameter->AddIncorrectAlarm(lastAlarmTime, lastAndCombAlarmTime);
    }
    CheckPostIctalTimeouts(time);
}

void PredictionSystem::CheckPostIctalTimeouts(time_t time) {
    if (state == PostIctal && time > lastSeizureTime + project.timeAfterSeizure) setStateInterIctal();
    // A post-ictal period ends strictly after seizure end plus timeAfterSeizure. An interruption
    // ends already at lastDataTime plus that time.
    if (state == Interrupted && time >= lastDataTime + project.timeAfterSeizure) setStateInterIctal();
}

void PredictionSystem::SignalAlarm(time_t alarmTime, time_t combAlarmTime) {
    // An alarm that is not later than the last accepted one is warned about and dropped. Because
    // lastAlarmTime starts at -1, any first alarm at 0 or later passes.
    if (alarmTime < lastAlarmTime) {
        analyzeLog.warning("The alarm at " + ToString<long>(alarmTime) + " lies in the past!");
        return;
    }
    if (alarmTime == lastAlarmTime) {
        analyzeLog.warning("The alarm at " + ToString<long>(alarmTime) + " already happened!");
        return;
    }
    // The timeouts are checked first, so an alarm that arrives after a warning has expired starts
    // a new one.
    CheckTimeouts(alarmTime);
    if (state == InterIctal) {
        setStatePreIctalSPH();
        lastAlarmTime = alarmTime;
        lastAndCombAlarmTime = combAlarmTime;
    }
}

void PredictionSystem::CheckSeizureOrder(time_t latestAlarm, time_t seizureStart) {
    // lastSeizureTime holds the end of the previous seizure, so a new seizure must start after
    // that end.
    if (latestAlarm > seizureStart || lastSeizureTime >= seizureStart)
        analyzeLog.error("The seizure " + ToString<long>(seizureStart) + " already happened!");
}

void PredictionSystem::WindowError(time_t alarm, time_t seizureStart) {
    analyzeLog.error("(In)Correct alarm at" + ToString<long>(alarm) + ", seizureStart: " + ToString<long>(seizureStart));
}

time_t PredictionSystem::TimeAfterSeizure() { return project.timeAfterSeizure; }

void PredictionSystem::SignalSeizure(TimePeriod seizure) {
    HandleSeizure(
        seizure, lastAlarmTime, [&] { parameter->AddIncorrectAlarm(lastAlarmTime, lastAndCombAlarmTime); },
        [&](time_t s) {
            // With alarm 1000, SPH 600 and SOP 1800, a confirmed seizure must start within 1600 to
            // 3400; otherwise WindowError is raised.
            if (s < lastAlarmTime + parameter->SPH || s > lastAlarmTime + parameter->SPH + parameter->SOP)
                WindowError(lastAlarmTime, s);
            parameter->AddCorrectAlarm(lastAlarmTime, lastAndCombAlarmTime);
        });
}
