// The combined optimizers on kept results filled by hand: which crossings they
// join, how the joined alarms and the seizures are replayed, and what they write.
#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "analyzers/CombinedPredictionOptimizer.h"
#include "analyzers/DirectCombinedPredictionOptimizer.h"
#include "support/ConfigFiles.h"
#include "support/LogMessages.h"
#include "support/ResultRecords.h"
#include "support/ScratchDir.h"
#include "support/SingleSourceProject.h"

namespace {

using Combined = CombinedPredictionOptimizer<PredictionSystem, Parameter>;
using Direct = DirectCombinedPredictionOptimizer<PredictionSystem, Parameter>;

// Keeps the bookings of every pair to the end, so that a test can look at them.
class KeepingCombined : public Combined {
public:
    KeepingCombined(Patient& patient, PredictionResults<Parameter>* results0, PredictionResults<Parameter>* results1,
                    PredictionResults<Parameter>* resultsNew, JoinRule rule)
        : Combined(patient, results0, results1, resultsNew, rule) {
        m_allFeaturesAtOnce = true;
    }
};
// Crossing lists of one block: [feature][threshold].
using Crossings = std::vector<std::vector<AlarmList> >;

class CombinedOptimizer : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProject();
        project.projectType = CombinedOptimizingOr;
        project.SPHs = {10};
        project.FPRmaxs = {10};
        project.constraints = 1;
        combined.dir = scratch.Dir();
        patient.includePeriods = {{900, 1999}};
    }
    void TearDown() override { ResetProject(); }

    // Data source s with its kept results, sized as its online optimizer sizes them
    // (the SPHs and SOPs must be set before).
    void AddSource(int s, const std::string& type, const std::vector<std::string>& abbreviations,
                   vec<double> thresholds) {
        project.dataSources.push_back(MakeSource(type, abbreviations, thresholds));
        kept[s].source = s;
        kept[s].Resize(static_cast<int>(abbreviations.size()), static_cast<int>(project.SPHs.size()),
                       static_cast<int>(project.SOPs.size()), 1, static_cast<int>(thresholds.size()));
    }
    // The data source "comb" as the patient loop appends it, with `thresholds` numbers.
    void AddCombinedSource(int thresholds) {
        DataSource comb;
        comb.type = "comb";
        comb.featureSet.push_back(Feature());
        for (int t = 0; t < thresholds; ++t) comb.thresholds.push_back(t);
        project.dataSources.push_back(comb);
        combined.source = 2;
    }
    // What the optimizer of source s chose as best feature for SPH index h and SOP index o.
    void Choose(int s, int h, int o, const std::string& feature, double threshold) {
        Parameter* best = kept[s].bestFeatures[0][h][o][0][0];
        best->feature = feature;
        best->threshold = threshold;
    }
    void AddBlock(int s, time_t start, time_t end, const Crossings& crossings) {
        BreakthroughBlock b;
        b.startTime = start;
        b.endTime = end;
        for (const auto& byThreshold : crossings) b.data.push_back(BreakThroughs{vec<AlarmList>(byThreshold.begin(), byThreshold.end())});
        kept[s].breakThroughBlocks.push_back(b);
    }

    Parameter& Evaluated(int o, int t) { return *combined.parameterSet[0][0][o][0][t]; }
    std::set<std::string> FilesWritten() const {
        std::set<std::string> names;
        for (const auto& e : std::filesystem::directory_iterator(scratch.Path())) names.insert(e.path().filename());
        return names;
    }

    ScratchDir scratch;
    Patient patient;
    PredictionResults<Parameter> kept[2];
    PredictionResults<Parameter> combined;
};

