/*
 * Tests Parameter's default and reset state, how alarms are booked with their side values, the TFW
 * formula, copying, pruning of alarms against seizure and inter-ictal periods, and the text it
 * writes. Fill moves every field away from its default, so ResetData, ClearAlarms and CopyInfoFrom
 * can each be checked against ExpectDefaults or Fill's values. The pruning rules are pinned first
 * by hand cases at the window edges, then by matching LiteralPrune on random input.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>

#include "evaluation/Parameter.h"
#include "base/helpers.h"
#include "support/ScratchDir.h"

namespace {

using Times = AlarmList;

// The state expected of a new or reset Parameter: every number zero and every list empty, except
// FPR, which starts at 1.0. falseAlarmTimes is left out because ResetData keeps it.
void ExpectDefaults(const Parameter& p) {
    EXPECT_EQ(p.feature, "");
    EXPECT_EQ(p.SOP, 0);
    EXPECT_EQ(p.SPH, 0);
    EXPECT_EQ(p.TFWmax, 0.0);
    EXPECT_EQ(p.FPRmax, 0.0);
    EXPECT_EQ(p.threshold, 0.0);
    EXPECT_EQ(p.usedSeizures, 0);
    EXPECT_EQ(p.sensitivity, 0.0);
    EXPECT_EQ(p.FPR, 1.0);
    EXPECT_EQ(p.TFW, 0);
    EXPECT_EQ(p.interIctalTime, 0);
    EXPECT_TRUE(p.corrects.empty());
    EXPECT_TRUE(p.incorrects.empty());
    EXPECT_TRUE(p.correctsAndCombDiffs.empty());
    EXPECT_TRUE(p.incorrectsAndCombDiffs.empty());
}

// Adds one correct and two incorrect alarms, each with a side value, so both side lists stay the
// same length as their alarm lists. Also pushes one false-alarm window, so a second Fill leaves
// two.
void Fill(Parameter& p) {
    p.SetFeature("ab");
    p.SetSOP(180);
    p.SetSPH(60);
    p.SetTFWmax(7.5);
    p.SetFPRmax(0.25);
    p.SetThreshold(-1.5);
    p.SetUsedSeizures(4);
    p.SetInterIctalTime(86400);
    p.sensitivity = 0.75;
    p.FPR = 0.125;
    p.TFW = 480;
    p.AddCorrectAlarm(100, 7);
    p.AddIncorrectAlarm(300, 9);
    p.AddIncorrectAlarm(500, 11);
    p.falseAlarmTimes.push_back(TimePeriod(1, 2));
}

TEST(Parameter, NewAndResetParametersHaveFPROneAndEverythingElseZero) {
    Parameter p;
    ExpectDefaults(p);
    EXPECT_TRUE(p.falseAlarmTimes.empty());

    Fill(p);
    p.ResetData();
    ExpectDefaults(p);
    // One window, the one Fill pushed, because ResetData leaves the window list alone.
    ASSERT_EQ(p.falseAlarmTimes.size(), 1u);  // not part of the data that is reset

    Fill(p);
    // ClearAlarms empties only the four alarm lists, so FPR keeps Fill's 0.125 and the second
    // Fill's window makes two.
    p.ClearAlarms();
    EXPECT_TRUE(p.corrects.empty() && p.incorrects.empty());
    EXPECT_TRUE(p.correctsAndCombDiffs.empty() && p.incorrectsAndCombDiffs.empty());
    EXPECT_EQ(p.FPR, 0.125);
    EXPECT_EQ(p.falseAlarmTimes.size(), 2u);
}

TEST(Parameter, SideValuesAreKeptOnlyWhenNotMinusOne) {
    Parameter p;
    // A side value of -1 books the alarm but no side value, while 0 is kept as a real value, so
    // the two side lists can end up shorter than their alarm lists.
    p.AddCorrectAlarm(100, -1);
    EXPECT_EQ(p.corrects, Times({100}));
    EXPECT_TRUE(p.correctsAndCombDiffs.empty());
    p.AddCorrectAlarm(200, 7);
    EXPECT_EQ(p.corrects, Times({100, 200}));
    EXPECT_EQ(p.correctsAndCombDiffs, Times({7}));

    p.AddIncorrectAlarm(300, 0);
    p.AddIncorrectAlarm(400, -1);
    EXPECT_EQ(p.incorrects, Times({300, 400}));
    EXPECT_EQ(p.incorrectsAndCombDiffs, Times({0}));
    // Booking alarms leaves the threshold untouched.
    EXPECT_EQ(p.GetThreshold(), 0.0);
}

TEST(Parameter, CalcTFWIsFalseAlarmsTimesSOPPlusSPH) {
    Parameter p;
    p.SetSPH(60);
    p.SetSOP(180);
    // With no incorrect alarms TFW is 0. After three it is 3 × (180 + 60) = 720.
    p.CalcTFW();
    EXPECT_EQ(p.TFW, 0);
    for (long a : {10, 20, 30}) p.AddIncorrectAlarm(a, -1);
    p.CalcTFW();
    EXPECT_EQ(p.TFW, 720);
}

TEST(Parameter, CopyInfoFromTakesAllButTheFalseAlarmWindows) {
    Parameter source;
    Fill(source);
    Parameter target;
    target.falseAlarmTimes.push_back(TimePeriod(40, 50));
    target.AddCorrectAlarm(999, 5);
    // Alarm lists and all fields are overwritten, including the target's own correct alarm 999,
    // but its false-alarm window at 40 stays.
    target.CopyInfoFrom(&source);

    EXPECT_EQ(target.feature, "ab");
    EXPECT_EQ(target.SOP, 180);
    EXPECT_EQ(target.SPH, 60);
    EXPECT_EQ(target.TFWmax, 7.5);
    EXPECT_EQ(target.FPRmax, 0.25);
    EXPECT_EQ(target.threshold, -1.5);
    EXPECT_EQ(target.usedSeizures, 4);
    EXPECT_EQ(target.interIctalTime, 86400);
    EXPECT_EQ(target.sensitivity, 0.75);
    EXPECT_EQ(target.FPR, 0.125);
    EXPECT_EQ(target.TFW, 480);
    EXPECT_EQ(target.corrects, Times({100}));
    EXPECT_EQ(target.correctsAndCombDiffs, Times({7}));
    EXPECT_EQ(target.incorrects, Times({300, 500}));
    EXPECT_EQ(target.incorrectsAndCombDiffs, Times({9, 11}));
    ASSERT_EQ(target.falseAlarmTimes.size(), 1u);
    EXPECT_EQ(target.falseAlarmTimes[0].startTime, 40);
}

// SPH 60 and SOP 180 throughout: an alarm at 1000 predicts a seizure starting in
// [1060, 1240]; as a false alarm it is spoiled by a left-aside seizure in [1000, 1060].
TEST(Parameter, PruningWindowsAreClosed) {
    // correctStays and falseStays say whether the correct alarm and the incorrect alarm, both at
    // 1000, survive the pruning.
    struct Case {
        const char* what;
        vec<TimePeriod> predictable, unpredictable, interIctal;
        bool correctStays, falseStays;
    };
    // An inter-ictal period that contains the alarm at 1000, so the false alarm is spoiled only by
    // a seizure, unless a case brings its own periods.
    const vec<TimePeriod> around{TimePeriod(500, 1500)};
    const Case cases[] = {
        {"no seizures", {}, {}, around, false, true},
        {"starts one second before the horizon ends", {{1059, 1100}}, {{1059, 1100}}, around, false, false},
        {"starts at the end of the horizon", {{1060, 1100}}, {{1060, 1100}}, around, true, false},
        {"starts one second after the horizon", {{1061, 1100}}, {{1061, 1100}}, around, true, true},
        {"starts at the alarm", {{1000, 1100}}, {{1000, 1100}}, around, false, false},
        {"starts one second before the alarm", {{999, 1100}}, {{999, 1100}}, around, false, true},
        {"starts at the end of the occurrence period", {{1240, 1300}}, {}, around, true, true},
        {"starts one second after it", {{1241, 1300}}, {}, around, false, true},
        {"a seizure covering the window but starting before it", {{900, 2000}}, {}, around, false, true},
        {"alarm at the start of the only inter-ictal period", {}, {}, {{1000, 1000}}, false, true},
        {"alarm one second before it", {}, {}, {{1001, 2000}}, false, false},
        {"alarm one second after it", {}, {}, {{0, 999}}, false, false},
        {"no inter-ictal time at all", {}, {}, {}, false, false},
        {"unsorted, overlapping periods", {{5000, 5000}, {1200, 1200}}, {},
         {{2000, 3000}, {0, 10}, {900, 1000}, {5, 950}}, true, true},
    };
    // Each case uses a fresh Parameter with one correct and one incorrect alarm, both at 1000, so
    // one call checks both rules. For example, a seizure starting at 1060 lies in [1060, 1240],
    // which keeps the correct alarm, and also in [1000, 1060], which drops the false one.
    for (const Case& c : cases) {
        Parameter p;
        p.SetSPH(60);
        p.SetSOP(180);
        p.AddCorrectAlarm(1000, -1);
        p.AddIncorrectAlarm(1000, -1);
        p.RemoveUnpredictableSeizuresAndFalseFalseAlarms(c.predictable, c.unpredictable, c.interIctal);
        EXPECT_EQ(p.corrects.size(), c.correctStays ? 1u : 0u) << c.what;
        EXPECT_EQ(p.incorrects.size(), c.falseStays ? 1u : 0u) << c.what;
    }
}

TEST(Parameter, PruningKeepsTheSideValuesAligned) {
    Parameter p;
    // SPH 0 and SOP 10 keep a correct alarm at a only if a seizure starts in [a, a + 10]. That
    // holds for 200 (seizure at 205) and 400 (seizure at 410), so the side values 1 and 3 go along
    // with alarms 100 and 300. False alarms survive where they lie inside the inter-ictal periods:
    // 100 and 300.
    p.SetSPH(0);
    p.SetSOP(10);
    for (long a : {100, 200, 300, 400}) p.AddCorrectAlarm(a, a / 100);
    for (long a : {100, 200, 300, 400}) p.AddIncorrectAlarm(a, -1);
    const vec<TimePeriod> seizures{{205, 206}, {410, 411}};
    const vec<TimePeriod> interIctal{{50, 150}, {250, 350}};
    p.RemoveUnpredictableSeizuresAndFalseFalseAlarms(seizures, {}, interIctal);
    EXPECT_EQ(p.corrects, Times({200, 400}));
    EXPECT_EQ(p.correctsAndCombDiffs, Times({2, 4}));
    EXPECT_EQ(p.incorrects, Times({100, 300}));
    EXPECT_TRUE(p.incorrectsAndCombDiffs.empty());
}

// The plain erase-while-walking loop, as the rules read; the fast pruning must
// agree with it for any input, unsorted and overlapping lists and side lists of any
// length included.
void LiteralPrune(Times& alarms, Times& side, const std::function<bool(long)>& keep) {
    // Walks by index and does not advance after an erase, because the next alarm moves into slot
    // i. A side value goes only when the side list reaches that index, and side entries past the
    // end of the alarm list are never touched.
    size_t i = 0;
    while (i < alarms.size()) {
        if (keep(alarms[i])) {
            ++i;
            continue;
        }
        alarms.erase(alarms.begin() + i);
        if (i < side.size()) side.erase(side.begin() + i);
    }
}

// Only a period's start counts, judged against the period [from, to] by IsInPeriod, so a seizure
// that began before the window does not keep an alarm.
bool AnyStartIn(const vec<TimePeriod>& periods, long from, long to) {
    for (const TimePeriod& p : periods)
        if (IsInPeriod(p.startTime, TimePeriod(from, to))) return true;
    return false;
}

TEST(Parameter, PruningAgreesWithTheLiteralLoopOnRandomInput) {
    // A fixed seed makes every run draw the same 600 inputs, so a failing trial number can be
    // reproduced.
    std::mt19937 rng(12345);
    auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    auto periods = [&](int maxCount) {
        vec<TimePeriod> v;
        for (int k = uniform(0, maxCount); k > 0; --k) {
            const long s = uniform(0, 1000);
            // Lengths from -20 let some periods end before they start.
            v.push_back(TimePeriod(s, s + uniform(-20, 150)));  // some reversed
        }
        return v;
    };
    auto alarms = [&](Times& list, Times& side) {
        for (int k = uniform(0, 30); k > 0; --k) list.push_back(uniform(0, 1000));
        // Side lists get anywhere from 0 to two more entries than their alarm list, so shorter,
        // equal and longer side lists are all covered.
        for (long k = uniform(0, static_cast<long>(list.size()) + 2); k > 0; --k) side.push_back(uniform(0, 99));
    };
    for (int trial = 0; trial < 600; ++trial) {
        Parameter p;
        p.SetSPH(uniform(0, 60));
        p.SetSOP(uniform(0, 200));
        alarms(p.corrects, p.correctsAndCombDiffs);
        alarms(p.incorrects, p.incorrectsAndCombDiffs);
        // The first 300 trials keep the alarms unsorted, the last 300 sort them. The side lists
        // are not reordered, since they are random anyway.
        if (trial >= 300) {  // booked in time order, as a replay books them
            std::sort(p.corrects.begin(), p.corrects.end());
            std::sort(p.incorrects.begin(), p.incorrects.end());
        }
        const vec<TimePeriod> predictable = periods(6), unpredictable = periods(6), interIctal = periods(8);

        Times corrects = p.corrects, correctSides = p.correctsAndCombDiffs;
        Times incorrects = p.incorrects, incorrectSides = p.incorrectsAndCombDiffs;
        LiteralPrune(corrects, correctSides,
                     [&](long a) { return AnyStartIn(predictable, a + p.SPH, a + p.SPH + p.SOP); });
        LiteralPrune(incorrects, incorrectSides, [&](long a) {
            // A false alarm stays when it lies in some inter-ictal period and no unpredictable
            // seizure starts within [a, a + SPH].
            return IsInPeriods(a, interIctal) && !AnyStartIn(unpredictable, a, a + p.SPH);
        });

        p.RemoveUnpredictableSeizuresAndFalseFalseAlarms(predictable, unpredictable, interIctal);
        ASSERT_EQ(p.corrects, corrects) << trial;
        ASSERT_EQ(p.correctsAndCombDiffs, correctSides) << trial;
        ASSERT_EQ(p.incorrects, incorrects) << trial;
        ASSERT_EQ(p.incorrectsAndCombDiffs, incorrectSides) << trial;
    }
}

// The expected text puts a tab before each of four lists, in this order: correct alarms, incorrect
// alarms, correct side values, incorrect side values. Entries are joined by ';', and an empty list
// is written as -1, as the third case shows.
TEST(Parameter, TimesStringWritesFourTabLedListsOrMinusOne) {
    ScratchDir scratch;
    struct Case {
        Times corrects, correctSides, incorrects, incorrectSides;
        std::string text;
    };
    const Case cases[] = {
        {{}, {}, {}, {}, "\t-1\t-1\t-1\t-1"},
        {{100, 250}, {}, {}, {}, "\t100;250\t-1\t-1\t-1"},
        {{5}, {6}, {7, 8, 9}, {-2, 3, 4}, "\t5\t7;8;9\t6\t-2;3;4"},
    };
    for (const Case& c : cases) {
        Parameter p;
        p.corrects = c.corrects;
        p.correctsAndCombDiffs = c.correctSides;
        p.incorrects = c.incorrects;
        p.incorrectsAndCombDiffs = c.incorrectSides;
        {
            std::ofstream file(scratch.File("times.txt"));
            p.TimesString(file);
            // Since this writes nothing for a plain Parameter, the file holds only the TimesString
            // text.
            p.ExtraDataLine(BestFeaturesSet, 0, file);  // a plain parameter has no extra data
        }
        EXPECT_EQ(ScratchDir::Read(scratch.File("times.txt")), c.text);
    }
    // Parameter declares no extra data files and asks for extra data for no set type.
    EXPECT_EQ(Parameter::ExtraDataFiles, 0u);
    EXPECT_TRUE(Parameter::ExtraDataFileNames.empty());
    for (ParameterSetType t : {EntireSet, BestThresholdsSet, BestFeaturesSet, Undefined})
        EXPECT_FALSE(Parameter::ShouldWriteExtraData(t));
}

}  // namespace
