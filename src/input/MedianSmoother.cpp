#include "input/MedianSmoother.h"

#include <immintrin.h>

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <deque>
#include <limits>
#include <vector>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "config/Patient.h"
#include "base/helpers.h"
#include "base/helpers/SortedVector/sorted_vector.h"

namespace {

// Drops the oldest sample, value, from a window without NaN: the first element equal to it.
void EraseOldest(sorted_vector<double>& window, double value) {
    const auto it = window.find(value);
    if (it != window.end()) window.erase(it);
}

// A window whose samples may hold NaN, in the order of a stable sort that puts NaN
// behind every number: the numbers kept sorted, the NaNs behind them in the order
// they came. A NaN is ordered with nothing, so in the sorted window alone it would
// stop where it came in and split the order, and erasing it would find the smallest
// value. The sample that leaves is always the oldest in the window, so it is the
// first of the values equal to it, and the first NaN.
class WindowWithNaN {
public:
    void insert(double value) {
        if (value != value)
            m_nans.push_back(value);
        else
            m_numbers.insert(value);
    }
    void eraseOldest(double value) {
        if (value == value)
            EraseOldest(m_numbers, value);
        else if (!m_nans.empty())
            m_nans.pop_front();
    }
    // insert(value), the element at index i, eraseOldest(old).
    double slide(double value, double old, std::size_t i) {
        insert(value);
        const double atIndex = (*this)[i];
        eraseOldest(old);
        return atIndex;
    }
    double operator[](std::size_t i) const {
        return i < m_numbers.size() ? m_numbers[i] : m_nans[i - m_numbers.size()];
    }
    std::size_t size() const { return m_numbers.size() + m_nans.size(); }
    bool empty() const { return size() == 0; }
    void clear() {
        m_numbers.clear();
        m_nans.clear();
    }

private:
    sorted_vector<double> m_numbers;
    std::deque<double> m_nans;
};

void EraseOldest(WindowWithNaN& window, double value) { window.eraseOldest(value); }

// Whether the vector path may be taken on a machine that has it.
bool g_rankedWindowsAllowed = true;

// The number of whole windows of w samples in a column.
std::size_t FullWindows(const vec<double>& values, int w) {
    return static_cast<std::size_t>(std::max(static_cast<long long>(values.size()) - w + 1, 0LL));
}

// Two samples per comparison, as every x86-64 processor can: a scan that costs little
// beside the window's steps.
bool HasNaN(const double* values, std::size_t n) {
    __m128d unordered = _mm_setzero_pd();
    std::size_t k = 0;
    for (; k + 4 <= n; k += 4) {
        const __m128d a = _mm_loadu_pd(values + k);
        const __m128d b = _mm_loadu_pd(values + k + 2);
        unordered = _mm_or_pd(unordered, _mm_or_pd(_mm_cmpunord_pd(a, a), _mm_cmpunord_pd(b, b)));
    }
    bool nan = _mm_movemask_pd(unordered) != 0;
    for (; k < n; ++k) nan |= values[k] != values[k];
    return nan;
}

// The ranks of the w values of window, equal values ranked by arrival (the order of the
// sorted window); returns the value of rank m.
double RankWindow(const double* window, int w, int m, std::int64_t* ranks) {
    double found = 0;
    for (int a = 0; a < w; ++a) {
        int rank = 0;
        for (int b = 0; b < w; ++b) rank += window[b] < window[a] || (b < a && window[b] == window[a]);
        if (rank == m) found = window[a];
        ranks[a] = rank;
    }
    return found;
}

// Windows up to this length are slid by rank rather than kept sorted.
constexpr int kRankedWindow = 64;

// The masks of 32 samples, eight pieces of four 64-bit lanes, packed to a byte each; the
// packing interleaves the pieces, the same way for every group of 32.
[[gnu::target("avx2"), gnu::always_inline]] inline __m256i PackMasks(const __m256i* m) {
    const __m256i a = _mm256_packs_epi32(m[0], m[1]);
    const __m256i b = _mm256_packs_epi32(m[2], m[3]);
    const __m256i c = _mm256_packs_epi32(m[4], m[5]);
    const __m256i d = _mm256_packs_epi32(m[6], m[7]);
    return _mm256_packs_epi16(_mm256_packs_epi16(a, b), _mm256_packs_epi16(c, d));
}

// The window in arrival order, each sample in a slot that the sample w later takes
// over, with the rank of each in the window (equal values ranked by arrival, the order
// of the sorted window) as a byte of G registers. A step needs neither a search nor a
// shift, nor a branch on the values: the samples ranked above the one that leaves
// (those not below it, as it is the oldest) lose a rank, those above the one that
// enters gain one, and the median is the sample of rank m. The slots beyond the window
// hold NaN, which is neither above nor below anything and keeps the rank -1. Only for
// columns without NaN: a NaN has no rank.
template <int G>
[[gnu::target("avx2")]] void SlidePacked(const double* values, std::size_t steps, int w, int m, double* out) {
    constexpr int kSlots = 32 * G;
    alignas(32) double slots[kSlots];
    alignas(32) std::int8_t slotOfByte[32];
    {
        __m256i ids[8];
        for (int k = 0; k < 8; ++k) ids[k] = _mm256_setr_epi64x(4 * k, 4 * k + 1, 4 * k + 2, 4 * k + 3);
        _mm256_store_si256(reinterpret_cast<__m256i*>(slotOfByte), PackMasks(ids));
    }
    // For each slot: the byte of its rank, all ones, in the register of its group.
    alignas(32) std::int8_t oneSlot[kSlots][G][32] = {};
    for (int b = 0; b < 32; ++b)
        for (int g = 0; g < G; ++g) oneSlot[32 * g + slotOfByte[b]][g][b] = -1;

    std::int64_t firstRanks[kSlots];
    out[0] = RankWindow(values, w, m, firstRanks);
    for (int s = 0; s < kSlots; ++s) slots[s] = s < w ? values[s] : std::numeric_limits<double>::quiet_NaN();
    alignas(32) std::int8_t rankBytes[G][32];
    for (int g = 0; g < G; ++g)
        for (int b = 0; b < 32; ++b) {
            const int s = 32 * g + slotOfByte[b];
            rankBytes[g][b] = static_cast<std::int8_t>(s < w ? firstRanks[s] : -1);
        }
    __m256i rank[G];
    for (int g = 0; g < G; ++g) rank[g] = _mm256_load_si256(reinterpret_cast<const __m256i*>(rankBytes[g]));

    const __m256i medianRank = _mm256_set1_epi8(static_cast<char>(m));
    const __m256i lane = _mm256_setr_epi64x(0, 1, 2, 3);
    std::size_t s = 0;  // the slot of the oldest sample, which the newest takes over
    for (std::size_t j = 1; j < steps; ++j) {
        const __m256d x = _mm256_set1_pd(values[j + w - 1]);
        const __m256d old = _mm256_set1_pd(values[j - 1]);
        // Written as a whole piece, which the loads below then read straight from the store.
        double* const piece = slots + (s & ~std::size_t{3});
        const __m256i at = _mm256_cmpeq_epi64(lane, _mm256_set1_epi64x(static_cast<long long>(s & 3)));
        _mm256_store_pd(piece, _mm256_blendv_pd(_mm256_load_pd(piece), x, _mm256_castsi256_pd(at)));
        int above = 0;
        for (int g = 0; g < G; ++g) {
            __m256i notBelowOld[8], aboveNew[8];
            for (int k = 0; k < 8; ++k) {
                const __m256d v = _mm256_load_pd(slots + 32 * g + 4 * k);
                notBelowOld[k] = _mm256_castpd_si256(_mm256_cmp_pd(v, old, _CMP_GE_OQ));
                aboveNew[k] = _mm256_castpd_si256(_mm256_cmp_pd(v, x, _CMP_GT_OQ));
            }
            const __m256i gains = PackMasks(aboveNew);
            rank[g] = _mm256_sub_epi8(_mm256_add_epi8(rank[g], PackMasks(notBelowOld)), gains);
            above += __builtin_popcount(static_cast<unsigned>(_mm256_movemask_epi8(gains)));
        }
        // Equal values came before it, so the newest sample ranks above all but the greater
        // ones; its slot's byte held the leaving sample's rank.
        const __m256i rankOfNew = _mm256_set1_epi8(static_cast<char>(w - 1 - above));
        std::uint64_t isMedian = 0;
        for (int g = 0; g < G; ++g) {
            const __m256i mine = _mm256_load_si256(reinterpret_cast<const __m256i*>(oneSlot[s][g]));
            rank[g] = _mm256_blendv_epi8(rank[g], rankOfNew, mine);
            isMedian |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm256_movemask_epi8(_mm256_cmpeq_epi8(rank[g], medianRank))))
                        << (32 * g);
        }
        const int byte = __builtin_ctzll(isMedian);
        out[j] = slots[32 * (byte >> 5) + slotOfByte[byte & 31]];
        s = s + 1 == static_cast<std::size_t>(w) ? 0 : s + 1;
    }
}