TEST_F(CombinedOptimizer, OrJoinsTheLastBestFeaturesListsAndBooksTheWarningRunningAtTheDataEnd) {
    project.SOPs = {50};
    project.timeAfterSeizure = 0;
    patient.realSeizures = {{1200, 1210}};
    // Source 0 has two features called "b": its optimizer's choice means the last.
    AddSource(0, "SIM", {"a", "b", "b"}, {1, 2});
    AddBlock(0, 900, 1500, {{{}, {}}, {{1300}, {1300}}, {{1000}, {}}});
    AddBlock(0, 1501, 1990, {{{}, {}}, {{}, {}}, {{}, {1890}}});
    kept[0].completePeriods = {{900, 1990}};
    AddSource(1, "PSI", {"c"}, {0.5});
    AddBlock(1, 900, 1500, {{{1200}}});
    kept[1].completePeriods = {{900, 1500}};
    Choose(0, 0, 0, "b", 2);
    Choose(1, 0, 0, "c", 0.5);
    // The tables count the seizure's start as inter-ictal, so that a false alarm
    // booked at that second stays visible.
    kept[0].interIctalPeriods[0][0] = {{900, 1950}};
    kept[1].interIctalPeriods[0][0] = {{880, 1960}};
    kept[0].usedSeizures[0][0] = kept[1].usedSeizures[0][0] = {{1200, 1210}};
    AddCombinedSource(2);

    KeepingCombined o(patient, &kept[0], &kept[1], &combined, JoinRule::Or);
    o.StartAnalysis();
    o.FinishAnalysis();

    // SPH 10, SOP 50. Thresholds (1, 0.5), code 10000.5: alarms 1000 and 1200.
    // The warning of 1000 runs out at 1060 and is false; the alarm at 1200 comes
    // before the seizure that starts in the same second, and the seizure ends its
    // warning within the SPH: false as well.
    EXPECT_EQ(Evaluated(0, 0).feature, "b.c");
    EXPECT_EQ(Evaluated(0, 0).threshold, 10000.5);
    EXPECT_EQ(Evaluated(0, 0).incorrects, (AlarmList{1000, 1200}));
    // Thresholds (2, 0.5), code 20000.5: alarms 1200 and 1890. The seizure comes
    // before 1890 and makes 1200 false; the warning of 1890 runs to 1950 and is
    // booked at 1990, where source 0's data end (source 1's end at 1500 earlier).
    EXPECT_EQ(Evaluated(0, 1).threshold, 20000.5);
    EXPECT_EQ(Evaluated(0, 1).incorrects, (AlarmList{1200, 1890}));
    for (int t : {0, 1}) {
        EXPECT_TRUE(Evaluated(0, t).corrects.empty());
        EXPECT_TRUE(Evaluated(0, t).incorrectsAndCombDiffs.empty());
    }

    // Inter-ictal [900, 1950], 1050 s. The false alarms' closed windows leave
    // [900, 999], [1061, 1199], [1261, 1950] (926 s) to the first pair and
    // [900, 1199], [1261, 1889] (927 s) to the second, whose lower FPR wins.
    const auto records = ResultRecords(scratch.File("combinedTimes.txt"));
    ASSERT_EQ(records.size(), 1u);
    ExpectRecord(records[0],
                 {10, 50, 10, 1, 1050, "b.c", 20000.5, 0, 2, 7200.0 / 927, 0, {"-1", "1200;1890", "-1", "-1"}},
                 "combinedTimes.txt");
}

