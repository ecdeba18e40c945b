#include "input/MedianSmoother.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "config/Patient.h"
#include "base/helpers.h"
#include "base/helpers/SortedVector/sorted_vector.h"

namespace {

// Drops one element equal to value; a value that is not there (NaN) leaves the window alone.
void EraseOne(sorted_vector<double>& window, double value) {
    const auto it = window.find(value);
    if (it != window.end()) window.erase(it);
}

// The window over each column's own samples. Columns are independent, so two of equal
// length slide side by side: while one window waits for its last shift to land in
// memory, the other one's search can run.
template <bool CountShortWindows>
[[gnu::always_inline]] inline void SlideOverColumns(const DataBlock& current, DataBlock& result, int w,
                                                    std::size_t medianPosition) {
    sorted_vector<double> first;
    sorted_vector<double> second;
    auto fill = [w](sorted_vector<double>& window, const vec<double>& values) {
        window.clear();
        for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(w) && k < values.size(); ++k)
            window.insert(values.data()[k]);
    };
    auto steps = [w](const vec<double>& values) {
        return static_cast<std::size_t>(std::max(static_cast<long long>(values.size()) - w + 1, 0LL));
    };
    const std::size_t columns = current.data.size();
    for (std::size_t f = 0; f < columns;) {
        const vec<double>& a = current.data[static_cast<std::uint32_t>(f)];
        vec<double>& outA = result.data[static_cast<std::uint32_t>(f)];
        const std::size_t n = steps(a);
        const std::size_t startA = outA.size();
        outA.resize(startA + n);
        double* ma = outA.data() + startA;
        const double* va = a.data();
        fill(first, a);
        if (f + 1 < columns && current.data[static_cast<std::uint32_t>(f + 1)].size() == a.size()) {
            const vec<double>& b = current.data[static_cast<std::uint32_t>(f + 1)];
            vec<double>& outB = result.data[static_cast<std::uint32_t>(f + 1)];
            const std::size_t startB = outB.size();
            outB.resize(startB + n);
            double* mb = outB.data() + startB;
            const double* vb = b.data();
            fill(second, b);
            for (std::size_t j = 0; j < n; ++j) {
                ma[j] = first.template slide<CountShortWindows>(va[j + w - 1], va[j], medianPosition);
                mb[j] = second.template slide<CountShortWindows>(vb[j + w - 1], vb[j], medianPosition);
            }
            f += 2;
        } else {
            for (std::size_t j = 0; j < n; ++j)
                ma[j] = first.template slide<CountShortWindows>(va[j + w - 1], va[j], medianPosition);
            f += 1;
        }
    }
}

[[gnu::target("avx2")]] void SlideOverColumnsAvx2(const DataBlock& current, DataBlock& result, int w,
                                                  std::size_t medianPosition) {
    SlideOverColumns<true>(current, result, w, medianPosition);
}

// With 256-bit vector instructions a short window is counted through rather than bisected.
void SlideWindows(const DataBlock& current, DataBlock& result, int w, std::size_t medianPosition) {
    static const bool wide = __builtin_cpu_supports("avx2");
    if (wide)
        SlideOverColumnsAvx2(current, result, w, medianPosition);
    else
        SlideOverColumns<false>(current, result, w, medianPosition);
}

}  // namespace

MedianSmoother::MedianSmoother(time_t windowLengthInSec, bool shouldWriteToFile, const std::string& fileExtension,
                               const std::string& outputDir)
    : m_iWindowLengthInSec(windowLengthInSec),
      m_shouldWriteToFile(shouldWriteToFile),
      m_fileExtension(fileExtension),
      m_outputDir(outputDir) {}

MedianSmoother::~MedianSmoother() {
    for (std::ofstream* f : m_files) delete f;
}

