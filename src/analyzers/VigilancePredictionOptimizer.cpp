/*
 * Reads a patient's sleep periods and builds the vigilance optimizer on top of the threshold-pair
 * optimizer. The constructor names the mode in the log lines. It then reads the sleep periods that
 * decide which threshold of each pair applies. If none of them overlaps the patient's periods to
 * use, it warns.
 */
#include "analyzers/VigilancePredictionOptimizer.h"

#include <iostream>
#include <string_view>

#include "base/Log.h"
#include "base/TextLines.h"
#include "base/helpers.h"
#include "evaluation/Parameter.h"
#include "evaluation/PredictionSystem.h"

vec<TimePeriod> ReadSleepTimes(const std::string& sleepTimesFile) {
    std::cout << "Sleeptimes in " << sleepTimesFile << ": " << std::endl;
    TextLines in(sleepTimesFile, "Sleep times file");
    if (!in.IsOpen()) analyzeLog.error("Could not open sleep times file. (file " + sleepTimesFile + ")");
    vec<TimePeriod> periods;
    std::string_view token;
    while (in.NextLine()) {
        long long times[2] = {0, 0};
        int count = 0;
        // The count is checked before it indexes times, so a third token is refused rather than
        // written past the two slots.
        for (; in.NextToken(token); ++count) {
            if (count == 2) in.RefuseToken(in.Line(), "a start and an end time");
            if (!ReadWholeNumber(token, times[count])) in.RefuseToken(token, "a whole number of seconds");
        }
        // A line with no token is blank and is passed over.
        if (count == 0) continue;
        if (count == 1) in.RefuseToken(in.Line(), "a start and an end time");
        const TimePeriod period(times[0], times[1]);
        // Both ends belong to a sleep period, so one written end first would hold no time.
        if (period.endTime < period.startTime)
            analyzeLog.error(in.Where() + " holds a period that ends before it starts: " +
                             std::to_string(period.startTime) + " " + std::to_string(period.endTime) + "!");
        periods.push_back(period);
        std::cout << "(" << period.startTime << "," << period.endTime << ")" << std::endl;
    }
    // This catches a failure partway through reading, which is distinct from a file that could not
    // be opened.
    if (in.ReadFailed()) analyzeLog.error("Could not read the sleep times file " + sleepTimesFile + "!");
    return periods;
}

template <class S, class P>
VigilancePredictionOptimizer<S, P>::VigilancePredictionOptimizer(const Patient& patient,
                                                                 PredictionResults<P>* results,
                                                                 std::string sleepTimesFile)
    : ThresholdPairOptimizer<S, P>(patient, results) {
    // This is set here so that StartAnalysis, which runs later, logs under the vigilance names.
    this->m_lines = {"Start! (Vigilance)", "AnalyzeNewBlock (Vigilance)!", "Starting to finish (Vigilance)!"};
    sleepTimes = ReadSleepTimes(sleepTimesFile);
    // A patient may be awake throughout, but sleep periods that all lie outside the data
    // (written in milliseconds, say, or of another patient) are more likely a slip.
    vec<TimePeriod> asleep = sleepTimes;
    IntersectPeriods(asleep, patient.periodsToUse);
    if (!sleepTimes.empty() && asleep.empty())
        analyzeLog.warning("Sleep times file " + sleepTimesFile +
                           " holds no sleep period within the periods to use of the patient: every time counts as "
                           "awake!");
}

// Instantiates the constructor for PredictionSystem and Parameter, since its definition lives only
// in this file.
template class VigilancePredictionOptimizer<PredictionSystem, Parameter>;
