#include "evaluation/Breakthroughs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

#include "base/Log.h"

namespace {

// For every sample i, the smallest and the largest of the `span` samples after it
// (i + 1 .. i + span), and whether one of them is not a number. Only meaningful
// where i + span < n; the detector never asks for the others.
struct FollowingWindow {
    std::vector<double> min, max;
    std::vector<int> lastNaN;  // index of the last NaN at or before each sample, -1 for none

    void Build(const vec<double>& d, long span) {
        const std::size_t n = d.size();
        min.assign(n, 0.0);
        max.assign(n, 0.0);
        lastNaN.assign(n, -1);
        int seen = -1;
        for (std::size_t k = 0; k < n; ++k) {
            if (std::isnan(d[k])) seen = static_cast<int>(k);
            lastNaN[k] = seen;
        }
        if (span <= 0) return;
        // Sliding extremes over the window [j - span + 1, j], stored at i = j - span.
        std::deque<std::size_t> lo, hi;
        for (std::size_t j = 0; j < n; ++j) {
            const double v = d[j];
            if (!std::isnan(v)) {
                while (!lo.empty() && d[lo.back()] >= v) lo.pop_back();
                while (!hi.empty() && d[hi.back()] <= v) hi.pop_back();
                lo.push_back(j);
                hi.push_back(j);
            }
            const long first = static_cast<long>(j) - span + 1;
            while (!lo.empty() && static_cast<long>(lo.front()) < first) lo.pop_front();
            while (!hi.empty() && static_cast<long>(hi.front()) < first) hi.pop_front();
            const long i = static_cast<long>(j) - span;
            if (i >= 0) {
                min[i] = lo.empty() ? std::numeric_limits<double>::quiet_NaN() : d[lo.front()];
                max[i] = hi.empty() ? std::numeric_limits<double>::quiet_NaN() : d[hi.front()];
            }
        }
    }

    bool HasNaN(std::size_t i, long span) const { return lastNaN[i + span] > static_cast<long>(i); }
};

}  // namespace

void AppendBreakthroughs(BasePredictionResults& results, const DataBlock& block) {
    results.breakThroughBlocks.emplace_back();
    FindBreakthroughs(block, project.dataSources[results.source], results.breakThroughBlocks.back());
}

