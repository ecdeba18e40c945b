/*
 * Reads an alarms file into per-feature, per-threshold alarm lists and checks each line against
 * the data source. ParseAlarmLine splits one line into abbreviation, threshold and time stamps,
 * keeping the first refused token. ReadAlarmsFile calls it once per feature and threshold in that
 * nested order and ends the run through analyzeLog.error when a line does not fit.
 */
#include "evaluation/AlarmsFile.h"

#include <cmath>
#include <cstddef>

#include "base/Log.h"
#include "base/TextLines.h"
#include "base/TimeBounds.h"
#include "base/helpers.h"
#include "base/helpers/FeatureLine.h"

namespace {

// Ends the run at the current line of file: what ("Thresholds", "Features") does not
// fit, what the data source expects there and the token found (empty: none).
[[noreturn]] void DoesNotFit(const char* what, const TextLines& file, const std::string& expected,
                             std::string_view found) {
    analyzeLog.error(std::string(what) + " do not fit! (" + file.Where() + ": " + expected + " expected, " +
                     (found.empty() ? "none found" : "\"" + std::string(found) + "\" found") + ")");
}

}  // namespace

void ParseAlarmLine(std::string_view line, AlarmLine& out, AlarmList& alarms) {
    std::size_t pos = 0;
    out.abbreviation = NextToken(line, pos);
    out.thresholdText = NextToken(line, pos);
    const char* p = out.thresholdText.data();
    out.hasThreshold =
        !out.thresholdText.empty() && featureline::ReadDecimal(p, p + out.thresholdText.size(), out.threshold);
    // A missing or unreadable number leaves the threshold at 0, so a reused AlarmLine carries no
    // value over from an earlier line.
    if (!out.hasThreshold) out.threshold = 0;
    // Reset on every line because out is reused across the whole file and only a refused token
    // sets them again.
    out.refused = {};
    out.fault = WholeNumber::Read;
    time_t alarm = 0;
    for (std::string_view token = NextToken(line, pos); !token.empty(); token = NextToken(line, pos)) {
        out.fault = ParseTimeStamp(token, alarm, kLatestTimeStamp);
        if (out.fault != WholeNumber::Read) {
            out.refused = token;
            break;
        }
        alarms.push_back(alarm);
    }
}

void ReadAlarmsFile(const std::string& path, const DataSource& dataSource, vec<BreakThroughs>& alarms) {
    analyzeLog.log("Reading alarms from " + path);
    TextLines file(path, "file");
    if (!file.IsOpen()) analyzeLog.error("Could not open the alarms file " + path);
    const std::size_t F = dataSource.featureSet.size();
    const std::size_t T = dataSource.thresholds.size();
    // Every list is sized before reading, so lines the file lacks leave empty lists in place.
    alarms.assign(F, BreakThroughs());
    for (BreakThroughs& feature : alarms) feature.times.assign(T, AlarmList());

    AlarmLine fields;
    for (std::size_t f = 0; f < F; ++f)
        for (std::size_t t = 0; t < T; ++t) {
            // A line the file lacks reads empty.
            file.NextLine();
            if (file.ReadFailed()) analyzeLog.error("Could not open the alarms file " + path);
            AlarmList& list = alarms[f].times[t];
            ParseAlarmLine(file.Line(), fields, list);
            const double threshold = dataSource.thresholds[t];
            // The negated comparison makes a NaN difference fail as well; against a data source
            // threshold of 0.5, a file value of 0.500004 passes and 0.50002 does not.
            if (!fields.hasThreshold || !(std::fabs(fields.threshold - threshold) <= 1e-5))
                DoesNotFit("Thresholds", file, "threshold " + NumberText(threshold), fields.thresholdText);
            const std::string& abbreviation = dataSource.featureSet[f].getAbbreviation();
            if (fields.abbreviation != abbreviation)
                DoesNotFit("Features", file, "feature " + abbreviation, fields.abbreviation);
            // A mistyped time would silently end the line's alarms.
            if (!fields.refused.empty())
                analyzeLog.error("An alarm time does not fit! (" + file.Where() + ": " +
                                 RefusedTimeStamp(fields.refused, fields.fault, kLatestTimeStamp) + ")");
        }
}
