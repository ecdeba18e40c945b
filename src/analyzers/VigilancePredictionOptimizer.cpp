#include "analyzers/VigilancePredictionOptimizer.h"

#include <fstream>
#include <iostream>
#include <string_view>
#include <vector>

#include "base/Log.h"
#include "base/helpers.h"
#include "evaluation/Parameter.h"
#include "evaluation/PredictionSystem.h"

vec<TimePeriod> ReadSleepTimes(const std::string& sleepTimesFile) {
    std::cout << "Sleeptimes in " << sleepTimesFile << ": " << std::endl;
    std::ifstream file(sleepTimesFile);
    if (!file.is_open()) analyzeLog.error("Could not open sleep times file.");
    vec<TimePeriod> periods;
    std::string line;
    std::vector<std::string_view> fields;
    for (long number = 1; std::getline(file, line); ++number) {
        fields.clear();
        const std::string_view text(line);
        const char* const blanks = " \t\r\v\f";
        for (std::size_t at = text.find_first_not_of(blanks); at != std::string_view::npos;) {
            const std::size_t end = std::min(text.find_first_of(blanks, at), text.size());
            fields.push_back(text.substr(at, end - at));
            at = text.find_first_not_of(blanks, end);
        }
        if (fields.empty()) continue;
        long long start = 0, end = 0;
        if (fields.size() != 2 || !ReadWholeNumber(fields[0], start) || !ReadWholeNumber(fields[1], end)) {
            if (!line.empty() && line.back() == '\r') line.pop_back();
            analyzeLog.error("Line " + std::to_string(number) + " of the sleep times file " + sleepTimesFile +
                             " does not hold a start and an end time in whole seconds: \"" + line + "\"");
        }
        periods.push_back(TimePeriod(start, end));
        std::cout << "(" << start << "," << end << ")" << std::endl;
    }
    if (file.bad()) analyzeLog.error("Could not read the sleep times file " + sleepTimesFile + "!");
    return periods;
}

template <class S, class P>
VigilancePredictionOptimizer<S, P>::VigilancePredictionOptimizer(const Patient& patient,
                                                                 PredictionResults<P>* results,
                                                                 std::string sleepTimesFile)
    : ThresholdPairOptimizer<S, P>(patient, results) {
    this->m_lines = {"Start! (Vigilance)", "AnalyzeNewBlock (Vigilance)!", "Starting to finish (Vigilance)!"};
    sleepTimes = ReadSleepTimes(sleepTimesFile);
}

template class VigilancePredictionOptimizer<PredictionSystem, Parameter>;
