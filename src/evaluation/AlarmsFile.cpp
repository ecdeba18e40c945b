#include "evaluation/AlarmsFile.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <fstream>
#include <limits>

#include "base/Log.h"
#include "base/helpers.h"
#include "base/helpers/FeatureLine.h"

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// The next token of line from pos on; empty at the end of the line.
std::string_view NextToken(std::string_view line, std::size_t& pos) {
    while (pos < line.size() && IsBlank(line[pos])) ++pos;
    const std::size_t start = pos;
    while (pos < line.size() && !IsBlank(line[pos])) ++pos;
    return line.substr(start, pos - start);
}

// A number beyond the range of long stays a whole number, at the nearest end of
// the range: it lies outside every period of a run, where an alarm counts nowhere.
bool ReadAlarm(std::string_view token, long& alarm) {
    long long value = 0;
    if (ParseWholeNumber(token, value) == WholeNumber::NotANumber) return false;
    alarm = static_cast<long>(std::clamp<long long>(value, std::numeric_limits<long>::min(),
                                                     std::numeric_limits<long>::max()));
    return true;
}

}  // namespace

void ParseAlarmLine(std::string_view line, AlarmLine& out, AlarmList& alarms) {
    std::size_t pos = 0;
    out.abbreviation = NextToken(line, pos);
    const std::string_view threshold = NextToken(line, pos);
    const char* p = threshold.data();
    out.hasThreshold = !threshold.empty() && featureline::ReadDecimal(p, p + threshold.size(), out.threshold);
    if (!out.hasThreshold) out.threshold = 0;
    long alarm = 0;
    for (std::string_view token = NextToken(line, pos); !token.empty(); token = NextToken(line, pos)) {
        if (!ReadAlarm(token, alarm)) break;
        alarms.push_back(alarm);
    }
}

void ReadAlarmsFile(const std::string& path, const DataSource& dataSource, vec<BreakThroughs>& alarms) {
    analyzeLog.log("Reading alarms from " + path);
    std::ifstream file(path);
    if (!file.is_open()) analyzeLog.error("Could not open the alarms file " + path);
    const std::size_t F = dataSource.featureSet.size();
    const std::size_t T = dataSource.thresholds.size();
    alarms.assign(F, BreakThroughs());
    for (BreakThroughs& feature : alarms) feature.times.assign(T, AlarmList());

    std::string line;
    AlarmLine fields;
    for (std::size_t f = 0; f < F; ++f)
        for (std::size_t t = 0; t < T; ++t) {
            if (!std::getline(file, line)) line.clear();
            if (file.bad()) analyzeLog.error("Could not open the alarms file " + path);
            // A line of a file written with carriage returns ends before its "\r".
            if (!line.empty() && line.back() == '\r') line.pop_back();
            AlarmList& list = alarms[f].times[t];
            ParseAlarmLine(line, fields, list);
            if (!fields.hasThreshold || !(std::fabs(fields.threshold - dataSource.thresholds[t]) <= 1e-5))
                analyzeLog.error("Thresholds do not fit!");
            if (fields.abbreviation != dataSource.featureSet[f].getAbbreviation())
                analyzeLog.error("Features do not fit!");
        }
}
