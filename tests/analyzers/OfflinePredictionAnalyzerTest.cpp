/*
 * Checks the offline prediction analyzer's steps by calling them one at a time on a project and
 * patient set up by hand. AddNewBreakthroughs turns data blocks into crossing blocks.
 * AnalysePeriods cuts complete periods into inter-ictal and pre/post-ictal time and picks the
 * seizures used. CategorizeAlarms sorts crossings into correct and false alarms for each
 * parameter. Each test fills the shared PredictionResults with periods or crossings, then reads
 * back what the analyzer wrote. The project is global state, so it is reset after every test.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "analyzers/OfflinePredictionAnalyzer.h"
#include "support/FeatureData.h"
#include "support/OfflineProject.h"
#include "support/Periods.h"

namespace {

// The base with the driving operations left empty; the steps are called by hand.
class Analyzer : public OfflinePredictionAnalyzer {
public:
    using OfflinePredictionAnalyzer::OfflinePredictionAnalyzer;
    // Empty overrides keep a whole analysis from running, so each step can be checked apart from
    // the others.
    void AnalyzeNewBlock(DataBlock&, DataBlock&) override {}
    void StartAnalysis() override {}
    void FinishAnalysis() override {}

    using OfflinePredictionAnalyzer::ResetAnalysisTime;
};

class OfflinePredictionAnalyzerTest : public ::testing::Test {
protected:
    // SetOfflineProject sets shared state, so resetting it keeps one test's features, thresholds,
    // SPHs and SOPs out of the next.
    void TearDown() override { ResetProject(); }

    Patient patient;
    PredictionResults<Parameter> results;
};

TEST_F(OfflinePredictionAnalyzerTest, AddNewBreakthroughsAppendsOneBlockPerBlockWithTimeInIt) {
    // Both features share the thresholds 5 and -5, so each breakthrough block holds one crossing
    // list per feature and threshold.
    SetOfflineProject({"f0", "f1"}, {5, -5}, 1);
    Analyzer analyzer(patient, &results);
    DataBlock none;

    // A block whose start equals its end holds no time, so nothing is appended for it.
    DataBlock single = MakeBlock(100, 10, {{4}, {6}});  // start equals end
    analyzer.AddNewBreakthroughs(single, none);
    EXPECT_TRUE(results.breakThroughBlocks.empty());

    // Five samples 10 s apart, starting at 1000, give the end time 1040 checked below.
    DataBlock first = MakeBlock(1000, 10, {{4, 6, 7, 2, 1}, {6, 4, 3, 4, 9}});
    DataBlock second = MakeBlock(2000, 10, {{6, 9, 9}, {1, 1, 1}});
    analyzer.AddNewBreakthroughs(first, none);
    analyzer.AddNewBreakthroughs(second, first);
    ASSERT_EQ(results.breakThroughBlocks.size(), 2u);
    const BreakthroughBlock& b0 = results.breakThroughBlocks[0];
    EXPECT_EQ(b0.startTime, 1000);
    EXPECT_EQ(b0.endTime, 1040);
    EXPECT_EQ(b0.fileNr, 3);
    EXPECT_EQ(b0.data[0].times[0], AlarmList({1000}));  // the block's own crossings; their rule is tested elsewhere
    // The last block plays no part: nothing is found between the blocks or at
    // sample 0 of the second one, though 1 -> 6 rises above 5 and 9 -> 1 falls below it.
    for (const BreakThroughs& feature : results.breakThroughBlocks[1].data)
        for (const AlarmList& times : feature.times) EXPECT_TRUE(times.empty());
}

struct PeriodsCase {
    const char* what;
    PeriodPairs complete;
    PeriodPairs seizures;
    time_t before;  // timeBeforeSeizure; -1 for SPH + SOP = 30
    time_t D;
    PeriodPairs interIctal;
    PeriodPairs prePostIctal;
    PeriodPairs used;
};

TEST_F(OfflinePredictionAnalyzerTest, AnalysePeriodsCutsTheWindowAroundEverySeizure) {
    // In the first case, SPH + SOP = 30 puts the window start at 500 - 30 = 470, and the
    // post-ictal part ends 50 s after the seizure, at 560. Inter-ictal time stops one sample
    // distance before the window (469) and resumes one after it (561); with D = 10 these become
    // 460 and 570. A seizure is used only when its whole window [start - before, end + 50] lies in
    // one complete period.
    const PeriodsCase cases[] = {
        {"seizure inside", {{0, 900}}, {{500, 510}}, -1, 1, {{0, 469}, {561, 900}}, {{470, 560}}, {{500, 510}}},
        {"a longer sample distance", {{0, 900}}, {{500, 510}}, -1, 10, {{0, 460}, {570, 900}}, {{470, 560}},
         {{500, 510}}},
        {"window begins before the period", {{480, 900}}, {{500, 510}}, -1, 1, {{561, 900}}, {}, {}},
        {"window begins exactly at the period's start", {{470, 900}}, {{500, 510}}, -1, 1, {{561, 900}},
         {{470, 560}}, {{500, 510}}},
        {"time after seizure runs past the end", {{0, 900}}, {{840, 860}}, -1, 1, {{0, 809}}, {}, {}},
        {"time after seizure ends exactly at the end", {{0, 900}}, {{840, 850}}, -1, 1, {{0, 809}}, {{810, 900}},
         {{840, 850}}},
        {"seizure runs past the end", {{0, 900}}, {{880, 950}}, 30, 1, {{0, 849}}, {}, {}},
        {"seizure in the gap after the period", {{0, 900}}, {{910, 920}}, -1, 1, {{0, 879}}, {}, {}},
        {"window begins at the period's last second", {{0, 900}}, {{930, 940}}, -1, 1, {{0, 899}}, {}, {}},
        {"window begins after the period", {{0, 900}}, {{931, 940}}, -1, 1, {{0, 900}}, {}, {}},
        {"seizure ended in the gap before", {{1000, 2000}}, {{900, 950}}, -1, 1, {{1000, 2000}}, {}, {}},
        {"seizure started before the period", {{1000, 2000}}, {{990, 1010}}, -1, 1, {{1061, 2000}}, {}, {}},
        {"second seizure too close", {{0, 2000}}, {{500, 510}, {570, 580}}, -1, 1, {{0, 469}, {631, 2000}},
         {{470, 560}}, {{500, 510}}},
        {"second seizure one sample after the first's window", {{0, 2000}}, {{500, 510}, {591, 600}}, -1, 1,
         {{0, 469}, {651, 2000}}, {{470, 560}, {561, 650}}, {{500, 510}, {591, 600}}},
        {"seizure inside an earlier one", {{0, 5000}}, {{1000, 2000}, {1100, 1200}, {3000, 3010}}, -1, 1,
         {{0, 969}, {2051, 2969}, {3061, 5000}}, {{970, 2050}, {2970, 3060}}, {{1000, 2000}, {3000, 3010}}},
        {"an explicit time before seizure", {{0, 900}}, {{500, 510}}, 100, 1, {{0, 399}, {561, 900}},
         {{400, 560}}, {{500, 510}}},
        {"two periods, a seizure at the edge of each", {{0, 1000}, {2000, 3000}}, {{20, 30}, {980, 2010}, {2900, 2990}},
         -1, 1, {{81, 949}, {2061, 2869}}, {}, {}},
    };
    for (const PeriodsCase& c : cases) {
        SetOfflineProject({"f0"}, {1});
        project.timeBeforeSeizure = c.before;
        patient.realSeizures = ToPeriods(c.seizures);
        patient.sampleDistance = c.D;
        PredictionResults<Parameter> r;
        r.completePeriods = ToPeriods(c.complete);
        // Sizing with all ones leaves a single SPH and SOP slot, so the periods are read at
        // [0][0].
        r.Resize(1, 1, 1, 1, 1);
        Analyzer analyzer(patient, &r);
        analyzer.AnalysePeriods();
        EXPECT_EQ(ToPairs(r.interIctalPeriods[0][0]), c.interIctal) << c.what;
        EXPECT_EQ(ToPairs(r.prePostIctalPeriods[0][0]), c.prePostIctal) << c.what;
        EXPECT_EQ(ToPairs(r.usedSeizures[0][0]), c.used) << c.what;
        // Seizures left out in these cases are only missing from usedSeizures; none lands in
        // unusedSeizures.
        EXPECT_TRUE(r.unusedSeizures[0][0].empty()) << c.what;
    }
}

TEST_F(OfflinePredictionAnalyzerTest, AnalysePeriodsTakesTheWindowOfEachSPHAndSOP) {
    SetOfflineProject({"f0"}, {1});
    project.SPHs = {10, 100};
    project.SOPs = {20, 200};
    patient.realSeizures = ToPeriods({{1000, 1010}});
    patient.sampleDistance = 1;
    results.completePeriods = ToPeriods({{0, 2000}});
    results.Resize(1, 2, 2, 1, 1);
    Analyzer(patient, &results).AnalysePeriods();
    // The window start lies SPH + SOP before the seizure, indexed [SPH][SOP]: 10+20=30,
    // 10+200=210, 100+20=120 and 100+200=300.
    const time_t before[2][2] = {{30, 210}, {120, 300}};
    for (int h = 0; h < 2; ++h)
        for (int o = 0; o < 2; ++o) {
            const long s = 1000 - before[h][o];
            EXPECT_EQ(ToPairs(results.interIctalPeriods[h][o]), PeriodPairs({{0, s - 1}, {1061, 2000}})) << h << o;
            // The post-ictal end stays at 1010 + 50 = 1060 for every pair; only the pre-ictal
            // start depends on SPH and SOP.
            EXPECT_EQ(ToPairs(results.prePostIctalPeriods[h][o]), PeriodPairs({{s, 1060}})) << h << o;
        }
}

// One feature and one threshold.
class CategorizeTest : public OfflinePredictionAnalyzerTest {
protected:
    void SetUp() override {
        SetOfflineProject({"f0"}, {1});
        results.Resize(1, 1, 1, 1, 1);
    }

    // Writes the periods into the only SPH/SOP slot. It then feeds each crossing list, in order,
    // to one analyzer as its own block with one feature and one threshold, so the refractory state
    // carries from block to block.
    Parameter& Categorize(const PeriodPairs& interIctal, const PeriodPairs& prePost, const PeriodPairs& used,
                          const std::vector<AlarmList>& blocks) {
        results.interIctalPeriods[0][0] = ToPeriods(interIctal);
        results.prePostIctalPeriods[0][0] = ToPeriods(prePost);
        results.usedSeizures[0][0] = ToPeriods(used);
        Analyzer analyzer(patient, &results);
        // Called once, before the first CategorizeAlarms, the same order the several-parameter
        // test below keeps.
        analyzer.ResetAnalysisTime();
        for (const AlarmList& crossings : blocks) {
            BreakthroughBlock b;
            b.data.resize(1);
            b.data[0].times = {crossings};
            analyzer.CategorizeAlarms(b);
        }
        // The only Parameter in a set sized with all ones; the tests read its alarm lists.
        return *results.parameterSet[0][0][0][0][0];
    }
};

TEST_F(CategorizeTest, FalseAlarmsInInterIctalTimeCloseTheRefractoryTime) {
    Parameter& p = Categorize({{0, 1000}}, {}, {}, {{100, 150, 180, 181}});
    // 100 is false and opens a refractory time of 80 s, up to and including 180. That passes over
    // 150 and 180, so 181 is the next false alarm. With no pre/post period, nothing can be
    // correct.
    EXPECT_EQ(p.incorrects, AlarmList({100, 181}));
    EXPECT_TRUE(p.corrects.empty());
    EXPECT_TRUE(p.incorrectsAndCombDiffs.empty());
}

TEST_F(CategorizeTest, TheRefractoryTimeCarriesOverToTheNextBlock) {
    Parameter& p = Categorize({{0, 1000}}, {}, {}, {{100}, {150}, {180, 300}});
    // 150 and 180 arrive in later blocks but still fall in the refractory time from 100, so only
    // 300 counts.
    EXPECT_EQ(p.incorrects, AlarmList({100, 300}));
}

TEST_F(CategorizeTest, TheCorrectWindowIsClosedAtBothEnds) {
    // Seizure at 500: a crossing a is correct when 500 lies in [a + 10, a + 30].
    struct Case {
        long a;
        bool correct;
    };
    // Cases on each side of both edges: 469 gives [479, 499], 470 gives [480, 500], 490 gives
    // [500, 520] and 491 gives [501, 521].
    for (const Case c : {Case{469, false}, Case{470, true}, Case{490, true}, Case{491, false}}) {
        // Resizing before each case clears the alarms the previous case left in the shared
        // results.
        results.Resize(1, 1, 1, 1, 1);
        Parameter& p = Categorize({}, {{460, 560}}, {{500, 510}}, {{c.a}});
        EXPECT_EQ(p.corrects.size(), c.correct ? 1u : 0u) << c.a;
        EXPECT_TRUE(p.incorrects.empty()) << c.a;
    }
}

TEST_F(CategorizeTest, InterIctalTimeIsTestedBeforeTheCorrectWindow) {
    // Periods overlap only when set up by hand, but the order must still hold.
    Parameter& p = Categorize({{0, 480}}, {{470, 560}}, {{500, 510}}, {{475}});
    // 475 would be correct, since 500 lies in [485, 505], but it lies in inter-ictal time, which
    // is tested first, so it counts as false.
    EXPECT_EQ(p.incorrects, AlarmList({475}));
    EXPECT_TRUE(p.corrects.empty());
}

TEST_F(CategorizeTest, CorrectAlarmsCloseTheRefractoryTimeAndCrossingsCountingNeitherWayDoNot) {
    // 400 is false (up to 480); 495 lies around the first seizure but nothing
    // starts in [505, 525]: it counts neither way and moves nothing, so 575
    // (correct for the second seizure) is taken; 575 + 80 then passes over 600.
    Parameter& p = Categorize({{0, 469}, {661, 2000}}, {{470, 560}, {570, 660}}, {{500, 510}, {600, 610}},
                              {{400, 495, 575, 600, 700}});
    EXPECT_EQ(p.incorrects, AlarmList({400, 700}));
    EXPECT_EQ(p.corrects, AlarmList({575}));
}

TEST_F(CategorizeTest, TheSeizureThatMakesAnAlarmCorrectMayLieInAnotherWindow) {
    // 555 lies in the first window, yet the second seizure makes it correct: 575 lies in [565,
    // 585].
    Parameter& p = Categorize({}, {{470, 560}, {565, 660}}, {{500, 510}, {575, 580}}, {{555}});
    EXPECT_EQ(p.corrects, AlarmList({555}));
}

TEST_F(OfflinePredictionAnalyzerTest, CategorizeAlarmsKeepsEveryParameterApart) {
    // Two features, two SPHs, two thresholds: each parameter has its own crossings,
    // periods and refractory end.
    SetOfflineProject({"f0", "f1"}, {1, 2});
    project.SPHs = {10, 40};
    // Two features, two SPHs, one SOP, one slot in the fourth dimension and two thresholds;
    // periods are kept per SPH, so [1][0] belongs to SPH 40.
    results.Resize(2, 2, 1, 1, 2);
    results.interIctalPeriods[0][0] = ToPeriods({{0, 469}});
    // SPH 40 moves the window start to 500 - 60 = 440, so inter-ictal time ends at 439.
    results.interIctalPeriods[1][0] = ToPeriods({{0, 439}});
    results.prePostIctalPeriods[0][0] = ToPeriods({{470, 560}});
    results.prePostIctalPeriods[1][0] = ToPeriods({{440, 560}});
    results.usedSeizures[0][0] = ToPeriods({{500, 510}});
    results.usedSeizures[1][0] = ToPeriods({{500, 510}});
    Analyzer analyzer(patient, &results);
    analyzer.ResetAnalysisTime();
    BreakthroughBlock b;
    b.data.resize(2);
    b.data[0].times = {{100, 450, 480}, {100}};
    b.data[1].times = {{}, {460}};
    analyzer.CategorizeAlarms(b);

    auto p = [&](int f, int h, int t) -> Parameter& { return *results.parameterSet[f][h][0][0][t]; };
    // SPH 10: 100 false (passes over to 180), 450 false (to 530), 480 passed over.
    EXPECT_EQ(p(0, 0, 0).incorrects, AlarmList({100, 450}));
    EXPECT_TRUE(p(0, 0, 0).corrects.empty());
    // SPH 40 (window [a + 40, a + 60]): 450 is correct and passes over 480.
    EXPECT_EQ(p(0, 1, 0).incorrects, AlarmList({100}));
    EXPECT_EQ(p(0, 1, 0).corrects, AlarmList({450}));
    // At threshold 1, feature 0 sees only 100, which falls in inter-ictal time.
    EXPECT_EQ(p(0, 0, 1).incorrects, AlarmList({100}));
    // Feature 1 has no crossing at threshold 0, so both lists stay empty.
    EXPECT_TRUE(p(1, 0, 0).incorrects.empty() && p(1, 0, 0).corrects.empty());
    EXPECT_EQ(p(1, 0, 1).incorrects, AlarmList({460}));  // inter-ictal for SPH 10
    EXPECT_EQ(p(1, 1, 1).corrects, AlarmList({460}));    // for SPH 40, 500 lies in [500, 520]
}

}  // namespace
