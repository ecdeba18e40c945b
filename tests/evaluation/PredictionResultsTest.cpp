/*
 * Tests PredictionResults<Parameter>: the shape Resize gives its parameter sets, sensitivity and
 * FPR/TFW calculation with false-alarm windows, the free-time sum, the choice of best threshold
 * and best feature, and loading stored best thresholds. The results read settings from the global
 * project, so the fixture saves them, sets one SOP (50), one SPH (10), limits of 1.0 FPR and 3600
 * s TFW, one FPR constraint and one data source, and restores them afterwards, letting tests
 * change them freely. Choice tests describe each candidate by its number of correct alarms and its
 * FPR or TFW, and SetCandidate tags it with its index so the winner can be recognised.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <set>

#include "evaluation/PredictionResults.h"
#include "evaluation/Parameter.h"
#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

// Expected results for x / 0 and 0 / 0 divisions.
const double NaN = std::numeric_limits<double>::quiet_NaN();
const double Inf = std::numeric_limits<double>::infinity();

// Sets the project fields the results read and puts the former values back.
class PredictionResultsTest : public ::testing::Test {
protected:
    // Saves each project field before overriding it. TearDown writes all of them back, so changes
    // a test makes to project do not leak into later tests.
    void SetUp() override {
        m_SOPs = project.SOPs;
        m_SPHs = project.SPHs;
        m_FPRmaxs = project.FPRmaxs;
        m_TFWmaxs = project.TFWmaxs;
        m_constraints = project.constraints;
        m_constraintType = project.constraintType;
        m_dataSources = project.dataSources;
        project.SOPs = {50};
        project.SPHs = {10};
        project.FPRmaxs = {1.0};
        project.TFWmaxs = {3600};
        project.constraints = 1;
        project.constraintType = constrainFPR;
        project.dataSources.assign(1, DataSource());
    }
    void TearDown() override {
        project.SOPs = m_SOPs;
        project.SPHs = m_SPHs;
        project.FPRmaxs = m_FPRmaxs;
        project.TFWmaxs = m_TFWmaxs;
        project.constraints = m_constraints;
        project.constraintType = m_constraintType;
        project.dataSources = m_dataSources;
    }

private:
    vec<long> m_SOPs, m_SPHs;
    vec<double> m_FPRmaxs, m_TFWmaxs;
    int m_constraints = 0;
    ConstraintType m_constraintType = constrainFPR;
    vec<DataSource> m_dataSources;
};

// Walks the five nesting levels down to the parameter pointers, checks that each is in its default
// state (FPR 1.0, no correct alarms) and records it in seen, so shared objects across sets would
// show up as a smaller set size. Returns how many it visited.
template <class P>
size_t CountDefaults(ParameterSet<P>& set, std::set<P*>& seen) {
    size_t n = 0;
    for (auto& byFeature : set)
        for (auto& bySPH : byFeature)
            for (auto& bySOP : bySPH)
                for (auto& byConstraint : bySOP)
                    for (P* p : byConstraint) {
                        EXPECT_EQ(p->FPR, 1.0);
                        EXPECT_TRUE(p->corrects.empty());
                        seen.insert(p);
                        ++n;
                    }
    return n;
}

TEST_F(PredictionResultsTest, ResizeGivesEverySlotANewDefaultParameter) {
    PredictionResults<Parameter> r;
    EXPECT_FALSE(r.didResize);
    // The arguments size features 2, SPHs 3, SOPs 4, constraints 2 and thresholds 5. The full set
    // holds one constraint slot with 5 thresholds, giving 2·3·4·1·5 = 120; the best-threshold set
    // holds 2 constraints with one entry each, giving 2·3·4·2·1 = 48; the best-feature set has a
    // single feature, giving 1·3·4·2·1 = 24. That makes 192 distinct objects in all.
    r.Resize(2, 3, 4, 2, 5);
    EXPECT_TRUE(r.didResize);
    ASSERT_EQ(r.parameterSet.size(), 2u);
    EXPECT_EQ(r.parameterSet[1].size(), 3u);
    EXPECT_EQ(r.parameterSet[1][2].size(), 4u);
    EXPECT_EQ(r.parameterSet[1][2][3].size(), 1u);
    EXPECT_EQ(r.parameterSet[1][2][3][0].size(), 5u);
    EXPECT_EQ(r.bestThresholds[1][2][3].size(), 2u);
    EXPECT_EQ(r.bestThresholds[1][2][3][1].size(), 1u);
    ASSERT_EQ(r.bestFeatures.size(), 1u);
    EXPECT_EQ(r.bestFeatures[0][2][3].size(), 2u);
    EXPECT_EQ(r.bestFeatures[0][2][3][1].size(), 1u);
    EXPECT_EQ(r.interIctalPeriods.size(), 3u);
    EXPECT_EQ(r.usedSeizures[2].size(), 4u);
    std::set<Parameter*> seen;
    EXPECT_EQ(CountDefaults(r.parameterSet, seen), 120u);
    EXPECT_EQ(CountDefaults(r.bestThresholds, seen), 48u);
    EXPECT_EQ(CountDefaults(r.bestFeatures, seen), 24u);
    EXPECT_EQ(seen.size(), 192u);
    EXPECT_EQ(r.parameterSet.type, EntireSet);
    EXPECT_EQ(r.bestThresholds.type, BestThresholdsSet);
    EXPECT_EQ(r.bestFeatures.type, BestFeaturesSet);

    // Both changed parameters must be replaced by fresh defaults on the next Resize: 2 + 1 + 1 = 4
    // default slots.
    r.parameterSet[0][0][0][0][0]->FPR = 0.5;
    r.bestFeatures[0][0][0][0][0]->FPR = 0.5;
    r.Resize(1, 1, 1, 1, 2);
    EXPECT_EQ(r.parameterSet[0][0][0][0].size(), 2u);
    EXPECT_EQ(r.bestThresholds[0][0][0].size(), 1u);
    seen.clear();
    EXPECT_EQ(CountDefaults(r.parameterSet, seen) + CountDefaults(r.bestThresholds, seen) +
                  CountDefaults(r.bestFeatures, seen),
              4u);

    // With zero features the two per-feature sets are empty, but the best-feature set still has
    // 1·2·2·1·1 = 4 slots.
    r.Resize(0, 2, 2, 1, 3);
    EXPECT_TRUE(r.parameterSet.empty());
    EXPECT_TRUE(r.bestThresholds.empty());
    seen.clear();
    EXPECT_EQ(CountDefaults(r.bestFeatures, seen), 4u);
}

TEST_F(PredictionResultsTest, SensitivityIsAFloatingDivisionByTheUsedSeizures) {
    struct Case {
        int corrects, usedSeizures;
        double sensitivity;
    };
    // Sensitivity is correct alarms divided by used seizures as doubles: 3 / 4 = 0.75, 2 / 0 =
    // infinity, 0 / 0 = NaN.
    const Case cases[] = {{3, 4, 0.75}, {0, 5, 0.0}, {2, 0, Inf}, {0, 0, NaN}};
    PredictionResults<Parameter> r;
    r.Resize(1, 1, 1, 1, 4);
    for (size_t t = 0; t < 4; ++t) {
        for (int k = 0; k < cases[t].corrects; ++k) r.parameterSet[0][0][0][0][t]->AddCorrectAlarm(100 * k, -1);
        r.parameterSet[0][0][0][0][t]->SetUsedSeizures(cases[t].usedSeizures);
    }
    r.CalcSensitivities(0);
    for (size_t t = 0; t < 4; ++t) {
        const double s = r.parameterSet[0][0][0][0][t]->sensitivity;
        // NaN never equals itself, so it is checked with isnan.
        if (std::isnan(cases[t].sensitivity))
            EXPECT_TRUE(std::isnan(s));
        else
            EXPECT_EQ(s, cases[t].sensitivity) << t;
    }
}

// Each false alarm at a takes [a, a + SOP + SPH] out of the inter-ictal time; what
// is left counts end - start per piece, and touching pieces are not joined.
TEST_F(PredictionResultsTest, FPRCountsFalseAlarmsPerHourOfFreeInterIctalTime) {
    struct Case {
        const char* what;
        vec<long> falseAlarms;
        vec<TimePeriod> interIctal;
        double FPR;
        // False-alarm windows already present from an earlier run; new ones are appended after
        // them.
        vec<TimePeriod> before = {};
    };
    // Worked case: windows [100, 160] and [200, 260] leave [0, 99], [161, 199] and [261, 1000],
    // which sum to 99 + 38 + 739 = 876 s, so 2 false alarms give 7200 / 876 per hour. A period
    // fully covered leaves 0 s, so FPR is infinite, and no alarms with no time give NaN.
    const Case cases[] = {
        {"two windows inside one period: 99 + 38 + 739 s left", {100, 200}, {{0, 1000}}, 7200.0 / 876},
        {"overlapping windows: 99 + 809 s left", {100, 130}, {{0, 1000}}, 7200.0 / 908},
        {"window over the start of a period", {100}, {{120, 500}}, 3600.0 / 339},
        {"window over its end", {450}, {{120, 500}}, 3600.0 / 329},
        {"window covering a period", {100}, {{110, 150}, {200, 300}}, 3600.0 / 100},
        {"window between periods; touching periods count apart", {30}, {{0, 10}, {11, 20}}, 3600.0 / 19},
        {"unsorted alarms and periods", {600, 100}, {{500, 1000}, {0, 400}}, 7200.0 / (99 + 239 + 99 + 339)},
        {"windows of an earlier run stay", {100}, {{0, 1000}}, 3600.0 / (99 + 338 + 400), {{500, 599}}},
        {"no false alarm", {}, {{0, 1000}}, 0.0},
        {"no inter-ictal time left", {100}, {{100, 160}}, Inf},
        {"neither", {}, {}, NaN},
    };
    for (const Case& c : cases) {
        PredictionResults<Parameter> r;
        r.Resize(1, 1, 1, 1, 1);
        r.interIctalPeriods[0][0] = c.interIctal;
        Parameter& p = *r.parameterSet[0][0][0][0][0];
        p.SetSPH(10);
        p.SetSOP(50);
        p.falseAlarmTimes = c.before;
        for (long a : c.falseAlarms) p.AddIncorrectAlarm(a, -1);
        r.CalcFPRsTFWs(0);
        if (std::isnan(c.FPR))
            EXPECT_TRUE(std::isnan(p.FPR)) << c.what;
        else
            EXPECT_DOUBLE_EQ(p.FPR, c.FPR) << c.what;
        // TFW counts 60 s per false alarm, the SOP 50 plus SPH 10 set on the parameter itself.
        EXPECT_EQ(p.TFW, 60 * static_cast<time_t>(c.falseAlarms.size())) << c.what;
        ASSERT_EQ(p.falseAlarmTimes.size(), c.before.size() + c.falseAlarms.size()) << c.what;
        for (size_t k = 0; k < c.falseAlarms.size(); ++k) {
            EXPECT_EQ(p.falseAlarmTimes[c.before.size() + k].startTime, c.falseAlarms[k]);
            EXPECT_EQ(p.falseAlarmTimes[c.before.size() + k].endTime, c.falseAlarms[k] + 60);
        }
    }
}

TEST_F(PredictionResultsTest, FalseAlarmWindowsUseTheProjectsSOPAndSPHOfTheirSlot) {
    project.SPHs = {10, 20};
    PredictionResults<Parameter> r;
    r.Resize(1, 2, 1, 1, 1);
    // Inter-ictal periods are indexed by SPH slot, here slot 1.
    r.interIctalPeriods[1][0] = {{0, 1000}};
    Parameter& p = *r.parameterSet[0][1][0][0][0];
    p.AddIncorrectAlarm(100, -1);
    r.CalcFPRsTFWs(0);
    // The window uses the project's SPH for slot 1 (20) and SOP 50, so it is [100, 170]. That
    // leaves [0, 99] and [171, 1000], 99 + 829 s.
    EXPECT_EQ(p.falseAlarmTimes[0].endTime, 170);
    EXPECT_DOUBLE_EQ(p.FPR, 3600.0 / (99 + 829));
    EXPECT_EQ(p.TFW, 0);  // the parameter's own SOP and SPH, which nobody set
}

// Without kept windows each parameter's free time must come from its own false
// alarms only, never from those of the parameter before it.
TEST_F(PredictionResultsTest, FPRsAreTheSameWhetherTheWindowsAreKeptOrNot) {
    // The empty list puts a parameter with no false alarms between others, and the last list has
    // overlapping windows.
    const vec<vec<long> > falseAlarms = {{100, 200, 300, 700}, {}, {450}, {100, 130}};
    vec<double> FPRs[2];
    for (bool keep : {true, false}) {
        PredictionResults<Parameter> r;
        r.keepFalseAlarmTimes = keep;
        r.Resize(1, 1, 1, 1, static_cast<int>(falseAlarms.size()));
        r.interIctalPeriods[0][0] = {{0, 1000}, {1200, 2000}};
        for (size_t t = 0; t < falseAlarms.size(); ++t)
            for (long a : falseAlarms[t]) r.parameterSet[0][0][0][0][t]->AddIncorrectAlarm(a, -1);
        r.CalcFPRsTFWs(0);
        for (Parameter* p : r.parameterSet[0][0][0][0]) {
            FPRs[keep].push_back(p->FPR);
            // Windows are stored only when keepFalseAlarmTimes is set, one per incorrect alarm.
            EXPECT_EQ(p->falseAlarmTimes.size(), keep ? p->incorrects.size() : 0u);
        }
    }
    EXPECT_EQ(FPRs[0], FPRs[1]);
    EXPECT_DOUBLE_EQ(FPRs[0][2], 3600.0 / (449 + 489 + 800));  // window [450, 510]
}

TEST_F(PredictionResultsTest, FreeTimeSweepAgreesWithSubtractingWindowByWindow) {
    std::mt19937 rng(2024);
    auto uniform = [&](long lo, long hi) { return std::uniform_int_distribution<long>(lo, hi)(rng); };
    for (int trial = 0; trial < 500; ++trial) {
        // Every fifth trial allows reversed periods and makes the last window drawn possibly
        // reversed too.
        const bool withReversed = trial % 5 == 0;
        vec<TimePeriod> periods, windows;
        for (long k = uniform(0, 8); k > 0; --k) {
            const long s = uniform(0, 2000);
            periods.push_back(TimePeriod(s, s + uniform(withReversed ? -30 : 0, 400)));
        }
        for (long k = uniform(0, 20); k > 0; --k) {
            const long s = uniform(-100, 2100);
            windows.push_back(TimePeriod(s, s + uniform(withReversed && k == 1 ? -5 : 0, 120)));
        }
        vec<TimePeriod> rest = periods;
        SubtractPeriods(rest, windows);
        // The sum with windows taken out in one call must equal subtracting the windows first and
        // summing what is left.
        ASSERT_EQ(SumPeriodsWithout(periods, windows), SumPeriods(rest)) << trial;
    }
    // [10501, 11099] without [10600, 11000] leaves [10501, 10599] and [11001, 11099], 98 + 98 =
    // 196.
    EXPECT_EQ(SumPeriodsWithout({{10501, 11099}}, {{10600, 11000}}), 196);
}

struct Candidate {
    size_t corrects;
    double value;  // FPR, or TFW in whole seconds
};

struct ChoiceCase {
    const char* what;
    std::vector<Candidate> candidates;
    size_t best;
    // Picks whether value is read as FPR or as TFW when the case runs.
    ConstraintType constraint = constrainFPR;
};

// Built by appending: g++ 12 at -O3 warns falsely (-Wrestrict) on "f" + to_string.
std::string FeatureName(size_t index) {
    std::string name = "f";
    name += std::to_string(index);
    return name;
}

// Books c.corrects correct alarms and stores the value as TFW or FPR according to
// project.constraintType, which must therefore be set before the call. The threshold and feature
// name both encode the index, which is how the tests identify the winner.
void SetCandidate(Parameter& p, const Candidate& c, size_t index) {
    for (size_t k = 0; k < c.corrects; ++k) p.AddCorrectAlarm(static_cast<long>(k), -1);
    if (project.constraintType == constrainTFW)
        p.TFW = static_cast<time_t>(c.value);
    else
        p.FPR = c.value;
    p.SetThreshold(static_cast<double>(index));
    p.SetFeature(FeatureName(index));
}

// Limits: FPR 1.0 per hour, TFW 3600 s.
TEST_F(PredictionResultsTest, BestThresholdKeepsToTheLimitFirstThenMostCorrectAlarms) {
    // For example, with {5, 2.0} and {3, 0.5}, 2.0 is over the FPR limit of 1.0 and 0.5 is within
    // it, so index 1 wins despite fewer correct alarms.
    const ChoiceCase cases[] = {
        {"one threshold", {{4, 0.5}}, 0},
        {"within the limit beats over it with fewer correct alarms", {{5, 2.0}, {3, 0.5}}, 1},
        {"... in either order", {{3, 0.5}, {5, 2.0}}, 0},
        {"equal correct alarms: the lower value", {{5, 2.0}, {5, 0.5}}, 1},
        {"both over: the lower value", {{5, 2.0}, {4, 1.5}}, 1},
        {"both over, equal values: the later", {{5, 2.0}, {4, 2.0}}, 1},
        {"both over, higher value", {{4, 1.5}, {5, 2.0}}, 0},
        {"full tie within: the first", {{3, 0.5}, {3, 0.5}}, 0},
        {"within, equal correct alarms, lower value", {{3, 0.5}, {3, 0.25}}, 1},
        {"within, more correct alarms", {{3, 0.5}, {4, 0.9}}, 1},
        {"within, fewer correct alarms", {{4, 0.5}, {3, 0.1}}, 0},
        {"the limit itself is within", {{5, 2.0}, {3, 1.0}}, 1},
        {"over, then lower over, then within", {{5, 3.0}, {6, 2.0}, {1, 0.1}}, 2},
        {"within, over with more, within with more", {{2, 0.5}, {5, 2.0}, {4, 0.8}}, 2},
        {"not a number never wins", {{3, 0.5}, {9, NaN}}, 0},
        {"... also over one over the limit", {{5, 2.0}, {9, NaN}}, 0},
        {"... but loses to more correct alarms within", {{3, NaN}, {4, 0.5}}, 1},
        {"TFW within beats over", {{5, 7200}, {3, 3600}}, 1, constrainTFW},
        {"TFW both over, equal: the later", {{5, 7200}, {4, 7200}}, 1, constrainTFW},
        {"TFW full tie within", {{3, 1800}, {3, 1800}}, 0, constrainTFW},
        {"TFW one second lower", {{3, 1800}, {3, 1799}}, 1, constrainTFW},
    };
    for (const ChoiceCase& c : cases) {
        // The fixture restores the constraint type after the test.
        project.constraintType = c.constraint;
        PredictionResults<Parameter> r;
        r.Resize(1, 1, 1, 1, static_cast<int>(c.candidates.size()));
        for (size_t t = 0; t < c.candidates.size(); ++t) SetCandidate(*r.parameterSet[0][0][0][0][t], c.candidates[t], t);
        r.CalcBestThresholds(0);
        EXPECT_EQ(r.bestThresholds[0][0][0][0][0]->threshold, static_cast<double>(c.best)) << c.what;
    }
}

TEST_F(PredictionResultsTest, BestThresholdPerConstraintCarriesItsConstraintValue) {
    // Under limit 1.0 only candidate 1 (0.5) is within, so threshold 1 wins. Under 3.0 both are
    // within and candidate 0 has more correct alarms, so threshold 0 wins.
    project.FPRmaxs = {1.0, 3.0};
    project.constraints = 2;
    PredictionResults<Parameter> r;
    r.Resize(1, 1, 1, 2, 2);
    for (size_t t = 0; t < 2; ++t) {
        Parameter& p = *r.parameterSet[0][0][0][0][t];
        SetCandidate(p, t == 0 ? Candidate{5, 2.0} : Candidate{3, 0.5}, t);
        // The -1 markers show which limit the best copy overwrites and which it leaves as the
        // candidate had it.
        p.SetFPRmax(-1.0);
        p.SetTFWmax(-1.0);
        p.falseAlarmTimes.push_back(TimePeriod(1, 2));
    }
    r.CalcBestThresholds(0);
    const Parameter& tight = *r.bestThresholds[0][0][0][0][0];
    const Parameter& loose = *r.bestThresholds[0][0][0][1][0];
    EXPECT_EQ(tight.threshold, 1.0);
    EXPECT_EQ(tight.FPRmax, 1.0);
    EXPECT_EQ(tight.TFWmax, -1.0);
    EXPECT_EQ(tight.corrects.size(), 3u);
    // The candidate's false-alarm window is not carried into the best copy.
    EXPECT_TRUE(tight.falseAlarmTimes.empty());
    EXPECT_EQ(loose.threshold, 0.0);
    EXPECT_EQ(loose.FPRmax, 3.0);

    project.constraintType = constrainTFW;
    project.TFWmaxs = {7200, 100};
    // The same references are read again, so the best-threshold objects are expected to be
    // rewritten in place, this time with TFWmax set and FPRmax left at -1.
    r.CalcBestThresholds(0);
    EXPECT_EQ(tight.TFWmax, 7200.0);
    EXPECT_EQ(tight.FPRmax, -1.0);
    EXPECT_EQ(loose.TFWmax, 100.0);
}

TEST_F(PredictionResultsTest, BestFeatureKeepsToTheLimitAndStaysWhenAllAreOver) {
    // Unlike the threshold choice, when every feature is over the limit the first one stays. The
    // case {3, 0.5} against {4, 0.9} picks 0.9, so the limit applied is the project's 1.0, not the
    // 0.75 stored on the candidates.
    const ChoiceCase cases[] = {
        {"one feature", {{4, 0.5}}, 0},
        {"within the limit beats over it", {{5, 2.0}, {3, 0.5}}, 1},
        {"... in either order", {{3, 0.5}, {5, 2.0}}, 0},
        {"both over: the first stays", {{5, 2.0}, {4, 1.5}}, 0},
        {"full tie within: the first", {{3, 0.5}, {3, 0.5}}, 0},
        {"within, equal correct alarms, lower value", {{3, 0.5}, {3, 0.25}}, 1},
        {"within, more correct alarms", {{3, 0.5}, {4, 0.9}}, 1},
        {"within, fewer correct alarms", {{4, 0.5}, {3, 0.1}}, 0},
        {"not a number never wins", {{5, 2.0}, {9, NaN}}, 0},
        {"TFW within beats over", {{5, 7200}, {3, 3600}}, 1, constrainTFW},
        {"TFW both over", {{5, 7200}, {4, 3601}}, 0, constrainTFW},
    };
    for (const ChoiceCase& c : cases) {
        project.constraintType = c.constraint;
        const int features = static_cast<int>(c.candidates.size());
        // One feature per candidate in data source 0, which r.source selects.
        project.dataSources[0].featureSet.assign(features, Feature());
        PredictionResults<Parameter> r;
        r.source = 0;
        r.Resize(features, 1, 1, 1, 1);
        for (size_t k = 0; k < c.candidates.size(); ++k) {
            // Each feature's candidate sits in its own best-threshold slot, and its FPRmax 0.75
            // must come through unchanged to the best feature.
            SetCandidate(*r.bestThresholds[k][0][0][0][0], c.candidates[k], k);
            r.bestThresholds[k][0][0][0][0]->SetFPRmax(0.75);
        }
        r.CalcBestFeatures();
        const Parameter& best = *r.bestFeatures[0][0][0][0][0];
        EXPECT_EQ(best.feature, FeatureName(c.best)) << c.what;
        EXPECT_EQ(best.FPRmax, 0.75) << c.what;
    }
}

TEST_F(PredictionResultsTest, LoadFromFilesReadsTheStoredBestThresholds) {
    ScratchDir scratch;
    // One tab-separated record. The test checks only that the feature "ab", threshold 1.25 and
    // FPRmax 0.5 land in the first best-threshold slot.
    ScratchDir::Write(scratch.File("bestThresholdsTimes.txt"),
                      "600 \t1800\t0.5  \t4    \t86400\tab  \t1.25      \t2    \t1    \t0.25  \t0.5   \t1;2\t3\t-1\t-1\n");
    PredictionResults<Parameter> r;
    r.Resize(1, 1, 1, 1, 3);
    const std::string dir = scratch.Path();
    r.LoadFromFiles(dir);
    const Parameter& p = *r.bestThresholds[0][0][0][0][0];
    EXPECT_EQ(p.feature, "ab");
    EXPECT_EQ(p.threshold, 1.25);
    EXPECT_EQ(p.FPRmax, 0.5);

    // Loading from a directory without the file is run in a child process, whose reported error
    // must name the missing file's full path.
    ChildResult missing = RunInChild([&] {
        PredictionResults<Parameter> other;
        other.Resize(1, 1, 1, 1, 1);
        other.LoadFromFiles(dir + "/none");
    });
    ExpectError(missing, "File " + dir + "/none/bestThresholdsTimes.txt could not be opened for read access!",
                Shown::AloneOnBoth);
}

}  // namespace
