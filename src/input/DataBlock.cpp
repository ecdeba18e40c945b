/*
 * Writes a breakthrough block as tab-separated lines, one per feature and threshold: the feature
 * abbreviation, the threshold value, then every crossing time as text.
 */
#include "input/DataBlock.h"

#include <ostream>

#include "config/AnalysisProject.h"
#include "base/Log.h"

std::ostream& operator<<(std::ostream& os, const BreakthroughBlock& bTB) {
    const DataSource& dataSource = project.dataSources[bTB.source];
    for (std::uint32_t f = 0; f < bTB.data.size(); ++f) {
        const vec<AlarmList>& times = bTB.data[f].times;
        for (std::uint32_t t = 0; t < times.size(); ++t) {
            // A threshold without crossings gives no line.
            if (times[t].empty()) continue;
            os << dataSource.featureSet[f].getAbbreviation() << '\t' << dataSource.thresholds[t];
            for (long time : times[t]) os << '\t' << TimeToString(time);
            os << '\n';
        }
    }
    return os;
}
