#include "input/FeatureFile.h"

#include <algorithm>
#include <cerrno>
#include <fstream>
#include <limits>
#include <locale>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>

#include "config/AnalysisProject.h"
#include "base/Activity.h"
#include "base/Log.h"
#include "base/TimeBounds.h"
#include "base/helpers.h"
#include "base/helpers/FeatureLine.h"

namespace {

bool IsBlank(std::string_view line) {
    for (char c : line)
        if (!featureline::IsSpace(c)) return false;
    return true;
}

// What the end search passed over, for the warning.
struct PassedOver {
    long lines = 0;
    std::string last;  // the file's last line that was passed over, as shown
};

// The bytes [at, at + n) of the file.
bool ReadRange(std::ifstream& in, std::streamoff at, std::streamoff n, std::string& into) {
    into.resize(static_cast<std::size_t>(n));
    in.clear();
    in.seekg(at);
    in.read(into.data(), n);
    return in.gcount() == n;
}

// The time of the last line at or after `from` that holds a complete sample (a time
// stamp, the columns before the value and the value) later than `first`, searching
// back from the end of the file; false when no line does. Blank lines are passed over
// silently, any other line counts in `passed`. Every byte is looked at a bounded
// number of times, however long its line: a file that ends in megabytes without a
// line feed (padded after a crash) costs time in proportion to them.
bool FindEnd(const std::string& path, std::ifstream& in, std::streamoff from, std::streamoff size, int before,
             time_t first, time_t& end, PassedOver& passed) {
    constexpr std::streamoff kChunk = 64 * 1024;
    // The line of the file that starts at byte lineStart.
    auto isEnd = [&](std::string_view line, std::streamoff lineStart) {
        if (IsBlank(line)) return false;
        time_t t;
        double value;
        const featureline::LineStatus status = featureline::ReadFeatureLine(line, before, t, value);
        if (status == featureline::LineStatus::Glued)
            RefuseGluedNumber(path, static_cast<std::uint64_t>(lineStart), line, before);
        if (status == featureline::LineStatus::Ok && IsTimeStamp(t) && t > first) {
            end = t;
            return true;
        }
        if (passed.lines++ == 0) passed.last = ShownLine(line);
        return false;
    };
    std::string chunk;     // the file's bytes [pos, pos + chunk.size())
    std::string longLine;  // a line that reaches beyond the chunk, read on its own
    std::streamoff pos = size;
    std::streamoff lineEnd = size;  // where the line in search ends; no line feed lies between pos and it
    // The line [lineStart, lineEnd); none when it cannot be read.
    auto lineFrom = [&](std::streamoff lineStart) -> std::optional<std::string_view> {
        if (lineEnd - pos <= static_cast<std::streamoff>(chunk.size()))
            return std::string_view(chunk.data() + (lineStart - pos), static_cast<std::size_t>(lineEnd - lineStart));
        if (!ReadRange(in, lineStart, lineEnd - lineStart, longLine)) return std::nullopt;
        return longLine;
    };
    while (pos > from) {
        const std::streamoff n = std::min(kChunk, pos - from);
        pos -= n;
        if (!ReadRange(in, pos, n, chunk)) return false;
        for (std::size_t searchEnd = chunk.size(); searchEnd > 0;) {
            const std::size_t nl = chunk.rfind('\n', searchEnd - 1);
            if (nl == std::string::npos) break;
            const std::streamoff lineStart = pos + static_cast<std::streamoff>(nl) + 1;
            const std::optional<std::string_view> line = lineFrom(lineStart);
            if (!line) return false;
            if (isEnd(*line, lineStart)) return true;
            lineEnd = lineStart - 1;
            searchEnd = nl;
        }
    }
    if (lineEnd <= from) return false;
    const std::optional<std::string_view> line = lineFrom(from);
    return line && isEnd(*line, from);
}

// Why the first two lines that are not empty give no start and sample distance: the
// line and what stands where its time stamp belongs, read as the recording's reading
// reads it. A header line may be long: only the start of its first word is kept.
std::string NoSampleDistance(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    in.imbue(std::locale::classic());
    SkipByteOrderMark(in);
    const std::string why = ": the first two lines that are not empty give the recording's start and its sample distance.";
    std::uint64_t line = 1;
    int stamps = 0;
    for (int c = in.get(); c != std::char_traits<char>::eof();) {
        if (c == '\n' || featureline::IsSpace(static_cast<char>(c))) {
            if (c == '\n') ++line;
            c = in.get();
            continue;
        }
        std::string word;
        for (; c != std::char_traits<char>::eof() && !featureline::IsSpace(static_cast<char>(c)); c = in.get())
            if (word.size() <= kShownLineLength) word += static_cast<char>(c);
        std::istringstream number(word);
        number.imbue(std::locale::classic());
        time_t t = 0;
        if (!(number >> t) || !IsTimeStamp(t))
            return " Line " + std::to_string(line) + " holds \"" + ShownLine(word) +
                   "\" where a time stamp belongs (whole seconds from 0 to " + std::to_string(kLatestTimeStamp) + ")" +
                   why;
        if (++stamps == 2) break;
        while (c != std::char_traits<char>::eof() && c != '\n') c = in.get();
    }
    return std::string(stamps == 0 ? " It holds no line" : " It holds no second line") + " with a time stamp" + why;
}

}  // namespace

