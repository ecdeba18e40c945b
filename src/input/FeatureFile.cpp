#include "input/FeatureFile.h"

#include <algorithm>
#include <fstream>
#include <locale>
#include <string_view>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "base/TimeBounds.h"
#include "base/helpers/FeatureLine.h"

namespace {

// A time stamp beyond what a recording can have counts as none.
bool ReadLineTime(std::string_view line, time_t& time) {
    const char* p = line.data();
    return featureline::ReadWholeNumber(p, p + line.size(), time) && IsTimeStamp(time);
}

// The time stamp of the last line that starts with one, searching back from
// the end of the file; false when no line does. Empty lines, and a last line
// of blanks or a lone carriage return, are passed over.
bool FindLastTime(std::ifstream& in, std::streamoff size, time_t& time) {
    constexpr std::streamoff kChunk = 4096;
    std::string held;         // the file's bytes from pos on, up to the lines already searched
    std::streamoff pos = size;
    std::size_t lineEnd = 0;  // held[0, lineEnd) is not searched yet
    for (;;) {
        while (lineEnd > 0) {
            const std::size_t nl = held.rfind('\n', lineEnd - 1);
            if (nl == std::string::npos) break;
            const std::string_view line(held.data() + nl + 1, lineEnd - nl - 1);
            if (!line.empty() && ReadLineTime(line, time)) return true;
            lineEnd = nl;
        }
        if (pos == 0) return lineEnd > 0 && ReadLineTime(std::string_view(held.data(), lineEnd), time);
        const std::streamoff n = std::min(kChunk, pos);
        pos -= n;
        std::string chunk(static_cast<std::size_t>(n), '\0');
        in.clear();
        in.seekg(pos);
        in.read(chunk.data(), n);
        if (in.gcount() != n) return false;
        held = chunk + held.substr(0, lineEnd);
        lineEnd = held.size();
    }
}

}  // namespace

FeatureFiles::FeatureFiles(vec<vec<std::string> > filenames, int source) : m_iSource(source) {
    const std::size_t features = project.dataSources[source].featureSet.size();
    time_t lastAcceptedEnd = 0;
    for (const vec<std::string>& group : filenames) {
        const std::string& path = group[0];
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) analyzeLog.error("Error opening file " + path);
        in.imbue(std::locale::classic());
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);

        FeatureFile ff;
        time_t first = 0;
        time_t second = 0;
        in >> first;
        in.ignore(999999, '\n');
        in >> second;
        if (in.fail() || !IsTimeStamp(first) || !IsTimeStamp(second)) {
            analyzeLog.warning("It was not possible to read enough information of file" + path + "!");
            // Without a sample distance the recording can be neither read nor smoothed.
            analyzeLog.warning("Skipping the recording of file " + path + " because its sample distance is unknown!");
            continue;
        }
        ff.period.startTime = first;
        // In unsigned arithmetic a step of 0 or below wraps to a huge number as well.
        const unsigned long long step = static_cast<unsigned long long>(second) - static_cast<unsigned long long>(first);
        ff.sampleDistance = static_cast<time_t>(step);
        if (step - 1 > 14399ULL)
            analyzeLog.error("The time distance between the samples in file " + path +
                             " seams to be wrong - please have a look at the file format!");

        time_t last = 0;
        if (!FindLastTime(in, size, last)) {
            analyzeLog.warning("No line of file " + path + " starts with a time stamp - skipping it!");
            continue;
        }
        ff.period.endTime = last;
        ff.filenames.assign(group.begin(), group.begin() + static_cast<std::ptrdiff_t>(std::min(features, group.size())));

        // Touching counts as overlapping; the comparison is always with the last recording kept.
        if (!m_featureFiles.empty() && ff.period.startTime <= lastAcceptedEnd) {
            analyzeLog.warning("The feature files do overlap - skipping " + path + "!");
            continue;
        }
        lastAcceptedEnd = ff.period.endTime;
        m_featureFiles.push_back(std::move(ff));
    }
}
