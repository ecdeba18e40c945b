#include "Breakthroughs.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <limits>
#include <utility>
#include <vector>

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

void FindBreakthroughs(const DataBlock& block, const DataSource& dataSource, BreakthroughBlock& out) {
    out.CopyInformationFrom(block);
    const std::size_t F = dataSource.featureSet.size();
    const std::size_t T = dataSource.thresholds.size();
    out.data.assign(F, BreakThroughs());
    for (auto& b : out.data) b.times.assign(T, vec<long>());

    const long S = std::max<long>(0, static_cast<long>(dataSource.stayAboveBelowTime));

    // Thresholds by level, so that every sample step finds the crossed levels by a
    // binary search instead of testing every threshold.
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

    FollowingWindow window;
    for (std::size_t f = 0; f < F; ++f) {
        const vec<double>& d = block.data[f];
        const std::size_t n = d.size();
        if (n < 2) continue;
        window.Build(d, S);
        vec<vec<long> >& times = out.data[f].times;
        for (std::size_t i = 1; i < n; ++i) {
            const double prev = d[i - 1], cur = d[i];
            if (!(cur != prev) || std::isnan(cur) || std::isnan(prev)) continue;
            if (static_cast<long>(i) + S > static_cast<long>(n) - 1) break;
            const bool confirmable = S == 0 || !window.HasNaN(i, S);
            if (!confirmable) continue;
            const long time = static_cast<long>(block.startTime + static_cast<time_t>(i - 1) * block.sampleDistance);
            if (cur > prev) {
                // Rising levels x with prev <= x < cur.
                auto it = std::lower_bound(rising.begin(), rising.end(), std::make_pair(prev, std::size_t(0)));
                for (; it != rising.end() && it->first < cur; ++it)
                    if (S == 0 || window.min[i] > it->first) times[it->second].push_back(time);
            } else {
                // Falling levels y with cur < y <= prev.
                auto it = std::upper_bound(falling.begin(), falling.end(),
                                           std::make_pair(cur, std::numeric_limits<std::size_t>::max()));
                for (; it != falling.end() && it->first <= prev; ++it)
                    if (S == 0 || window.max[i] < it->first) times[it->second].push_back(time);
            }
        }
    }
}
