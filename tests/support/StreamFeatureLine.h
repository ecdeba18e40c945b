// The reading of a feature line as the stream extraction operators of a classic-locale
// string stream do it, refusing a number that text follows without white space in
// between: what the feature-line parser must agree with.
#pragma once

#include <ctime>
#include <locale>
#include <sstream>
#include <string>

#include "base/helpers/FeatureLine.h"

inline featureline::LineStatus StreamReading(const std::string& line, int before, time_t& time, double& value) {
    using featureline::LineStatus;
    std::istringstream is(line);
    is.imbue(std::locale::classic());
    const auto runsOn = [&] {
        const int next = is.peek();
        is.clear();
        return next != std::char_traits<char>::eof() && !std::isspace(static_cast<char>(next), std::locale::classic());
    };
    if (!(is >> time)) return LineStatus::NoTime;
    if (runsOn()) return LineStatus::Glued;
    double ignored;
    for (int i = 0; i < before; ++i) {
        if (!(is >> ignored)) return LineStatus::BadColumns;
        if (runsOn()) return LineStatus::Glued;
    }
    if (!(is >> value)) return LineStatus::BadColumns;
    if (runsOn()) return LineStatus::Glued;
    return LineStatus::Ok;
}