TEST_F(CombinedOptimizer, DirectAndJoinsTheBestThresholdsWithinAWindowOfTheSOP) {
    project.projectType = DirectCombinedOptimizingAnd;
    project.SOPs = {50, 100};
    project.predictionParameters = {{"minCombinationDistance", "5"}, {"combinationWindowLength", "SOP"}};
    patient.realSeizures = {{1500, 1510}};
    patient.excludePeriods = {{2000, 2100}};
    // Threshold 2 twice: the optimizer's choice means the last.
    AddSource(0, "SIM", {"a"}, {2, 1, 2});
    AddBlock(0, 900, 1990, {{{1500}, {}, {1000, 1400}}});
    kept[0].completePeriods = {{900, 1990}};
    AddSource(1, "PSI", {"c"}, {0.5});
    AddBlock(1, 950, 1990, {{{1070, 1460}}});
    kept[1].completePeriods = {{950, 1990}};
    // As their optimizers leave them for SPH 10 and SOP 50 or 100, timeAfterSeizure 0.
    kept[0].interIctalPeriods[0] = {{{900, 1439}, {1491, 1499}, {1511, 1930}},
                                    {{900, 1389}, {1491, 1499}, {1511, 1880}}};
    kept[1].interIctalPeriods[0] = {{{950, 1439}, {1491, 1499}, {1511, 1930}},
                                    {{950, 1389}, {1491, 1499}, {1511, 1880}}};
    for (int s : {0, 1}) {
        kept[s].usedSeizures[0] = {{{1500, 1510}}, {{1500, 1510}}};
        for (int o : {0, 1}) Choose(s, 0, o, s == 0 ? "a" : "c", s == 0 ? 2 : 0.5);
    }
    AddCombinedSource(1);

    const ChildResult run = RunInChild([&] {
        Direct o(patient, &kept[0], &kept[1], &combined, JoinRule::And);
        o.StartAnalysis();
        o.FinishAnalysis();
    });
    ASSERT_EQ(run.status, 0) << run.out << run.err;
    EXPECT_EQ(run.err, "");
    // The window is read first, whatever the order in the project.
    EXPECT_EQ(LogMessages(run.out),
              (std::vector<std::string>{"Starting combined analysis",
                                        "Using the value of SOP for the length of the combination window.",
                                        "Using a minimum combination distance of 5", "Starting to finish!",
                                        "Starting categorization...", "Processing signals...",
                                        "Finished categorization!", "Writing results."}));

    // Crossings 1000, 1400 and 1070, 1460; an alarm needs 5 <= d <= 5 + SOP.
    // SOP 50: 70, 330 and 60 apart: no alarm.
    // SOP 100: alarms at 1070 (d 70) and 1460 (d 60). The warning of 1070 runs out
    // at 1180 (false); the seizure at 1500 lies in (1470, 1560]: 1460 is correct.
    // Inter-ictal: both sources' periods intersected, 489 + 8 + 419 = 916 s and
    // 439 + 8 + 369 = 816 s; the false alarm's closed window [1070, 1180] leaves
    // [950, 1069] and [1181, 1389] of the first period: 704 s.
    const auto records = ResultRecords(scratch.File("combinedTimes.txt"));
    ASSERT_EQ(records.size(), 2u);
    ExpectRecord(records[0], {10, 50, 10, 1, 916, "a.c", 20000.5, 0, 0, 0, 0, {"-1", "-1", "-1", "-1"}},
                 "combinedTimes.txt");
    ExpectRecord(records[1], {10, 100, 10, 1, 816, "a.c", 20000.5, 1, 1, 3600.0 / 704, 1, {"1460", "1070", "60", "70"}},
                 "combinedTimes.txt");
    ASSERT_EQ(ResultRecords(scratch.File("combined.txt")).size(), 2u);
    ExpectRecord(ResultRecords(scratch.File("combined.txt"))[1],
                 {10, 100, 10, 1, 816, "a.c", 20000.5, 1, 1, 3600.0 / 704, 1}, "combined.txt");

    EXPECT_EQ(ScratchDir::Read(scratch.File("interIctalPeriods.txt")),
              "10\t50\t950-1439;1491-1499;1511-1930;\n10\t100\t950-1389;1491-1499;1511-1880;\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("usedSeizures.txt")), "10\t50\t1500-1510;\n10\t100\t1500-1510;\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("realSeizures.txt")), "1500\t1510\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("includePeriods.txt")), "900\t1999\n");
    EXPECT_EQ(ScratchDir::Read(scratch.File("excludePeriods.txt")), "2000\t2100\n");
    EXPECT_EQ(FilesWritten(), (std::set<std::string>{"combined.txt", "combinedTimes.txt", "excludePeriods.txt",
                                                     "includePeriods.txt", "interIctalPeriods.txt",
                                                     "realSeizures.txt", "usedSeizures.txt"}));
}