void FindBreakthroughs(const DataBlock& block, const DataSource& dataSource, BreakthroughBlock& out) {
    out.CopyInformationFrom(block);
    const std::size_t F = dataSource.featureSet.size();
    const std::size_t T = dataSource.thresholds.size();
    out.data.assign(F, BreakThroughs());
    for (auto& b : out.data) b.times.assign(T, AlarmList());

    const long S = std::max<long>(0, static_cast<long>(dataSource.stayAboveBelowTime));

    // Levels sorted, so that a step between two samples crosses a contiguous run
    // of them: rising levels x with prev <= x < cur, falling ones y with
    // cur < y <= prev. The runs are tracked from sample to sample, which moves
    // them by the few levels a step passes instead of searching every time.
    std::vector<double> rise, fall;
    std::vector<std::size_t> riseIndex, fallIndex;
    {
        std::vector<std::pair<double, std::size_t> > rising, falling;
        for (std::size_t t = 0; t < T; ++t) {
            const double x = dataSource.thresholds[t];
            if (x > 0)
                rising.emplace_back(x, t);
            else
                falling.emplace_back(-x, t);
        }
        std::sort(rising.begin(), rising.end());
        std::sort(falling.begin(), falling.end());
        for (const auto& [x, t] : rising) {
            rise.push_back(x);
            riseIndex.push_back(t);
        }
        for (const auto& [y, t] : falling) {
            fall.push_back(y);
            fallIndex.push_back(t);
        }
    }
    // First rising level at or above v, first falling level above v, moved from
    // their positions for an earlier value.
    auto firstRiseAtOrAbove = [&](std::size_t pos, double v) {
        while (pos < rise.size() && rise[pos] < v) ++pos;
        while (pos > 0 && rise[pos - 1] >= v) --pos;
        return pos;
    };
    auto firstFallAbove = [&](std::size_t pos, double v) {
        while (pos < fall.size() && fall[pos] <= v) ++pos;
        while (pos > 0 && fall[pos - 1] > v) --pos;
        return pos;
    };

    FollowingWindow window;
    // Crossings of one feature as (threshold index, time), gathered first so that
    // every list is made once at its final size.
    std::vector<std::pair<std::size_t, long> > hits;
    std::vector<std::size_t> perThreshold(T);
    const double inf = std::numeric_limits<double>::infinity();
    for (std::size_t f = 0; f < F; ++f) {
        const vec<double>& column = block.data[f];
        const double* d = column.data();
        const std::size_t n = column.size();
        if (n < 2) continue;
        if (S > 0) window.Build(column, S);
        hits.clear();
        // Positions of d[i - 1] among the levels, and the bounds within which a
        // value keeps them: riseLo < v <= riseHi and fallLo <= v < fallHi.
        std::size_t risePos = 0, fallPos = 0;
        double riseLo = 0, riseHi = -inf, fallLo = 0, fallHi = -inf;  // nothing is inside: place d[0] first
        for (std::size_t i = 1; i < n; ++i) {
            const double cur = d[i];
            if (cur > riseLo && cur <= riseHi && cur >= fallLo && cur < fallHi) continue;  // no level passed
            const double prev = d[i - 1];
            if (std::isnan(cur) || std::isnan(prev)) {
                riseHi = fallHi = -inf;  // place the next value afresh
                continue;
            }
            if (!(prev > riseLo && prev <= riseHi && prev >= fallLo && prev < fallHi)) {
                risePos = firstRiseAtOrAbove(risePos, prev);
                fallPos = firstFallAbove(fallPos, prev);
            }
            const std::size_t riseFrom = risePos, fallTo = fallPos;
            risePos = firstRiseAtOrAbove(risePos, cur);
            fallPos = firstFallAbove(fallPos, cur);
            riseLo = risePos > 0 ? rise[risePos - 1] : -inf;
            riseHi = risePos < rise.size() ? rise[risePos] : inf;
            fallLo = fallPos > 0 ? fall[fallPos - 1] : -inf;
            fallHi = fallPos < fall.size() ? fall[fallPos] : inf;
            if (risePos == riseFrom && fallPos == fallTo) continue;
            if (static_cast<long>(i) + S > static_cast<long>(n) - 1) break;
            if (S > 0 && window.HasNaN(i, S)) continue;
            const long time = static_cast<long>(block.startTime + static_cast<time_t>(i - 1) * block.sampleDistance);
            if (cur > prev) {
                for (std::size_t k = riseFrom; k < risePos; ++k)
                    if (S == 0 || window.min[i] > rise[k]) hits.emplace_back(riseIndex[k], time);
            } else {
                for (std::size_t k = fallPos; k < fallTo; ++k)
                    if (S == 0 || window.max[i] < fall[k]) hits.emplace_back(fallIndex[k], time);
            }
        }
        std::fill(perThreshold.begin(), perThreshold.end(), 0);
        for (const auto& h : hits) ++perThreshold[h.first];
        vec<AlarmList>& times = out.data[f].times;
        for (std::size_t t = 0; t < T; ++t) times[t].reserve(perThreshold[t]);
        for (const auto& [t, time] : hits) times[t].push_back(time);
    }
}