// Writes the medians of the steps whole windows of a column without NaN, w <= kRankedWindow.
[[gnu::target("avx2")]] void SlideRanked(const double* values, std::size_t steps, int w, int m, double* out) {
    if (steps == 0) return;
    if (w <= 32)
        SlidePacked<1>(values, steps, w, m, out);
    else
        SlidePacked<2>(values, steps, w, m, out);
}

// The window over each column's own samples. Columns are independent, so two of equal
// length slide side by side: while one window waits for its last shift to land in
// memory, the other one's search can run. Columns for which skip(f) holds are left alone.
template <bool CountShortWindows, class Skip>
[[gnu::always_inline]] inline void SlideOverColumns(const DataBlock& current, DataBlock& result, int w,
                                                    std::size_t medianPosition, Skip skip) {
    sorted_vector<double> first;
    sorted_vector<double> second;
    auto fill = [w](sorted_vector<double>& window, const vec<double>& values) {
        window.clear();
        for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(w) && k < values.size(); ++k)
            window.insert(values.data()[k]);
    };
    const std::size_t columns = current.data.size();
    for (std::size_t f = 0; f < columns;) {
        if (skip(f)) {
            f += 1;
            continue;
        }
        const vec<double>& a = current.data[static_cast<std::uint32_t>(f)];
        vec<double>& outA = result.data[static_cast<std::uint32_t>(f)];
        const std::size_t n = FullWindows(a, w);
        const std::size_t startA = outA.size();
        outA.resize(startA + n);
        double* ma = outA.data() + startA;
        const double* va = a.data();
        fill(first, a);
        if (f + 1 < columns && !skip(f + 1) && current.data[static_cast<std::uint32_t>(f + 1)].size() == a.size()) {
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

// The window over the samples of a column that holds NaN.
void SlideWithNaN(const vec<double>& values, vec<double>& out, int w, std::size_t medianPosition) {
    const std::size_t n = FullWindows(values, w);
    WindowWithNaN window;
    for (std::size_t k = 0; k + 1 < static_cast<std::size_t>(w) && k < values.size(); ++k) window.insert(values.data()[k]);
    for (std::size_t j = 0; j < n; ++j)
        out.push_back(window.slide(values.data()[j + w - 1], values.data()[j], medianPosition));
}

[[gnu::target("avx2")]] void SlideOverColumnsAvx2(const DataBlock& current, DataBlock& result, int w,
                                                  std::size_t medianPosition, const std::vector<char>& withNaN) {
    auto hasNaN = [&withNaN](std::size_t f) { return withNaN[f] != 0; };
    if (w > kRankedWindow) {
        SlideOverColumns<true>(current, result, w, medianPosition, hasNaN);
        return;
    }
    // A NaN has no rank, so a column that holds one keeps a sorted window.
    const std::size_t columns = current.data.size();
    for (std::size_t f = 0; f < columns; ++f) {
        if (withNaN[f]) continue;
        const vec<double>& values = current.data[static_cast<std::uint32_t>(f)];
        vec<double>& out = result.data[static_cast<std::uint32_t>(f)];
        const std::size_t steps = FullWindows(values, w);
        const std::size_t start = out.size();
        out.resize(start + steps);
        SlideRanked(values.data(), steps, w, static_cast<int>(medianPosition), out.data() + start);
    }
}

// With 256-bit vector instructions a short window is counted through rather than bisected.
// withNaN[f]: whether column f holds NaN.
void SlideWindows(const DataBlock& current, DataBlock& result, int w, std::size_t medianPosition,
                  const std::vector<char>& withNaN) {
    static const bool wide = __builtin_cpu_supports("avx2");
    for (std::size_t f = 0; f < withNaN.size(); ++f)
        if (withNaN[f])
            SlideWithNaN(current.data[static_cast<std::uint32_t>(f)], result.data[static_cast<std::uint32_t>(f)], w,
                         medianPosition);
    auto hasNaN = [&withNaN](std::size_t f) { return withNaN[f] != 0; };
    if (wide && g_rankedWindowsAllowed)
        SlideOverColumnsAvx2(current, result, w, medianPosition, withNaN);
    else
        SlideOverColumns<false>(current, result, w, medianPosition, hasNaN);
}

// Continues the previous block's window: its last values first, then the gap, then the
// first values of this block, dropping the oldest reused value at each step.
template <class Window>
void ContinueWindow(Window& window, const vec<double>& values, const vec<double>& previous, vec<double>& out, int w,
                    int missing, long long useFromLast) {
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
                                       previous[static_cast<std::uint32_t>(oldest + i)], (window.size() + 1) / 2));
            continue;
        }
        if (enters) window.insert(values[static_cast<std::uint32_t>(i - missing)]);
        if (!window.empty()) out.push_back(window[window.size() / 2]);
        if (leaves) EraseOldest(window, previous[static_cast<std::uint32_t>(oldest + i)]);
    }
    window.clear();
}

