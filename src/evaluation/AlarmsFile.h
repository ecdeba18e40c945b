// The alarms file that alarm testing replays: the layout of "breakThroughs.txt",
// one line per feature (outer) and threshold (inner) of a data source, holding the
// feature's abbreviation, the threshold and the alarm times in seconds.
#pragma once

#include <string>
#include <string_view>

#include "base/helpers.h"
#include "base/helpers/AlarmList.h"
#include "config/AnalysisProject.h"
#include "input/DataBlock.h"

// One line, split at blanks and tabs (and other white space). The second token is
// the threshold, read by its leading number as a stream reads a double ("7x" reads
// 7); the alarms are the tokens from the third on, each a time stamp: whole seconds
// written as an optional sign and digits, within the times a feature file can hold
// (kLatestTimeStamp either way). The first other token ends them; it is kept in
// `refused`, which the reader of the file refuses.
struct AlarmLine {
    std::string_view abbreviation;   // empty when the line has no token
    std::string_view thresholdText;  // the second token; empty when there is none
    bool hasThreshold = false;
    double threshold = 0;
    std::string_view refused;  // the first token that is no alarm time; empty when there is none
    WholeNumber fault = WholeNumber::Read;
};

// Reads line into out and appends its alarms to alarms.
void ParseAlarmLine(std::string_view line, AlarmLine& out, AlarmList& alarms);

// Gives alarms one entry per feature of the data source, each with one list per
// threshold, and fills them from the file at path in file order. A line whose
// threshold is missing or lies more than 1e-5 from the data source's, or whose
// abbreviation is not the feature's, ends the run naming the line, what was
// expected and what was found, and so does a line with a token that is no alarm
// time; lines the file lacks read empty, lines beyond the last feature and
// threshold are not read. A byte order mark at the start of the file is passed
// over. A file that cannot be read ends the run.
void ReadAlarmsFile(const std::string& path, const DataSource& dataSource, vec<BreakThroughs>& alarms);
