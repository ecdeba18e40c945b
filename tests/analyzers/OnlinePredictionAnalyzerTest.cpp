/*
 * Tests the online prediction analyzer. It builds one prediction system per feature, SPH, SOP,
 * constraint and threshold, and binds each system to its parameter record. It turns data blocks
 * into threshold crossing blocks and replays crossings, seizures and block bounds to the systems
 * in time order. It also derives inter-ictal periods and the seizures that can be predicted.
 * RecordingSystem logs each signal as text, so a whole replay order can be compared, and
 * TestAnalyzer only opens the system table to the tests. SetUp and TearDown reset the global
 * project, and each test sizes its results with Size before building the analyzer.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "analyzers/OnlinePredictionAnalyzer.h"
#include "evaluation/PredictionSystemDovid.h"
#include "support/ConfigFiles.h"
#include "support/Periods.h"
#include "support/ReferenceReplay.h"

namespace {

// Writes down every signal it receives, in order.
class RecordingSystem : public PredictionSystem {
public:
    // Both times go into the text, so a test sees the second argument too; in the replay test it
    // is -1 for each alarm.
    void SignalAlarm(time_t alarmTime, time_t combAlarmTime) override {
        events.push_back("alarm " + std::to_string(alarmTime) + " " + std::to_string(combAlarmTime));
    }
    void SignalSeizure(TimePeriod seizure) override {
        events.push_back("seizure " + std::to_string(seizure.startTime));
    }
    void SignalDataStart(time_t t) override { events.push_back("start " + std::to_string(t)); }
    void SignalDataEnd(time_t t) override { events.push_back("end " + std::to_string(t)); }

    // One entry per signal, in arrival order; the replay test compares the whole list at once.
    std::vector<std::string> events;
};

// Adds no behaviour: the using-declarations inherit the analyzer's constructors and make the
// protected system table public, so tests can reach each system by its indices.
template <class S, class P>
class TestAnalyzer : public OnlinePredictionAnalyzer<S, P> {
public:
    using OnlinePredictionAnalyzer<S, P>::OnlinePredictionAnalyzer;
    using OnlinePredictionAnalyzer<S, P>::m_predictionSystems;
};

// One feature with thresholds 5 and 7 and a single SPH, SOP, constraint and FPRmax, so each table
// has two threshold slots unless a test widens a dimension.
class OnlineAnalyzer : public ::testing::Test {
protected:
    void SetUp() override {
        // The project is global state, so resetting it before and after keeps one test's settings
        // out of the next.
        ResetProject();
        DataSource ds;
        ds.type = "SIM";
        ds.featureSet.assign(1, Feature());
        ds.thresholds = {5, 7};
        project.dataSources.push_back(ds);
        project.SPHs = {10};
        project.SOPs = {20};
        project.constraints = 1;
        project.FPRmaxs = {1.0};
    }
    void TearDown() override { ResetProject(); }

    template <class P>
    void Size(PredictionResults<P>& r) {
        r.source = 0;
        // Dimensions go feature, SPH, SOP, constraint, threshold; the tests index parameterSet and
        // m_predictionSystems the same way, as [0][h][o][0][th].
        r.Resize(static_cast<int>(project.dataSources[0].featureSet.size()), static_cast<int>(project.SPHs.size()),
                 static_cast<int>(project.SOPs.size()), project.constraints,
                 static_cast<int>(project.dataSources[0].thresholds.size()));
    }

    // The block holds one feature whose times hold one alarm list per threshold, in threshold
    // order.
    static BreakthroughBlock Crossings(time_t start, time_t end, vec<AlarmList> perThreshold) {
        BreakthroughBlock b;
        b.startTime = start;
        b.endTime = end;
        b.sampleDistance = 5;
        b.data.resize(1);
        b.data[0].times = perThreshold;
        return b;
    }

    Patient patient;
};

TEST_F(OnlineAnalyzer, ReplaysSeizuresDataAndAlarmsInTimeOrderWithSeizuresFirstOnTies) {
    project.SPHs = {10, 15};  // every system of a threshold sees the same signals
    patient.realSeizures = {{50, 55},   {100, 110}, {130, 135}, {200, 205},
                            {250, 255}, {420, 425}, {600, 610}, {900, 905}};
    PredictionResults<Parameter> r;
    Size(r);
    TestAnalyzer<RecordingSystem, Parameter> a(patient, &r);
    // The systems are made before any block is processed; ProcessSignals drives the systems made
    // here.
    a.CreatePredictionSystems();

    // Threshold 5 gets crossings and threshold 7 none, so the two systems show the replay with and
    // without alarms; the crossing at 450 lies past its block's end of 400 and is never signalled
    // as an alarm.
    vec<BreakthroughBlock> blocks = {Crossings(100, 200, {{130, 160}, {}}), Crossings(300, 400, {{350, 450}, {}}),
                                     Crossings(500, 600, {{}, {}}), Crossings(700, 800, {{}, {}})};
    for (BreakthroughBlock& b : blocks) a.ProcessSignals(b);

    const std::vector<std::string> withAlarms = {
        // a seizure before the block, one at its start (after the data start) and
        // one at an alarm's time (before that alarm)
        "seizure 50", "start 100", "seizure 100", "seizure 130", "alarm 130 -1", "alarm 160 -1",
        // one at the end of a block and one in the gap wait for the next block's start
        "end 200", "seizure 200", "seizure 250", "start 300", "alarm 350 -1",
        // a crossing after the block's end still lets the seizures before it through
        "seizure 420", "end 400", "start 500", "end 600", "seizure 600", "start 700", "end 800"};
    const std::vector<std::string> withoutAlarms = {
        "seizure 50", "start 100", "seizure 100", "seizure 130", "end 200", "seizure 200", "seizure 250",
        "start 300", "end 400", "seizure 420", "start 500", "end 600", "seizure 600", "start 700", "end 800"};
    // The seizure at 900 comes after the last block's end at 800 and is never signalled, so the
    // last one reached is the one at 600, at index 6 of realSeizures.
    for (int h = 0; h < 2; ++h) {
        EXPECT_EQ(a.m_predictionSystems[0][h][0][0][0]->events, withAlarms) << "SPH index " << h;
        EXPECT_EQ(a.m_predictionSystems[0][h][0][0][1]->events, withoutAlarms) << "SPH index " << h;
        EXPECT_EQ(a.m_predictionSystems[0][h][0][0][0]->GetLastSeizure(), 6);
    }
}

TEST_F(OnlineAnalyzer, BindsEverySystemToItsParameter) {
    PredictionResults<ParameterDovid> r;
    Size(r);
    TestAnalyzer<PredictionSystemDovid, ParameterDovid> a(patient, &r);
    a.CreatePredictionSystems();
    for (int t = 0; t < 2; ++t) {
        // Checked through the derived type and through the PredictionSystem base, so the parameter
        // member each of them reaches must point at the record for the same slot.
        PredictionSystemDovid* s = a.m_predictionSystems[0][0][0][0][t];
        EXPECT_EQ(s->parameter, r.parameterSet[0][0][0][0][t]);
        EXPECT_EQ(static_cast<PredictionSystem*>(s)->parameter, r.parameterSet[0][0][0][0][t]);
    }
}

TEST_F(OnlineAnalyzer, AddsOneCrossingBlockPerBlockThatIsLongerThanOneInstant) {
    PredictionResults<Parameter> r;
    Size(r);
    TestAnalyzer<PredictionSystem, Parameter> a(patient, &r);
    DataBlock last;
    DataBlock instant;
    // Start equal to end: a single sample with no step after it, so no crossing block is added.
    instant.startTime = instant.endTime = 1000;
    instant.sampleDistance = 5;
    instant.data = {{9}};
    a.AddNewBreakthroughs(instant, last);
    EXPECT_TRUE(r.breakThroughBlocks.empty());

    DataBlock block;
    block.startTime = 1000;
    block.endTime = 1015;
    block.sampleDistance = 5;
    block.fileNr = 2;
    block.fileNames = {"rec2"};
    // Samples at 1000, 1005, 1010 and 1015; the step from 4 to 6 passes 5 and is booked at its
    // first sample, 1000, and the step from 6 to 8 passes 7 and is booked at 1005; no value falls
    // back, so each list holds one time.
    block.data = {{4, 6, 8, 9}};
    a.AddNewBreakthroughs(block, last);
    // The crossing block also takes over the data block's times, file number and file names.
    ASSERT_EQ(r.breakThroughBlocks.size(), 1u);
    const BreakthroughBlock& b = r.breakThroughBlocks[0];
    EXPECT_EQ(b.startTime, 1000);
    EXPECT_EQ(b.endTime, 1015);
    EXPECT_EQ(b.fileNr, 2);
    EXPECT_EQ(b.fileNames, vec<std::string>{"rec2"});
    EXPECT_EQ(b.data[0].times, (vec<AlarmList>{{1000}, {1005}}));
}

TEST_F(OnlineAnalyzer, FindsInterIctalPeriodsAndSeizuresThatCanBePredicted) {
    // SPH 100, SOP 200, 50 s after a seizure.
    project.SPHs = {100};
    project.SOPs = {200};
    project.timeAfterSeizure = 50;
    struct Case {
        const char* what;
        vec<TimePeriod> complete, seizures;
        vec<TimePeriod> interIctal, used, unused;
    };
    // Cases 1, 2, 5 and 6 put the bounds at equality: a seizure whose start less SPH + SOP is not
    // past the data start (300 - 300 = 0) or past the previous seizure's end + 50 (1360 - 300 =
    // 1060) is set aside, and one second later it is used. For a used seizure at 301 the cut [1,
    // 201] leaves [0, 0] and [202, 300], its end + 50 lets 361 on, and 1000 - 300 = 700 ends the
    // stretch.
    const Case cases[] = {
        {"first seizure exactly SPH + SOP after the data start", {{0, 1000}}, {{300, 310}},
         {{361, 700}}, {}, {{300, 310}}},
        {"first seizure one second later", {{0, 1000}}, {{301, 310}},
         {{0, 0}, {202, 300}, {361, 700}}, {{301, 310}}, {}},
        {"window before a gap", {{0, 1000}, {2000, 3000}}, {{2250, 2260}},
         {{0, 700}, {2311, 2700}}, {}, {{2250, 2260}}},
        {"window across a gap", {{0, 1000}, {2000, 3000}}, {{1250, 1260}},
         {{0, 700}, {2000, 2700}}, {}, {{1250, 1260}}},
        {"second seizure too close to the first", {{0, 10000}}, {{1000, 1010}, {1360, 1370}},
         {{0, 699}, {901, 999}, {1421, 9700}}, {{1000, 1010}}, {{1360, 1370}}},
        {"second seizure just far enough", {{0, 10000}}, {{1000, 1010}, {1361, 1370}},
         {{0, 699}, {901, 999}, {1262, 1360}, {1421, 9700}}, {{1000, 1010}, {1361, 1370}}, {}},
        {"cut of a set-aside seizure starts no earlier than the seizure before", {{0, 10000}},
         {{1000, 1010}, {1200, 1210}}, {{0, 699}, {901, 999}, {1261, 9700}}, {{1000, 1010}}, {{1200, 1210}}},
        {"stretch too short to hold SPH and SOP", {{0, 300}}, {}, {}, {}, {}},
    };
    for (const Case& c : cases) {
        PredictionResults<Parameter> r;
        Size(r);
        r.completePeriods = c.complete;
        patient.realSeizures = c.seizures;
        TestAnalyzer<PredictionSystem, Parameter> a(patient, &r);
        a.FindIIPandPS();
        EXPECT_EQ(ToPairs(r.interIctalPeriods[0][0]), ToPairs(c.interIctal)) << c.what;
        EXPECT_EQ(ToPairs(r.usedSeizures[0][0]), ToPairs(c.used)) << c.what;
        EXPECT_EQ(ToPairs(r.unusedSeizures[0][0]), ToPairs(c.unused)) << c.what;
    }

    // Each table takes the SPH and SOP of its own indices.
    project.SPHs = {100, 150};
    project.SOPs = {200, 300};
    PredictionResults<Parameter> r;
    Size(r);
    r.completePeriods = {{0, 1000}};
    patient.realSeizures.clear();
    TestAnalyzer<PredictionSystem, Parameter> a(patient, &r);
    a.FindIIPandPS();
    // Indices go [SPH][SOP]: [1][0] is SPH 150 with SOP 200, ending at 1000 - 350 = 650; [0][1] is
    // SPH 100 with SOP 300, ending at 600.
    EXPECT_EQ(ToPairs(r.interIctalPeriods[1][0]), (PeriodPairs{{0, 650}}));
    EXPECT_EQ(ToPairs(r.interIctalPeriods[0][1]), (PeriodPairs{{0, 600}}));
}

TEST_F(OnlineAnalyzer, PassingOverWhatASystemIgnoresBooksExactlyWhatSignallingEverythingBooks) {
    // A fixed seed, so a failing round can be rerun and found again by its number.
    std::mt19937 rng(20240611);
    for (int round = 0; round < 400; ++round) {
        auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
        project.SPHs = {uniform(0, 30), uniform(0, 30)};
        project.SOPs = {uniform(1, 60), uniform(1, 60)};
        project.timeAfterSeizure = uniform(0, 80);
        project.dataSources[0].thresholds = {1, 2, 3};

        // Blocks with gaps or overlapping; crossings dense, sparse or absent;
        // seizures anywhere, also at crossing times, block ends and in gaps, or in
        // none of the blocks.
        PredictionResults<Parameter> fast, reference;
        Size(fast);
        Size(reference);
        time_t t = uniform(0, 50);
        const int blockCount = static_cast<int>(uniform(1, 12));
        for (int i = 0; i < blockCount; ++i) {
            const time_t start = t, end = start + uniform(5, 200);
            vec<AlarmList> lists(3);
            for (auto& list : lists) {
                // Chance of a crossing per second in percent, picked per list: none, sparse,
                // medium or dense.
                const long density = std::vector<long>{0, 2, 10, 40}[uniform(0, 3)];
                for (time_t a = start; a < end; ++a)
                    if (uniform(0, 99) < density) list.push_back(a);
            }
            fast.breakThroughBlocks.push_back(Crossings(start, end, lists));
            // Now and then the next block starts before this one ends, so that
            // alarms repeat or go back from one block to the next.
            t = uniform(0, 7) == 0 ? end - uniform(0, 10) : end + 1 + (uniform(0, 2) == 0 ? uniform(0, 100) : 0);
        }
        patient.realSeizures.clear();
        // Setting s to e before each step makes every seizure start at least 1 s after the
        // previous one ends; seizures run on to 40 s past where a next block would start, so some
        // lie after all data.
        for (time_t s = uniform(0, 60); s < t + 40; s += uniform(1, 400)) {
            const time_t e = s + uniform(0, 10);
            patient.realSeizures.push_back(TimePeriod(s, e));
            s = e;
        }

        TestAnalyzer<PredictionSystem, Parameter> a(patient, &fast);
        a.CreatePredictionSystems();
        // Reference systems bound to the separate reference results; the flat index (h * 2 + o) *
        // 3 + th walks SPH, SOP and threshold in the same order as the analyzer's table.
        std::vector<PredictionSystem> plain(2 * 2 * 3);
        for (int h = 0; h < 2; ++h)
            for (int o = 0; o < 2; ++o)
                for (int th = 0; th < 3; ++th)
                    plain[(h * 2 + o) * 3 + th].SetParameter(reference.parameterSet[0][h][o][0][th]);
        // The analyzer takes the blocks one by one or a few at a time.
        for (size_t first = 0; first < fast.breakThroughBlocks.size();) {
            const size_t last = std::min(fast.breakThroughBlocks.size(), first + uniform(1, 4));
            // Single blocks go through either overload at random, so both entry points are checked
            // against the same reference.
            if (last == first + 1 && uniform(0, 1) == 0)
                a.ProcessSignals(fast.breakThroughBlocks[first]);
            else
                a.ProcessSignals(first, last);
            first = last;
        }
        // ReferenceReplay signals every block's crossings for each threshold with nothing passed
        // over, booking into the reference records.
        for (const BreakthroughBlock& b : fast.breakThroughBlocks)
            for (int h = 0; h < 2; ++h)
                for (int o = 0; o < 2; ++o)
                    for (int th = 0; th < 3; ++th)
                        ReferenceReplay(plain[(h * 2 + o) * 3 + th], patient.realSeizures, b, b.data[0].times[th]);
        a.FindIIPandPS();  // after the last block
        for (int h = 0; h < 2; ++h)
            for (int o = 0; o < 2; ++o)
                for (int th = 0; th < 3; ++th) {
                    const Parameter* got = fast.parameterSet[0][h][o][0][th];
                    const Parameter* want = reference.parameterSet[0][h][o][0][th];
                    // Both the bookings and each system's own state must match after the same
                    // blocks.
                    ASSERT_EQ(got->corrects, want->corrects) << "round " << round;
                    ASSERT_EQ(got->incorrects, want->incorrects) << "round " << round;
                    const PredictionSystem& s = *a.m_predictionSystems[0][h][o][0][th];
                    const PredictionSystem& r = plain[(h * 2 + o) * 3 + th];
                    ASSERT_EQ(s.state, r.state) << "round " << round;
                    ASSERT_EQ(s.lastAlarmTime, r.lastAlarmTime) << "round " << round;
                    ASSERT_EQ(s.lastSeizure, r.lastSeizure) << "round " << round;
                    ASSERT_EQ(s.lastDataTime, r.lastDataTime) << "round " << round;
                }
    }
}

}  // namespace