std::uint64_t LineNumberAt(const std::string& path, std::uint64_t at) {
    std::ifstream in(path, std::ios::binary);
    std::uint64_t line = 1;
    char buffer[65536];
    while (at > 0 && in.read(buffer, static_cast<std::streamsize>(std::min<std::uint64_t>(at, sizeof buffer)))) {
        line += static_cast<std::uint64_t>(std::count(buffer, buffer + in.gcount(), '\n'));
        at -= static_cast<std::uint64_t>(in.gcount());
    }
    return line;
}

void RefuseGluedNumber(const std::string& path, std::uint64_t lineStart, std::string_view line, int before) {
    analyzeLog.error("Feature file " + path + ", line " + std::to_string(LineNumberAt(path, lineStart)) + ": \"" +
                     std::string(featureline::GluedNumber(line, before)) +
                     "\" is not a number (numbers are written with a decimal point \".\" and end at a blank, a tab "
                     "or the line end)!");
}

FeatureFiles::FeatureFiles(vec<vec<std::string> > filenames, int source) : m_iSource(source) {
    const vec<Feature>& featureSet = project.dataSources[source].featureSet;
    const std::size_t features = featureSet.size();
    const int before = featureSet.empty() ? 0 : featureSet[0].getColumnsBefore();
    time_t lastAcceptedEnd = 0;
    for (const vec<std::string>& group : filenames) {
        const std::string& path = group[0];
        errno = 0;
        std::ifstream in(path, std::ios::binary);
        if (!in.is_open()) {
            Activity::PassOnFailedAllocation(errno);
            analyzeLog.error("Error opening file " + path + LookedUpFrom(path));
        }
        in.imbue(std::locale::classic());
        in.seekg(0, std::ios::end);
        const std::streamoff size = in.tellg();
        in.seekg(0);

        FeatureFile ff;
        time_t first = 0;
        time_t second = 0;
        SkipByteOrderMark(in);
        in >> first;
        in.ignore(std::numeric_limits<std::streamsize>::max(), '\n');
        const std::streamoff secondLine = in.tellg();
        in >> second;
        if (in.fail() || !IsTimeStamp(first) || !IsTimeStamp(second)) {
            analyzeLog.warning("It was not possible to read enough information of file " + path + "!" +
                               NoSampleDistance(path));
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
                             " seems to be wrong - please have a look at the file format!");

        // A line added at the end by hand (a time before the first, the first time again,
        // a time without a value) must not decide where the recording ends: the reader
        // would find no data in it, or only its first sample.
        time_t last = 0;
        PassedOver passed;
        const bool found = FindEnd(path, in, secondLine, size, before, first, last, passed);
        if (passed.lines > 0)
            analyzeLog.warning("File " + path + " ends with " +
                               (passed.lines == 1 ? std::string("a line that is not a complete sample")
                                                  : std::to_string(passed.lines) +
                                                        " lines that are not complete samples") +
                               " later than its first (" + std::to_string(first) + "), " +
                               (passed.lines == 1 ? "\"" : "the last of them \"") + passed.last +
                               "\": passed over" +
                               (found ? ", the recording ends at " + std::to_string(last) + "!" : "!"));
        if (!found) {
            analyzeLog.warning("No line of file " + path +
                               " after its first is a complete sample later than the first - skipping it!");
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
