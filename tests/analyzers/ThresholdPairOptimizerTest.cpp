/*
 * Checks that ThresholdPairOptimizer gives each feature and SPH one prediction slot per ordered
 * pair of thresholds, and that the pair's alarms match a reference. The reference takes the first
 * threshold's crossings where the first state holds and the second threshold's crossings
 * elsewhere. MarkedStateOptimizer replaces the state decision with a per-second table, so each
 * test sets that state exactly. The first test checks how the slots are laid out and labelled. The
 * second test runs random rounds and compares the optimizer's counts and its carried-over system
 * state with plain systems replayed over a literal merge of the same crossings.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "analyzers/ThresholdPairOptimizer.h"
#include "support/ConfigFiles.h"
#include "support/SingleSourceProject.h"
#include "support/ReferenceReplay.h"

namespace {

// The first state holds at the times the test marks.
class MarkedStateOptimizer : public ThresholdPairOptimizer<PredictionSystem, Parameter> {
public:
    // Takes the per-second state table by value and keeps it for every later UsesFirstThreshold
    // call.
    MarkedStateOptimizer(const Patient& patient, PredictionResults<Parameter>* results, std::vector<char> first)
        : ThresholdPairOptimizer(patient, results), firstState(std::move(first)) {}
    using ThresholdPairOptimizer::m_predictionSystems;

    // Indexes the table by the time in seconds, so the table must reach past every crossing time
    // that is asked about.
    bool UsesFirstThreshold(long time) const override { return firstState[static_cast<size_t>(time)] != 0; }

    // One entry per second from time 0; a nonzero entry means the first threshold of each pair
    // applies at that second.
    std::vector<char> firstState;
};

// Sets up one source with features f1 and f2 and thresholds 0.5, 0.7 and -2, which gives 3 × 3 = 9
// ordered pairs for each feature and SPH.
class PairOptimizer : public ::testing::Test {
protected:
    void SetUp() override {
        UseSingleSource({"f1", "f2"}, {0.5, 0.7, -2});
        project.SPHs = {10, 20};
        project.SOPs = {30};
        project.FPRmaxs = {0.5, 1};
        // Two constraint values; the first test expects that many best-threshold slots.
        project.constraints = 2;
        results.source = 0;
    }
    // The project settings are shared by all tests, so each test resets them here and none of its
    // changes reach the next test.
    void TearDown() override { ResetProject(); }

    Patient patient;
    PredictionResults<Parameter> results;
};

TEST_F(PairOptimizer, StartMakesOneSlotPerOrderedPairShowingItsCode) {
    // This test processes no signals, so no state is looked up and an empty table is enough.
    MarkedStateOptimizer o(patient, &results, {});
    o.StartAnalysis();
    o.CreatePredictionSystems();  // the finish creates them feature by feature
    // Pair (t0, t1) at t0 + 3 t1 shows 1000 thresholds[t1] + thresholds[t0].
    const std::vector<double> codes = {500.5, 500.7, 498, 700.5, 700.7, 698, -1999.5, -1999.3, -2002};
    for (size_t f = 0; f < 2; ++f)
        for (size_t h = 0; h < 2; ++h) {
            const auto& slots = results.parameterSet[f][h][0][0];
            ASSERT_EQ(slots.size(), codes.size());
            ASSERT_EQ(o.m_predictionSystems[f][h][0][0].size(), codes.size());
            // For example, k = 3 is t0 = 0 and t1 = 1, which gives 1000 × 0.7 + 0.5 = 700.5; k = 6
            // gives 1000 × -2 + 0.5 = -1999.5.
            for (size_t k = 0; k < codes.size(); ++k) {
                EXPECT_DOUBLE_EQ(slots[k]->threshold, codes[k]) << "pair " << k;
                EXPECT_EQ(slots[k]->feature, f == 0 ? "f1" : "f2");
                EXPECT_EQ(slots[k]->SPH, project.SPHs[h]);
                // The pair slots do not take values from the FPRmax list; they hold -1 for both
                // limits.
                EXPECT_EQ(slots[k]->FPRmax, -1.0);
                EXPECT_EQ(slots[k]->TFWmax, -1.0);
                EXPECT_EQ(o.m_predictionSystems[f][h][0][0][k]->parameter, slots[k]);
            }
            // The best sets keep one slot per constraint value.
            EXPECT_EQ(results.bestThresholds[f][h][0].size(), 2u);
        }
}

// The alarms of a pair as the rule states it: a time in both lists once, whatever
// its state; every other time kept when the state fits its threshold.
AlarmList LiteralMerge(const AlarmList& first, const AlarmList& second, const MarkedStateOptimizer& o) {
    // Merges two ascending lists with two cursors, so the result is ascending too. For example,
    // first {5, 9} and second {5, 7} with the first state only at 9 give {5, 7, 9}: 5 is shared, 7
    // fits the second state and 9 fits the first.
    AlarmList merged;
    size_t a0 = 0, a1 = 0;
    while (a0 < first.size() && a1 < second.size()) {
        if (first[a0] < second[a1]) {
            if (o.UsesFirstThreshold(first[a0])) merged.push_back(first[a0]);
            ++a0;
        } else if (second[a1] < first[a0]) {
            if (!o.UsesFirstThreshold(second[a1])) merged.push_back(second[a1]);
            ++a1;
        } else {
            merged.push_back(first[a0]);
            ++a0;
            ++a1;
        }
    }
    // When one list runs out, the rest of the other list is still filtered by the state.
    for (; a0 < first.size(); ++a0)
        if (o.UsesFirstThreshold(first[a0])) merged.push_back(first[a0]);
    for (; a1 < second.size(); ++a1)
        if (!o.UsesFirstThreshold(second[a1])) merged.push_back(second[a1]);
    return merged;
}

TEST_F(PairOptimizer, EveryPairBooksWhatReplayingItsMergedCrossingsBlockByBlockBooks) {
    // A fixed seed makes a failing round repeat on every run.
    std::mt19937 rng(20251216);
    project.dataSources[0].featureSet.resize(1);
    // Two SOPs give the second index s of every slot.
    project.SOPs = {20, 45};
    // With T = 3 thresholds there are 9 pairs, numbered t0 + 3 t1 as in the first test.
    const size_t T = 3, pairs = T * T;
    for (int round = 0; round < 200; ++round) {
        auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
        // An SPH may be 0.
        project.SPHs = {uniform(0, 30), uniform(0, 30)};
        project.timeAfterSeizure = uniform(0, 80);

        // Blocks mostly in time order, now and then one that starts before the
        // last one ended; crossings dense, sparse or absent, often at the same
        // time for several thresholds.
        PredictionResults<Parameter> pairResults, reference;
        pairResults.source = reference.source = 0;
        // The shape of 1 feature × 2 SPHs × 2 SOPs × 1 × 9 pairs matches the [0][h][s][0][k]
        // indexing below. The reference has its own Parameters, so its counts are kept apart from
        // the optimizer's.
        pairResults.Resize(1, 2, 2, 1, static_cast<int>(pairs));
        reference.Resize(1, 2, 2, 1, static_cast<int>(pairs));
        time_t t = uniform(0, 50);
        const int blockCount = static_cast<int>(uniform(1, 10));
        for (int i = 0; i < blockCount; ++i) {
            BreakthroughBlock b;
            b.startTime = t;
            b.endTime = t + uniform(5, 200);
            b.data.resize(1);
            b.data[0].times.resize(T);
            // The chance, in percent, that a threshold is crossed in a given second. A value of 0
            // leaves the block without any crossings.
            const long density = std::vector<long>{0, 3, 15, 50}[uniform(0, 3)];
            for (time_t a = b.startTime; a < b.endTime; ++a)
                for (AlarmList& list : b.data[0].times)
                    if (uniform(0, 99) < density) list.push_back(a);
            pairResults.breakThroughBlocks.push_back(b);
            // In one round out of eight the next block starts up to 10 s before this block ends.
            // Otherwise the gap is 1 plus a value from 0 to 200, the product of the two random
            // draws. After the loop, t is the start the next block would have had.
            t = uniform(0, 7) == 0 ? b.endTime - uniform(0, 10) : b.endTime + 1 + uniform(0, 2) * uniform(0, 100);
        }
        patient.realSeizures.clear();
        // The seizures last up to 10 s each and run until 40 s past t. Setting s = e and then
        // adding at least 1 keeps them from overlapping.
        for (time_t s = uniform(0, 60); s < t + 40; s += uniform(1, 400)) {
            const time_t e = s + uniform(0, 10);
            patient.realSeizures.push_back(TimePeriod(s, e));
            s = e;
        }
        // States change in runs of a few seconds.
        std::vector<char> first;
        while (first.size() < static_cast<size_t>(t) + 300) first.insert(first.end(), uniform(1, 40), first.empty() || !first.back());

        MarkedStateOptimizer o(patient, &pairResults, first);
        o.CreatePredictionSystems();
        // One plain system per (h, s, k), stored flat at (h × 2 + s) × 9 + k. For example, h = 1,
        // s = 0, k = 4 is at index 22.
        std::vector<PredictionSystem> plain(2 * 2 * pairs);
        auto at = [&](size_t h, size_t s, size_t k) -> PredictionSystem& { return plain[(h * 2 + s) * pairs + k]; };
        for (size_t h = 0; h < 2; ++h)
            for (size_t s = 0; s < 2; ++s)
                for (size_t k = 0; k < pairs; ++k) at(h, s, k).SetParameter(reference.parameterSet[0][h][s][0][k]);
        // The optimizer takes the blocks one by one or a few at a time.
        const auto& blocks = pairResults.breakThroughBlocks;
        for (size_t from = 0; from < blocks.size();) {
            // Batches of 1 to 4 blocks, with the last batch cut at the block count. The optimizer
            // must therefore carry its state across calls the same way one call over all blocks
            // would.
            const size_t to = std::min(blocks.size(), from + static_cast<size_t>(uniform(1, 4)));
            o.ProcessSignals(from, to);
            from = to;
        }
        for (const BreakthroughBlock& b : blocks)
            for (size_t k = 0; k < pairs; ++k) {
                // Pair k takes list k % 3 as its first threshold and list k / 3 as its second. For
                // example, k = 5 uses list 2 first and list 1 second.
                const AlarmList merged = LiteralMerge(b.data[0].times[k % T], b.data[0].times[k / T], o);
                for (size_t h = 0; h < 2; ++h)
                    for (size_t s = 0; s < 2; ++s) ReferenceReplay(at(h, s, k), patient.realSeizures, b, merged);
            }
        for (size_t h = 0; h < 2; ++h)
            for (size_t s = 0; s < 2; ++s)
                for (size_t k = 0; k < pairs; ++k) {
                    const Parameter* got = pairResults.parameterSet[0][h][s][0][k];
                    const Parameter* want = reference.parameterSet[0][h][s][0][k];
                    ASSERT_EQ(got->corrects, want->corrects) << "round " << round << ", pair " << k;
                    ASSERT_EQ(got->incorrects, want->incorrects) << "round " << round << ", pair " << k;
                    // The system state, the last alarm and the last seizure are compared as well,
                    // so that state left between batches cannot differ even when the counts agree.
                    const PredictionSystem& system = *o.m_predictionSystems[0][h][s][0][k];
                    ASSERT_EQ(system.state, at(h, s, k).state) << "round " << round << ", pair " << k;
                    ASSERT_EQ(system.lastAlarmTime, at(h, s, k).lastAlarmTime) << "round " << round;
                    ASSERT_EQ(system.lastSeizure, at(h, s, k).lastSeizure) << "round " << round;
                }
    }
}

}  // namespace
