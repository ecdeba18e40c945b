/*
 * Holds one evaluated parameter's settings and booked alarms, and prunes those alarms against
 * seizure and inter-ictal periods. ResetData sets the empty state that construction and
 * CopyInfoFrom start from. Alarms are booked in ascending time. Pruning keeps each alarm list and
 * its side list aligned through KeepFlagged. TimesString writes the four lists in the order the
 * result files expect.
 */
#include "evaluation/Parameter.h"

#include <algorithm>

Parameter::Parameter() { ResetData(); }

void Parameter::CopyInfoFrom(Parameter* par2) {
    // Starting from the reset state clears every alarm list before the copies below replace them,
    // including lists a derived class adds, because ClearAlarms is virtual.
    ResetData();
    feature = par2->feature;
    corrects = par2->corrects;
    incorrects = par2->incorrects;
    correctsAndCombDiffs = par2->correctsAndCombDiffs;
    incorrectsAndCombDiffs = par2->incorrectsAndCombDiffs;
    usedSeizures = par2->usedSeizures;
    sensitivity = par2->sensitivity;
    FPR = par2->FPR;
    TFW = par2->TFW;
    interIctalTime = par2->interIctalTime;
    SOP = par2->SOP;
    SPH = par2->SPH;
    FPRmax = par2->FPRmax;
    TFWmax = par2->TFWmax;
    threshold = par2->threshold;
}

void Parameter::ResetData() {
    feature = "";
    usedSeizures = 0;
    sensitivity = 0;
    FPRmax = 0;
    threshold = 0;
    TFWmax = 0;
    // A parameter that was never evaluated must not look like a perfect one.
    FPR = 1.0;
    interIctalTime = 0;
    SOP = 0;
    SPH = 0;
    TFW = 0;
    ClearAlarms();
}

void Parameter::ClearAlarms() {
    corrects.clear();
    incorrects.clear();
    correctsAndCombDiffs.clear();
    incorrectsAndCombDiffs.clear();
}

void Parameter::FreeAlarms() {
    for (AlarmList* list : {&corrects, &incorrects, &correctsAndCombDiffs, &incorrectsAndCombDiffs})
        AlarmList().swap(*list);
    // falseAlarmTimes is freed here, but ClearAlarms does not clear it and CopyInfoFrom does not
    // copy it.
    vec<TimePeriod>().swap(falseAlarmTimes);
}

void Parameter::SetFeature(std::string feature) { this->feature = std::move(feature); }
void Parameter::SetSPH(time_t SPH) { this->SPH = SPH; }
void Parameter::SetSOP(time_t SOP) { this->SOP = SOP; }
void Parameter::SetFPRmax(double FPRmax) { this->FPRmax = FPRmax; }
void Parameter::SetTFWmax(double TFWmax) { this->TFWmax = TFWmax; }
void Parameter::SetThreshold(double threshold) { this->threshold = threshold; }
void Parameter::SetUsedSeizures(int usedSeizures) { this->usedSeizures = usedSeizures; }
void Parameter::SetInterIctalTime(time_t interIctalTime) { this->interIctalTime = interIctalTime; }
double Parameter::GetThreshold() { return threshold; }

// Every false alarm counts for a full SPH plus SOP, and overlaps are not merged: 3 false alarms
// with SPH 600 and SOP 1800 give 3 * 2400 = 7200.
void Parameter::CalcTFW() { TFW = static_cast<time_t>(incorrects.size()) * (SOP + SPH); }

void Parameter::AddCorrectAlarm(time_t alarmTime, time_t combAndAlarmTime) {
    corrects.push_back(alarmTime);
    if (combAndAlarmTime != -1) correctsAndCombDiffs.push_back(combAndAlarmTime);
}

void Parameter::AddIncorrectAlarm(time_t alarmTime, time_t combAndAlarmTime) {
    incorrects.push_back(alarmTime);
    if (combAndAlarmTime != -1) incorrectsAndCombDiffs.push_back(combAndAlarmTime);
}

void Parameter::RemoveUnpredictableSeizuresAndFalseFalseAlarms(const vec<TimePeriod>& predictableSeizures,
                                                               const vec<TimePeriod>& unpredictableSeizures,
                                                               const vec<TimePeriod>& interIctalTimes) {
    const PeriodLookup predictable(predictableSeizures);
    // The alarms are booked in time order, so the lookups walk forward with them.
    vec<char> keep(corrects.size());
    // Example: an alarm at 1000 with SPH 600 and SOP 1800 is kept only if a predictable seizure
    // starts in [1600, 3400]. The cursor carries over from alarm to alarm, so the alarm times must
    // ascend.
    size_t cursor = 0;
    for (size_t i = 0; i < corrects.size(); ++i)
        keep[i] = predictable.AnyStartIn(corrects[i] + SPH, corrects[i] + SPH + SOP, cursor);
    KeepFlagged(corrects, correctsAndCombDiffs, keep);

    const PeriodLookup unpredictable(unpredictableSeizures);
    const PeriodLookup interIctal(interIctalTimes);
    keep.assign(incorrects.size(), 0);
    // Each lookup keeps its own cursor, because the inter-ictal table and the unpredictable table
    // are walked independently.
    size_t inside = 0, seizure = 0;
    for (size_t j = 0; j < incorrects.size(); ++j) {
        const time_t a = incorrects[j];
        keep[j] = interIctal.Contains(a, inside) && !unpredictable.AnyStartIn(a, a + SPH, seizure);
    }
    KeepFlagged(incorrects, incorrectsAndCombDiffs, keep);
}

void Parameter::ExtraDataLine(ParameterSetType, size_t, std::ostream&) {}

void Parameter::TimesString(std::ostream& file) {
    // The lists go out as correct alarms, false alarms, then their side values, which is the order
    // LoadResultsFromTextFile reads the four alarm fields in.
    for (const AlarmList* list : {&corrects, &incorrects, &correctsAndCombDiffs, &incorrectsAndCombDiffs}) {
        file << "\t";
        WriteAlarmList(file, *list);
    }
}

void Parameter::KeepFlagged(AlarmList& list, AlarmList& side, const vec<char>& keep) {
    // The side list follows the alarm list position by position as far as it
    // reaches; entries beyond the alarm list are left as they are.
    const size_t paired = std::min(list.size(), side.size());
    size_t kept = 0, keptSide = 0;
    // Compacts in place: with keep {1,0,1}, entries 0 and 2 move to the front and the lists shrink
    // to 2. keep must hold a flag for every entry of list.
    for (size_t k = 0; k < list.size(); ++k) {
        if (!keep[k]) continue;
        list[kept++] = list[k];
        if (k < paired) side[keptSide++] = side[k];
    }
    // Side entries without a partner are moved down behind the kept ones, so they survive any
    // pruning.
    for (size_t k = paired; k < side.size(); ++k) side[keptSide++] = side[k];
    list.resize(kept);
    side.resize(keptSide);
}
