// A parameter of the chaining prediction system: every booked alarm also carries the
// time of the last alarm of its chain.
#pragma once

#include "evaluation/Parameter.h"

class ParameterDovid : public Parameter {
public:
    ParameterDovid() = default;

    static inline const size_t ExtraDataFiles = 1;
    static inline const vec<std::string> ExtraDataFileNames{"connectedAlarms"};
    static bool ShouldWriteExtraData(ParameterSetType type) { return type == BestFeaturesSet; }

    // par2 must be a ParameterDovid as well.
    void CopyInfoFrom(Parameter* par2) override;
    void ClearAlarms() override;
    void FreeAlarms() override;
    // The second argument is the chain end; the side-value lists are not used.
    void AddCorrectAlarm(time_t alarmTime, time_t lastInChain) override;
    void AddIncorrectAlarm(time_t alarmTime, time_t lastInChain) override;
    // Prunes as far as chains allow, then ends the run: pruning chains of false
    // alarms against the inter-ictal periods does not exist.
    void RemoveUnpredictableSeizuresAndFalseFalseAlarms(const vec<TimePeriod>& predictableSeizures,
                                                        const vec<TimePeriod>& unpredictableSeizures,
                                                        const vec<TimePeriod>& interIctalTimes) override;
    // Only for the best-features set: SPH, SOP, FPRmax and the chain ends of the
    // prolonged correct and false alarms.
    void ExtraDataLine(ParameterSetType type, size_t num, std::ostream& file) override;

    AlarmList connectedCorrects;
    AlarmList connectedIncorrects;
};
