#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <sstream>

#include "evaluation/Breakthroughs.h"
#include "support/FeatureData.h"
#include "support/TimeZone.h"

namespace {

DataSource Source(vec<double> thresholds, time_t stay, std::size_t features = 1) {
    DataSource ds;
    ds.thresholds = thresholds;
    ds.stayAboveBelowTime = stay;
    ds.featureSet.assign(features, Feature());
    return ds;
}

// The rule written out sample by sample, as an independent reference.
AlarmList Reference(const vec<double>& d, double x, long S, time_t start, time_t sd) {
    AlarmList out;
    const long n = static_cast<long>(d.size());
    for (long i = 1; i < n; ++i) {
        bool cand;
        if (x > 0)
            cand = d[i] > x && d[i - 1] <= x;
        else
            cand = d[i] < -x && d[i - 1] >= -x;
        if (!cand || i + S > n - 1) continue;
        bool ok = true;
        for (long k = i + 1; k <= i + S; ++k) ok = ok && (x > 0 ? d[k] > x : d[k] < -x);
        if (ok) out.push_back(start + (i - 1) * sd);
    }
    return out;
}

TEST(FindBreakthroughs, CasesAtTheLevelAndAtTheEndOfTheBlock) {
    struct Case {
        double threshold;
        long stay;
        vec<double> values;
        AlarmList expected;
    };
    const Case cases[] = {
        {5, 2, {4, 6, 7, 8}, {1000}},
        {5, 2, {4, 6, 5, 7}, {}},           // the 5 fails the confirmation; the rise to 7 has no room
        {5, 2, {4, 6, 7}, {}},              // the window would pass the block's end
        {5, 0, {5, 6}, {1000}},             // equal to the level is the near side
        {5, 0, {5, 5}, {}},
        {-2, 1, {3, 1, 0}, {1000}},         // a negative threshold looks for falls below 2
        {-2, 2, {3, 1, 0}, {}},
        {-5, 2, {6, 4, 6, 4, 3, 2}, {1010}},  // the first fall fails, the second counts
        {0, 0, {1, -1, 0, -2}, {1000, 1010}},  // zero looks for falls below 0
        {5, 0, {6, 7, 4, 9}, {1010}},       // a block that starts above the level has no crossing at sample 0
    };
    for (const auto& c : cases) {
        BreakthroughBlock out;
        FindBreakthroughs(MakeBlock(1000, 5, {c.values}), Source({c.threshold}, c.stay), out);
        ASSERT_EQ(out.data.size(), 1u);
        ASSERT_EQ(out.data[0].times.size(), 1u);
        EXPECT_EQ(out.data[0].times[0], c.expected) << "threshold " << c.threshold << " stay " << c.stay;
    }
}

TEST(FindBreakthroughs, TakesTheHeaderButNotStartOfPeriodAndShapesFeaturesTimesThresholds) {
    BreakthroughBlock out;
    FindBreakthroughs(MakeBlock(1000, 5, {{1, 2}, {2, 1}}, "rec1", true), Source({1.5, -1.5, 7}, 0, 2), out);
    EXPECT_EQ(out.startTime, 1000);
    EXPECT_EQ(out.endTime, 1005);
    EXPECT_EQ(out.fileNr, 3);
    EXPECT_FALSE(out.startOfPeriod);
    ASSERT_EQ(out.data.size(), 2u);
    EXPECT_EQ(out.data[0].times, (vec<AlarmList>{{1000}, {}, {}}));
    EXPECT_EQ(out.data[1].times, (vec<AlarmList>{{}, {1000}, {}}));
}

TEST(FindBreakthroughs, AgreesWithTheSampleBySampleRuleOnRandomData) {
    std::mt19937 rng(12345);
    std::uniform_int_distribution<int> level(-4, 4);
    for (int round = 0; round < 200; ++round) {
        const long S = round % 5;
        vec<double> d(1 + rng() % 60);
        for (auto& v : d) v = level(rng) * 0.5;  // many values exactly at the levels
        if (round % 7 == 0) d[rng() % d.size()] = std::nan("");
        vec<double> thresholds = {0.5, 1.0, 1.25, 0.0, -0.5, -1.0, -1.5, 2.0, -2.0, 1.0};
        BreakthroughBlock out;
        FindBreakthroughs(MakeBlock(50, 2, {d}), Source(thresholds, S), out);
        for (std::size_t t = 0; t < thresholds.size(); ++t)
            ASSERT_EQ(out.data[0].times[t], Reference(d, thresholds[t], S, 50, 2))
                << "round " << round << " threshold " << thresholds[t];
    }
}

// The difference rule written out pair by pair: data sample i + dataOff and median
// value i + medOff belong to one time.
AlarmList RiseReference(const vec<double>& d, const vec<double>& m, double x, long S, long dataOff, long medOff,
                        time_t medianStart, time_t sd) {
    AlarmList out;
    const long nm = static_cast<long>(m.size());
    for (long i = 1; i + medOff < nm; ++i) {
        const long j = i + dataOff, k = i + medOff;
        if (!(d[j] > x + m[k] && d[j - 1] <= x + m[k - 1]) || k + S > nm - 1) continue;
        bool ok = true;
        for (long q = 1; q <= S; ++q) ok = ok && d[j + q] > x + m[k + q];
        if (ok) out.push_back(medianStart + (k - 1) * sd);
    }
    return out;
}

TEST(FindRisesAboveMedian, AgreesWithThePairByPairRuleWhereverTheMedianStarts) {
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> level(-6, 6);
    // Rises for every sign, equal thresholds apart, levels a sample can sit on exactly.
    const vec<double> thresholds = {0.0, -1.0, 0.5, 2.0, -0.5, 1.0, 0.5, -3.0};
    for (int round = 0; round < 300; ++round) {
        const long S = round % 4;
        const long n = 1 + static_cast<long>(rng() % 50);
        // A later median (a fresh window), an earlier one (a window carried on) or the same start.
        long dataOff = 0, medOff = 0;
        if (round % 3 == 1) dataOff = static_cast<long>(rng() % n);
        if (round % 3 == 2) medOff = static_cast<long>(rng() % 6);
        vec<double> d(n), m(n - dataOff + medOff);
        for (auto& v : d) v = level(rng) * 0.5;
        for (auto& v : m) v = level(rng) * 0.25;
        if (round % 11 == 0) d[rng() % d.size()] = std::nan("");
        if (round % 13 == 0 && !m.empty()) m[rng() % m.size()] = std::nan("");
        const time_t start = 1000, sd = 30;
        DataBlock data = MakeBlock(start, sd, {d});
        DataBlock median = MakeBlock(start + (dataOff - medOff) * sd, sd, {m});
        BreakthroughBlock out;
        FindRisesAboveMedian(data, median, Source(thresholds, S), out);
        EXPECT_EQ(out.startTime, data.startTime);
        for (std::size_t t = 0; t < thresholds.size(); ++t)
            ASSERT_EQ(out.data[0].times[t], RiseReference(d, m, thresholds[t], S, dataOff, medOff, median.startTime, sd))
                << "round " << round << " threshold " << thresholds[t];
    }
}

TEST(BreakthroughBlockDump, HasALinePerFeatureAndThresholdWithCrossings) {
    SetZone("UTC");
    DataSourceInProject source(0.0, 10.0, {{".a", "A"}, {".b", "B"}});
    project.dataSources[0].thresholds = {0.5, 2.0};
    BreakthroughBlock block;
    block.data.resize(2);
    block.data[0].times = {AlarmList{0, 1236262925}, AlarmList{}};
    block.data[1].times = {AlarmList{}, AlarmList{86400}};
    std::ostringstream os;
    os << block;
    EXPECT_EQ(os.str(),
              "A\t0.5\t01/01/1970/00:00:00\t05/03/2009/14:22:05\n"
              "B\t2\t02/01/1970/00:00:00\n");
}

}  // namespace