void FindRisesAboveMedian(const DataBlock& data, const DataBlock& median, const DataSource& dataSource,
                          BreakthroughBlock& out) {
    out.CopyInformationFrom(data);
    const std::size_t F = dataSource.featureSet.size();
    const std::size_t T = dataSource.thresholds.size();
    out.data.assign(F, BreakThroughs());
    for (auto& b : out.data) b.times.assign(T, AlarmList());

    const std::size_t S = static_cast<std::size_t>(std::max<time_t>(0, dataSource.stayAboveBelowTime));
    std::size_t dataOff = 0, medOff = 0;
    if (data.sampleDistance > 0) {
        if (median.startTime > data.startTime)
            dataOff = static_cast<std::size_t>((median.startTime - data.startTime) / data.sampleDistance);
        else if (median.startTime < data.startTime)
            medOff = static_cast<std::size_t>((data.startTime - median.startTime) / data.sampleDistance);
    }

    // The thresholds ascending. Since x + m rounds monotonically in x, the levels that
    // a sample lies above form a prefix of them: a pair is described by the length of
    // that prefix, and a rise at pair i passes the levels from the prefix of pair
    // i - 1 up to the shortest prefix among pair i and the pairs that confirm it.
    std::vector<std::pair<double, std::size_t> > sorted;
    for (std::size_t t = 0; t < T; ++t) sorted.emplace_back(dataSource.thresholds[t], t);
    std::sort(sorted.begin(), sorted.end());

    std::vector<std::size_t> above;      // prefix length per pair
    std::vector<char> unordered;         // a pair with a value that is not a number
    std::vector<std::size_t> confirmed;  // shortest prefix among pairs i .. i + S
    std::deque<std::size_t> window;
    std::vector<std::pair<std::size_t, long> > hits;
    std::vector<std::size_t> perThreshold(T);
    for (std::size_t f = 0; f < F; ++f) {
        const vec<double>& d = data.data[f];
        const vec<double>& m = median.data[f];
        // Both columns must hold the pair and the samples that confirm it.
        const std::size_t pairs = std::min(m.size() > medOff ? m.size() - medOff : 0,
                                           d.size() > dataOff ? d.size() - dataOff : 0);
        if (pairs < S + 2) continue;
        above.resize(pairs);
        unordered.assign(pairs, 0);
        std::size_t level = 0;
        for (std::size_t i = 0; i < pairs; ++i) {
            const double dv = d[i + dataOff];
            const double mv = m[i + medOff];
            // Not a number lies neither above a level nor at or below it.
            if (std::isnan(dv) || std::isnan(mv)) unordered[i] = 1;
            while (level < T && dv > sorted[level].first + mv) ++level;
            while (level > 0 && !(dv > sorted[level - 1].first + mv)) --level;
            above[i] = level;
        }
        const std::size_t last = pairs - 1 - S;  // the last pair whose confirmation lies in the block
        if (S == 0) {
            confirmed.assign(above.begin(), above.end());
        } else {
            confirmed.assign(last + 1, 0);
            window.clear();
            for (std::size_t j = 0; j < pairs; ++j) {
                while (!window.empty() && above[window.back()] >= above[j]) window.pop_back();
                window.push_back(j);
                if (j < S) continue;
                const std::size_t i = j - S;
                while (window.front() < i) window.pop_front();
                confirmed[i] = above[window.front()];
            }
        }
        hits.clear();
        for (std::size_t i = 1; i <= last; ++i) {
            if (confirmed[i] <= above[i - 1] || unordered[i - 1]) continue;
            const long time =
                static_cast<long>(median.startTime + static_cast<time_t>(i + medOff - 1) * median.sampleDistance);
            for (std::size_t k = above[i - 1]; k < confirmed[i]; ++k) hits.emplace_back(sorted[k].second, time);
        }
        std::fill(perThreshold.begin(), perThreshold.end(), 0);
        for (const auto& h : hits) ++perThreshold[h.first];
        vec<AlarmList>& times = out.data[f].times;
        for (std::size_t t = 0; t < T; ++t) times[t].reserve(perThreshold[t]);
        for (const auto& [t, time] : hits) times[t].push_back(time);
    }
}

std::ostream& operator<<(std::ostream& os, const BreakthroughBlock& bTB) {
    const DataSource& dataSource = project.dataSources[bTB.source];
    for (std::uint32_t f = 0; f < bTB.data.size(); ++f) {
        const vec<AlarmList>& times = bTB.data[f].times;
        for (std::uint32_t t = 0; t < times.size(); ++t) {
            if (times[t].empty()) continue;
            os << dataSource.featureSet[f].getAbbreviation() << '\t' << dataSource.thresholds[t];
            for (long time : times[t]) os << '\t' << TimeToString(time);
            os << '\n';
        }
    }
    return os;
}
