// The alarm state machine of one evaluated combination: the analyzer replays the
// alarms, seizures and data starts and ends in time order, and the system books
// every warning as a correct or a false alarm into its parameter. One warning at a
// time; alarms during a running warning have no effect.
#pragma once

#include <ctime>

#include "evaluation/Parameter.h"
#include "base/Period.h"

class PredictionSystem {
public:
    enum PredictionState { InterIctal = 0, PreIctalSPH = 1, PreIctalSOP = 2, PostIctal = 3, Interrupted = 4 };

    PredictionSystem() = default;
    // Virtual so that deleting through any pointer is safe; nothing else relies on it.
    virtual ~PredictionSystem() = default;

    virtual void SetParameter(Parameter* para);
    virtual void SignalAlarm(time_t alarmTime, time_t combAlarmTime);
    virtual void SignalSeizure(TimePeriod seizure);
    virtual void SignalDataStart(time_t startTime);
    virtual void SignalDataEnd(time_t endTime);
    virtual void SetLastSeizure(int lastSeizure);
    virtual int GetLastSeizure();
    virtual time_t GetLastSeizureTime();
    virtual time_t GetLastAlarmTime();
    // Moves the state on to time: a horizon that has passed, a warning that has run
    // out (booked false), the time after a seizure that is over.
    virtual void CheckTimeouts(time_t time);
    virtual void setStateInterIctal();
    virtual void setStatePreIctalSPH();
    virtual void setStatePreIctalSOP();
    virtual void setStatePostIctal();
    virtual void setStateInterrupted();
    // The last time up to which every alarm after the one that started the warning
    // changes nothing, in the state the system is in (the minimum of time_t when an
    // alarm after that one may change something).
    time_t QuietUntil() const;

    PredictionState state = InterIctal;
    time_t currentTime = 0;
    time_t lastAlarmTime = -1;
    time_t lastAndCombAlarmTime = -1;
    time_t lastDataTime = -1;
    time_t lastSeizureTime = -1;
    int lastSeizure = -1;
    Parameter* parameter = nullptr;

protected:
    // The checks on a seizure that every variant shares: it must start after the
    // warning's alarm (or chain end) and after the end of the previous seizure.
    void CheckSeizureOrder(time_t latestAlarm, time_t seizureStart);
    // Expiry of the time after a seizure, and of an interruption.
    void CheckPostIctalTimeouts(time_t time);
    [[noreturn]] static void WindowError(time_t alarm, time_t seizureStart);

    // The course of a seizure that every variant shares; they differ in the alarm
    // the order check uses, in how a warning within its horizon is booked false and
    // in how a warning in its occurrence period is confirmed (given the start).
    template <class BookFalse, class Confirm>
    void HandleSeizure(const TimePeriod& seizure, time_t latestAlarm, BookFalse bookFalse, Confirm confirm) {
        const time_t s = seizure.startTime;
        CheckSeizureOrder(latestAlarm, s);
        CheckTimeouts(s);
        switch (state) {
            case InterIctal:
                setStatePostIctal();
                break;
            case PreIctalSPH:
                // The warning waits out its horizon up to its last second, but a
                // seizure starting then lies in the occurrence window that the
                // pruning and the offline evaluation count: the alarm was in time.
                // Not so an alarm at the onset itself, which a horizon of 0 would
                // otherwise let through. In every variant the horizon is that of the
                // warning's first alarm.
                if (s != lastAlarmTime + parameter->SPH || s == lastAlarmTime) {
                    bookFalse();
                    setStatePostIctal();
                    break;
                }
                [[fallthrough]];
            case PreIctalSOP:
                confirm(s);
                setStatePostIctal();
                currentTime = seizure.endTime + TimeAfterSeizure();
                break;
            case PostIctal:
            case Interrupted:
                break;
        }
        lastSeizureTime = seizure.endTime;
    }

private:
    static time_t TimeAfterSeizure();
};
