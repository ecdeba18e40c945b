/*
 * Extends the base parameter so that each booked alarm carries its chain end in a parallel list,
 * and every override keeps that list aligned with its alarm list. Booking appends to both lists,
 * and clearing and freeing empty both. Pruning decides by the chain end and removes entries from
 * both together through KeepFlagged. The extra data line writes out the chain ends of the
 * prolonged alarms.
 */
#include "evaluation/ParameterDovid.h"

#include "base/Log.h"

void ParameterDovid::CopyInfoFrom(Parameter* par2) {
    Parameter::CopyInfoFrom(par2);
    auto* other = static_cast<ParameterDovid*>(par2);
    connectedCorrects = other->connectedCorrects;
    connectedIncorrects = other->connectedIncorrects;
}

void ParameterDovid::ClearAlarms() {
    Parameter::ClearAlarms();
    connectedCorrects.clear();
    connectedIncorrects.clear();
}

void ParameterDovid::FreeAlarms() {
    Parameter::FreeAlarms();
    AlarmList().swap(connectedCorrects);
    AlarmList().swap(connectedIncorrects);
}

void ParameterDovid::AddCorrectAlarm(time_t alarmTime, time_t lastInChain) {
    corrects.push_back(alarmTime);
    connectedCorrects.push_back(lastInChain);
}

void ParameterDovid::AddIncorrectAlarm(time_t alarmTime, time_t lastInChain) {
    incorrects.push_back(alarmTime);
    connectedIncorrects.push_back(lastInChain);
}

void ParameterDovid::RemoveUnpredictableSeizuresAndFalseFalseAlarms(const vec<TimePeriod>& predictableSeizures,
                                                                    const vec<TimePeriod>& unpredictableSeizures,
                                                                    const vec<TimePeriod>&) {
    const PeriodLookup predictable(predictableSeizures);
    vec<char> keep(corrects.size());
    for (size_t i = 0; i < corrects.size(); ++i) {
        const time_t end = connectedCorrects[i];
        // A prolonged chain warns from its last alarm on, without a horizon.
        const time_t horizon = end == corrects[i] ? SPH : 0;
        keep[i] = predictable.AnyStartIn(end + horizon, end + horizon + SOP);
    }
    KeepFlagged(corrects, connectedCorrects, keep);

    const PeriodLookup unpredictable(unpredictableSeizures);
    keep.assign(incorrects.size(), 0);
    for (size_t j = 0; j < incorrects.size(); ++j) {
        const time_t a = incorrects[j];
        // A false alarm in a prolonged chain is always kept. A single one is dropped when an
        // unpredictable seizure starts within [a, a + SPH].
        keep[j] = connectedIncorrects[j] != a || !unpredictable.AnyStartIn(a, a + SPH);
    }
    KeepFlagged(incorrects, connectedIncorrects, keep);

    analyzeLog.error("Remove falseFalsealarms not implemented!");
}

namespace {
void WriteProlongedChainEnds(std::ostream& file, const AlarmList& alarms, const AlarmList& chainEnds) {
    bool any = false;
    for (size_t i = 0; i < chainEnds.size(); ++i) {
        // Alarms whose chain ends at their own time are not prolonged and are left out: alarms
        // {10, 20} with ends {10, 35} write "35;".
        if (chainEnds[i] == alarms[i]) continue;
        file << chainEnds[i] << ";";
        any = true;
    }
    if (!any) file << "-1";
}
}  // namespace

void ParameterDovid::ExtraDataLine(ParameterSetType type, size_t num, std::ostream& file) {
    if (type != BestFeaturesSet) return;
    file << SPH << "\t" << SOP << "\t" << FPRmax << "\t";
    // Only file 0 gets the chain ends. Any other file number still gets SPH, SOP and FPRmax on a
    // line of its own.
    if (num == 0) {
        WriteProlongedChainEnds(file, corrects, connectedCorrects);
        file << " ";
        WriteProlongedChainEnds(file, incorrects, connectedIncorrects);
    }
    file << std::endl;
}
