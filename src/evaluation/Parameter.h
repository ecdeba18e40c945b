// One evaluated combination of feature, SPH, SOP, threshold and constraint value:
// its settings, the alarms booked for it and the results computed from them.
#pragma once

#include <cstddef>
#include <ctime>
#include <ostream>
#include <string>

#include "base/Period.h"
#include "base/helpers/AlarmList.h"
#include "base/helpers/svector.h"
#include "evaluation/ParameterSetType.h"

class Parameter {
public:
    Parameter();
    // Virtual so that deleting through any pointer is safe; nothing else relies on it.
    virtual ~Parameter() = default;
    // Contents are copied through CopyInfoFrom only.
    Parameter(const Parameter&) = delete;
    Parameter& operator=(const Parameter&) = delete;

    static inline const size_t ExtraDataFiles = 0;
    static inline const vec<std::string> ExtraDataFileNames{};
    static bool ShouldWriteExtraData(ParameterSetType) { return false; }

    // Takes everything but falseAlarmTimes from par2, which keeps the target's own.
    virtual void CopyInfoFrom(Parameter* par2);
    virtual void ResetData();
    virtual void ClearAlarms();
    // ClearAlarms, and the memory of the lists goes back, for the next
    // combinations to book into.
    virtual void FreeAlarms();
    virtual void SetFeature(std::string feature);
    virtual void SetSPH(time_t SPH);
    virtual void SetSOP(time_t SOP);
    virtual void SetFPRmax(double FPRmax);
    virtual void SetTFWmax(double TFWmax);
    virtual void SetThreshold(double threshold);
    virtual void SetUsedSeizures(int usedSeizures);
    virtual void SetInterIctalTime(time_t interIctalTime);
    virtual double GetThreshold();
    virtual void CalcTFW();
    // The side value is kept only when it is not -1, so a side list is either
    // empty or aligned index by index with its alarm list.
    virtual void AddCorrectAlarm(time_t alarmTime, time_t combAndAlarmTime);
    virtual void AddIncorrectAlarm(time_t alarmTime, time_t combAndAlarmTime);
    // Keeps a correct alarm only when a predictable seizure starts in its closed
    // occurrence window, and a false alarm only when it lies in inter-ictal time and
    // no left-aside seizure starts within its closed SPH.
    virtual void RemoveUnpredictableSeizuresAndFalseFalseAlarms(const vec<TimePeriod>& predictableSeizures,
                                                                const vec<TimePeriod>& unpredictableSeizures,
                                                                const vec<TimePeriod>& interIctalTimes);
    virtual void ExtraDataLine(ParameterSetType type, size_t num, std::ostream& file);
    // The four alarm lists, each led by a tab; no line end.
    virtual void TimesString(std::ostream& file);

    std::string feature;
    time_t SOP;
    time_t SPH;
    double TFWmax;
    double FPRmax;
    double threshold;
    AlarmList corrects;
    AlarmList incorrects;
    AlarmList correctsAndCombDiffs;
    AlarmList incorrectsAndCombDiffs;
    vec<TimePeriod> falseAlarmTimes;
    int usedSeizures;
    double sensitivity;
    double FPR;
    time_t TFW;
    time_t interIctalTime;

protected:
    // Erases the entries of list whose flag is false, keeping the order; side, where
    // it holds an entry at the same position, loses that entry too.
    static void KeepFlagged(AlarmList& list, AlarmList& side, const vec<char>& keep);
};