// Closed before it is freed, so that a file the disk could not take is reported as its
// kind asks; the destructor alone would remove it without a word.
void CloseAndFree(OutputFile*& file) {
    if (file != nullptr) file->Close();
    delete file;
    file = nullptr;
}

}  // namespace

void MedianSmoother::AllowRankedWindows(bool allow) { g_rankedWindowsAllowed = allow; }

MedianSmoother::MedianSmoother(time_t windowLengthInSec, bool shouldWriteToFile, const std::string& fileExtension,
                               const std::string& outputDir)
    : m_iWindowLengthInSec(windowLengthInSec),
      m_shouldWriteToFile(shouldWriteToFile),
      m_fileExtension(fileExtension),
      m_outputDir(outputDir) {}

MedianSmoother::~MedianSmoother() {
    for (OutputFile* f : m_files) delete f;
}

void MedianSmoother::CloseFiles() {
    for (OutputFile*& f : m_files) CloseAndFree(f);
    m_files.clear();
    m_currentFilenames.clear();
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

    const std::size_t columns = current.data.size();
    std::vector<char> withNaN(columns, 0);
    for (std::size_t f = 0; f < columns; ++f) {
        const vec<double>& values = current.data[static_cast<std::uint32_t>(f)];
        withNaN[f] = HasNaN(values.data(), values.size());
    }
    if (useLast) {
        sorted_vector<double> window;
        WindowWithNaN windowWithNaN;
        for (std::uint32_t f = 0; f < columns; ++f) {
            const vec<double>& previous = last.data[f];
            const long long reused = std::min<long long>(useFromLast, static_cast<long long>(previous.size()));
            if (withNaN[f] || HasNaN(previous.data() + previous.size() - reused, static_cast<std::size_t>(reused)))
                ContinueWindow(windowWithNaN, current.data[f], previous, result.data[f], w, missing, useFromLast);
            else
                ContinueWindow(window, current.data[f], previous, result.data[f], w, missing, useFromLast);
        }
    }

    SlideWindows(current, result, w, medianPosition, withNaN);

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
    for (std::size_t f = columns; f < m_files.size(); ++f) CloseAndFree(m_files[f]);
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
            CloseAndFree(m_files[f]);
            m_files[f] = new OutputFile(fileNames[f], IfNotWritten::Error, false,
                                        "Could not open " + fileNames[f] + " for writing!");
            m_currentFilenames[f] = fileNames[f];
        }
        OutputFile& file = *m_files[f];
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
        file.Stream().write(text.data(), p - text.data());
        // Once per block rather than per line: a block is written whole before the call
        // returns, so a run that ends through an error loses nothing either way. A
        // block the file could not take ends the run here.
        file.Flush();
    }
}
