#include "evaluation/PredictionSystemQuandel.h"

#include "base/Log.h"
#include "base/helpers.h"

// Expiry times are a time stamp plus SPH and SOP: inside time_t by the bounds of
// base/TimeBounds.h.
void PredictionSystemQuandel::CheckTimeouts(time_t time) {
    if (state == PreIctalSPH && time > lastAlarmTime + parameter->SPH) setStatePreIctalSOP();
    if (state == PreIctalSOP) {
        while (!m_sopQueue.empty() && time > m_sopQueue.front().expireTime) {
            parameter->AddIncorrectAlarm(m_sopQueue.front().alarmTime, lastAndCombAlarmTime);
            m_sopQueue.pop_front();
        }
        if (m_sopQueue.empty()) setStateInterIctal();
    }
    CheckPostIctalTimeouts(time);
}

void PredictionSystemQuandel::SignalAlarm(time_t alarmTime, time_t combAlarmTime) {
    if (lastAlarmTime >= alarmTime)
        analyzeLog.error("The alarm at " + ToString<long>(alarmTime) + " already happened!");
    CheckTimeouts(alarmTime);
    if (state == InterIctal) {
        setStatePreIctalSPH();
        lastAlarmTime = alarmTime;
        m_sopQueue.push_back({alarmTime, alarmTime + parameter->SOP + parameter->SPH});
        lastAndCombAlarmTime = combAlarmTime;
    } else if (state == PreIctalSOP) {
        // An alarm during the SOP already lies past the horizon of the first.
        lastAlarmTime = alarmTime;
        m_sopQueue.push_back({alarmTime, alarmTime + parameter->SOP});
    }
}

void PredictionSystemQuandel::SignalSeizure(TimePeriod seizure) {
    HandleSeizure(
        seizure, lastAlarmTime,
        [&] {
            parameter->AddIncorrectAlarm(lastAlarmTime, lastAndCombAlarmTime);
            m_sopQueue.clear();
        },
        [&](time_t s) {
            const time_t latestExpiry = m_sopQueue.back().expireTime;
            if (s < latestExpiry - parameter->SOP || s > latestExpiry) WindowError(lastAlarmTime, s);
            parameter->AddCorrectAlarm(m_sopQueue.front().alarmTime, lastAndCombAlarmTime);
            // The other queued alarms ran into the same seizure: booked neither way.
            m_sopQueue.clear();
        });
}