TEST_F(CombinedOptimizer, PredictionParametersAreReadInTheOrderOfEachClass) {
    project.predictionParameters = {{"minCombinationDistance", "1m"},
                                    {"combinationWindowLength", " SOP\n"},  // blanks around it aside
                                    {"other", "1"},
                                    {"combinationWindowLength", "10m"}};
    AddSource(0, "SIM", {"a"}, {1});
    AddSource(1, "PSI", {"c"}, {1});
    AddCombinedSource(1);
    const std::vector<std::string> window = {"Using the value of SOP for the length of the combination window.",
                                             "Using a length for the combination window of 600"};
    const std::string distance = "Using a minimum combination distance of 60";
    const ChildResult once = RunInChild([&] { Combined(patient, &kept[0], &kept[1], &combined, JoinRule::And).StartAnalysis(); });
    EXPECT_EQ(LogMessages(once.out),
              (std::vector<std::string>{"Starting combined analysis", distance, window[0], window[1]}));
    const ChildResult twice = RunInChild([&] { Direct(patient, &kept[0], &kept[1], &combined, JoinRule::And).StartAnalysis(); });
    EXPECT_EQ(LogMessages(twice.out),
              (std::vector<std::string>{"Starting combined analysis", window[0], window[1], distance}));
}

TEST_F(CombinedOptimizer, ChoicesThatTheSourcesDoNotHoldAndBlocksEndTheRun) {
    project.SOPs = {50};
    AddSource(0, "SIM", {"a", "b"}, {1, 2});
    AddSource(1, "PSI", {"c"}, {0.5});
    AddCombinedSource(1);
    kept[0].completePeriods = kept[1].completePeriods = {{900, 1990}};
    struct Case {
        std::string feature;
        double threshold;
        std::string message;
    };
    const Case cases[] = {
        {"x", 2,
         "Feature -1 not found! The best feature of the data source \"\" (type \"SIM\") for the SPH 10 and the SOP 50 "
         "is \"x\", which is none of its features (\"a\", \"b\")!"},
        {"a", 1.5, "Threshold 1.5 not found!"},
        {"a", 2.0000001, "Threshold 2 not found!"},  // exact equality; the message shows 6 digits
    };
    for (const Case& c : cases) {
        Choose(0, 0, 0, c.feature, c.threshold);
        Choose(1, 0, 0, "c", 0.5);
        ExpectError(RunInChild([&] {
                        Direct o(patient, &kept[0], &kept[1], &combined, JoinRule::Or);
                        o.StartAnalysis();
                        o.FinishAnalysis();
                    }),
                    c.message);
    }
    ExpectError(RunInChild([&] {
                    DataBlock block;
                    Combined(patient, &kept[0], &kept[1], &combined, JoinRule::Or).AnalyzeNewBlock(block, block);
                }),
                "Not implemented!");
}

// The replay passes over alarms that change nothing; what it books must be what
// giving every joined alarm books. Random crossings and seizures, checked against
// the rule written out alarm by alarm.
class CombinedReplay : public CombinedOptimizer, public ::testing::WithParamInterface<JoinRule> {};