bool MedianSmoother::ProcessDataBlock(Patient, DataBlock& currentDataBlock, DataBlock& lastDataBlock, DataBlock& result,
                                      const std::string& outputBaseDir) {
    DataBlock& current = currentDataBlock;
    DataBlock& last = lastDataBlock;
    const time_t sd = current.sampleDistance;
    // A block without a sample distance, or a window shorter than one sample, passes unchanged.
    // The window is a duration of at most 100 years, which at one second exceeds an int.
    const int w = sd > 0 ? static_cast<int>(std::min<time_t>(m_iWindowLengthInSec / sd, INT32_MAX)) : 0;
    if (w <= 0) {
        if (&result != &current) result = current;
        if (m_shouldWriteToFile) WriteDataBlockToFiles(result, outputBaseDir);
        return true;
    }
    // The middle element; for an even window the upper of the two middle ones.
    const std::size_t medianPosition = static_cast<std::size_t>(w % 2 == 1 ? (w - 1) / 2 : w / 2);

    result.sampleDistance = sd;
    result.data.resize(current.data.size());

    if (current.endTime - current.startTime < m_iWindowLengthInSec) {
        result.startTime = current.startTime;
        result.endTime = current.startTime;
        for (vec<double>& column : result.data) column.clear();
        analyzeLog.warning("Skipping the block " + current.fileNames[0] + " because it is too short.");
        if (m_shouldWriteToFile) WriteDataBlockToFiles(result, outputBaseDir);
        return true;
    }

    // Samples missing between the two blocks.
    const int missing = static_cast<int>((current.startTime - last.endTime) / sd - 1);
    long long useFromLast = static_cast<long long>(w - 1) - missing;
    const bool useLast = !current.startOfPeriod && missing < w / 2 && last.sampleDistance == sd &&
                         !last.data.empty() && static_cast<long long>(last.data[0].size()) >= useFromLast;
    if (!useLast) useFromLast = 0;

    sorted_vector<double> window;
    if (useLast) {
        for (std::uint32_t f = 0; f < current.data.size(); ++f) {
            // Continue the previous block's window: its last values first, then the gap, then
            // the first values of this block, dropping the oldest reused value at each step.
            const vec<double>& values = current.data[f];
            const vec<double>& previous = last.data[f];
            vec<double>& out = result.data[f];
            const long long n = static_cast<long long>(values.size());
            const long long oldest = static_cast<long long>(previous.size()) - useFromLast;
            for (long long k = std::max(oldest, 0LL); k < static_cast<long long>(previous.size()); ++k)
                window.insert(previous[static_cast<std::uint32_t>(k)]);
            for (long long i = 0; i < static_cast<long long>(w - 1) + missing; ++i) {
                const bool enters = i >= missing && i - missing < n;
                const bool leaves = i < useFromLast && oldest + i >= 0;
                if (enters && leaves) {
                    // Both at once: one shift between the two places instead of two.
                    out.push_back(window.slide(values[static_cast<std::uint32_t>(i - missing)],
                                               previous[static_cast<std::uint32_t>(oldest + i)],
                                               (window.size() + 1) / 2));
                    continue;
                }
                if (enters) window.insert(values[static_cast<std::uint32_t>(i - missing)]);
                if (!window.empty()) out.push_back(window[window.size() / 2]);
                if (leaves) EraseOne(window, previous[static_cast<std::uint32_t>(oldest + i)]);
            }
            window.clear();
        }
    }

    SlideWindows(current, result, w, medianPosition);

    result.startTime = useLast ? current.startTime - static_cast<time_t>(missing) * sd
                               : current.startTime + static_cast<time_t>(w - 1) * sd;
    result.endTime = current.endTime;

    const long long size = result.data.empty() ? 0 : static_cast<long long>(result.data[0].size());
    analyzeLog.log("Start of smoothed block: " + Int32Text(result.startTime) + ", length: " + Int32Text(sd * size));
    if (result.endTime - result.startTime != (size - 1) * sd)
        analyzeLog.warning("There's a problem with the smoothed data for block " + current.fileNames[0] + "!");

    if (m_shouldWriteToFile) WriteDataBlockToFiles(result, outputBaseDir);
    return true;
}

void MedianSmoother::WriteDataBlockToFiles(DataBlock& db, std::string outputBaseDir) {
    const std::size_t columns = db.data.size();
    for (std::size_t f = columns; f < m_files.size(); ++f) delete m_files[f];
    m_files.resize(columns, nullptr);
    m_currentFilenames.resize(columns);

    const DataSource& dataSource = project.dataSources[db.source];
    vec<std::string> fileNames;
    for (std::uint32_t f = 0; f < columns; ++f) {
        const std::string& oldExt = dataSource.featureSet[f].getFileExtension();
        const std::string::size_type dot = oldExt.rfind('.');
        fileNames.push_back(outputBaseDir + "/" + m_outputDir + "/" + db.fileNames[f] +
                            (dot == std::string::npos ? oldExt : oldExt.substr(0, dot)) + m_fileExtension);
    }
    // Extensions that agree up to their last '.' name the same file for two features; two
    // streams on one file would overwrite each other's lines.
    for (std::uint32_t f = 0; f < columns; ++f)
        for (std::uint32_t g = f + 1; g < columns; ++g)
            if (fileNames[f] == fileNames[g])
                analyzeLog.error("Two features would write the same file " + fileNames[f] +
                                 " - their file extensions must differ before the last \".\"!");

    // A column's lines are gathered and written at once: the stream's work per call
    // would otherwise cost more than formatting the line.
    std::string& text = m_text;
    for (std::uint32_t f = 0; f < columns; ++f) {
        if (fileNames[f] != m_currentFilenames[f]) {
            delete m_files[f];
            m_files[f] = new std::ofstream(fileNames[f], std::ios::out | std::ios::trunc);
            m_currentFilenames[f] = fileNames[f];
            if (!m_files[f]->is_open()) analyzeLog.error("Could not open " + fileNames[f] + " for writing!");
        }
        std::ofstream& os = *m_files[f];
        const vec<double>& values = db.data[f];
        text.resize(values.size() * kLineRoom);
        char* p = text.data();
        for (std::size_t i = 0; i < values.size(); ++i) {
            // The time as a whole number, a tab and the value with six significant digits.
            char* const line = p;
            p = std::to_chars(p, line + kLineRoom, db.startTime + static_cast<time_t>(i) * db.sampleDistance).ptr;
            *p++ = '\t';
            p = std::to_chars(p, line + kLineRoom - 1, values[i], std::chars_format::general, 6).ptr;
            *p++ = '\n';
        }
        os.write(text.data(), p - text.data());
        // Once per block rather than per line: a block is written whole before the call
        // returns, so a run that ends through an error loses nothing either way.
        os.flush();
    }
}