TEST_P(CombinedReplay, PassingOverQuietAlarmsBooksWhatGivingEveryAlarmBooks) {
    const JoinRule rule = GetParam();
    project.SPHs = {10, 60};
    project.SOPs = {30, 300};
    project.timeAfterSeizure = 40;
    const time_t minDistance = 3;
    project.predictionParameters = {{"combinationWindowLength", "SOP"}, {"minCombinationDistance", "3"}};
    std::mt19937 random(11);
    for (long s = 1500 + static_cast<long>(random() % 500); s < 21000; s += 700 + static_cast<long>(random() % 3000))
        patient.realSeizures.push_back({s, s + static_cast<long>(random() % 60)});
    auto crossings = [&] {
        AlarmList l;
        for (long t = 1000 + static_cast<long>(random() % 50); t < 20000; t += 1 + static_cast<long>(random() % 90))
            l.push_back(t);
        return l;
    };
    AddSource(0, "SIM", {"a"}, {1, 2});
    AddSource(1, "PSI", {"c"}, {3, 4});
    AddBlock(0, 1000, 20000, {{crossings(), crossings()}});
    AddBlock(1, 1000, 20000, {{crossings(), crossings()}});
    const vec<TimePeriod> interIctal = {{1000, 20000}};
    for (int s : {0, 1}) {
        kept[s].completePeriods = {{1000, 20000 + s}};
        for (int h : {0, 1})
            for (int o : {0, 1}) {
                kept[s].interIctalPeriods[h][o] = interIctal;
                kept[s].usedSeizures[h][o] = patient.realSeizures;
                Choose(s, h, o, s == 0 ? "a" : "c", 0);
            }
    }
    AddCombinedSource(4);
    {
        KeepingCombined o(patient, &kept[0], &kept[1], &combined, rule);
        o.StartAnalysis();
        o.FinishAnalysis();
    }

    const vec<TimePeriod>& seizures = patient.realSeizures;
    std::size_t corrects = 0, incorrects = 0;
    for (int h : {0, 1})
        for (int o : {0, 1})
            for (int tp0 : {0, 1})
                for (int tp1 : {0, 1}) {
                    Parameter expected;
                    expected.SetSPH(project.SPHs[h]);
                    expected.SetSOP(project.SOPs[o]);
                    PredictionSystem system;
                    system.SetParameter(&expected);
                    std::size_t k = 0;
                    CrossingJoin join(kept[0].breakThroughBlocks[0].data[0].times[tp0],
                                      kept[1].breakThroughBlocks[0].data[0].times[tp1], rule, project.SOPs[o],
                                      minDistance);
                    for (CombinedAlarm alarm; join.Peek(alarm); join.Pop()) {
                        for (; k < seizures.size() && seizures[k].startTime < alarm.time; ++k)
                            system.SignalSeizure(seizures[k]);
                        system.SignalAlarm(alarm.time, alarm.comb);
                    }
                    for (; k < seizures.size(); ++k) system.SignalSeizure(seizures[k]);
                    system.SignalDataEnd(20001);
                    expected.RemoveUnpredictableSeizuresAndFalseFalseAlarms(seizures, {}, interIctal);

                    const Parameter& got = *combined.parameterSet[0][h][o][0][tp0 + 2 * tp1];
                    const std::string where = "SPH " + std::to_string(h) + ", SOP " + std::to_string(o) +
                                              ", pair " + std::to_string(tp0) + " " + std::to_string(tp1);
                    EXPECT_EQ(got.corrects, expected.corrects) << where;
                    EXPECT_EQ(got.incorrects, expected.incorrects) << where;
                    EXPECT_EQ(got.correctsAndCombDiffs, expected.correctsAndCombDiffs) << where;
                    EXPECT_EQ(got.incorrectsAndCombDiffs, expected.incorrectsAndCombDiffs) << where;
                    corrects += expected.corrects.size();
                    incorrects += expected.incorrects.size();
                }
    // The fixture is dense enough to book both kinds.
    EXPECT_GT(corrects, 0u);
    EXPECT_GT(incorrects, 0u);
}

INSTANTIATE_TEST_SUITE_P(BothRules, CombinedReplay, ::testing::Values(JoinRule::Or, JoinRule::And),
                         [](const auto& info) { return info.param == JoinRule::Or ? "Or" : "And"; });

}  // namespace
