// The analyzers book, judge and write one feature at a time, freeing each feature's
// bookings before the next; on random small projects every file and log line must
// be what evaluating all features first and keeping every booking gives.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <stdlib.h>
#include <string>
#include <vector>

#include "analyzers/AlarmPredictionOptimizer.h"
#include "analyzers/AnalyzerFactory.h"
#include "analyzers/CombinedPredictionOptimizer.h"
#include "analyzers/DirectCombinedPredictionOptimizer.h"
#include "analyzers/OfflinePredictionOptimizer.h"
#include "analyzers/OnlinePredictionOptimizer.h"
#include "evaluation/ParameterDovid.h"
#include "evaluation/PredictionSystemDovid.h"
#include "evaluation/PredictionSystemQuandel.h"
#include "evaluation/ResultSpool.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/OfflineProject.h"
#include "support/ScratchDir.h"

namespace {

template <class S, class P>
class OnlineOptimizer : public OnlinePredictionOptimizer<S, P> {
public:
    OnlineOptimizer(const Patient& patient, PredictionResults<P>* results, bool allAtOnce)
        : OnlinePredictionOptimizer<S, P>(patient, results) {
        this->m_allFeaturesAtOnce = allAtOnce;
    }
};

class AlarmTester : public AlarmPredictionOptimizer<PredictionSystem, Parameter> {
public:
    AlarmTester(const Patient& patient, PredictionResults<Parameter>* results, const std::string& alarms, bool allAtOnce)
        : AlarmPredictionOptimizer(patient, results, alarms) {
        m_allFeaturesAtOnce = allAtOnce;
    }
};

// The combined step that keeps every booking to the end.
template <class Base>
class KeepingCombiner : public Base {
public:
    KeepingCombiner(Patient& patient, PredictionResults<Parameter>& results0, PredictionResults<Parameter>& results1,
                    PredictionResults<Parameter>& combined, JoinRule rule)
        : Base(patient, &results0, &results1, &combined, rule) {
        this->m_allFeaturesAtOnce = true;
    }
};

class OfflineOptimizer : public OfflinePredictionOptimizer {
public:
    OfflineOptimizer(Patient& patient, PredictionResults<Parameter>* results, bool allAtOnce)
        : OfflinePredictionOptimizer(patient, results) {
        m_allFeaturesAtOnce = allAtOnce;
    }
};

// A project of one to four features and thresholds, one to three SPHs and SOPs,
// one or two constraint values, and blocks of random values 10 s apart, some
// following each other, some after a gap, with seizures between and inside them.
struct RandomProject {
    std::vector<DataBlock> blocks;
    Patient patient;
    vec<TimePeriod> completePeriods;

    // An alarms file of the project's features and thresholds: rising times in
    // and around the blocks, now and then one out of order, which the replay
    // passes over with a warning.
    std::string alarms;

    RandomProject(unsigned seed, bool offline) {
        std::mt19937 rng(seed);
        auto pick = [&](int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(rng); };
        vec<std::string> names;
        for (int f = pick(1, 4); f > 0; --f) names.push_back("g" + std::to_string(names.size()));
        vec<double> thresholds;
        for (int t = pick(1, 4), level = pick(1, 4); t > 0; --t, level += pick(1, 3)) thresholds.push_back(level);
        SetOfflineProject(names, thresholds);
        const long sph[] = {10, 30, 60}, sop[] = {20, 40, 120};
        project.SPHs.assign(sph, sph + pick(1, 3));
        project.SOPs.assign(sop, sop + pick(1, 3));
        project.timeAfterSeizure = 30 * pick(0, 2);
        project.saveExhaustiveResults = pick(0, 1) == 1;
        project.saveBreakthroughs = pick(0, 1) == 1;
        const bool byTFW = !offline && pick(0, 2) == 0;
        vec<double>& limits = byTFW ? project.TFWmaxs : project.FPRmaxs;
        project.constraintType = byTFW ? constrainTFW : constrainFPR;
        limits = {byTFW ? 400.0 : 20.0};
        if (pick(0, 1) == 1) limits.push_back(byTFW ? 4000.0 : 200.0);
        project.constraints = static_cast<int>(limits.size());

        time_t start = 1000;
        for (int b = pick(1, 4); b > 0; --b) {
            DataBlock block;
            block.startTime = start;
            block.sampleDistance = 10;
            const int samples = pick(20, 120);
            block.endTime = start + 10 * (samples - 1);
            block.data.assign(names.size(), vec<double>(static_cast<std::size_t>(samples)));
            for (auto& values : block.data)
                for (double& v : values) v = pick(0, 12);
            completePeriods.push_back(TimePeriod(block.startTime, block.endTime));
            blocks.push_back(block);
            start = block.endTime + (pick(0, 1) == 1 ? 10 : 10 * pick(5, 50));
        }
        // Seizures apart from each other by more than the time after a seizure.
        for (time_t s = 1000 + 10 * pick(5, 40); s < start; s += 10 * pick(20, 80)) {
            const TimePeriod seizure(s, s + 10 * pick(1, 5));
            patient.realSeizures.push_back(seizure);
            s = seizure.endTime + project.timeAfterSeizure;
        }
        for (const std::string& name : names)
            for (double threshold : thresholds) {
                alarms += name + "\t" + std::to_string(threshold) + "\t";
                for (time_t a = 900 + 10 * pick(0, 30); a < start + 200; a += 10 * pick(1, 30)) {
                    alarms += std::to_string(a) + "\t";
                    if (pick(0, 5) == 0) alarms += std::to_string(a - 10 * pick(1, 20)) + "\t";
                }
                alarms += "\n";
            }
        patient.includePeriods = {TimePeriod(1000, start)};
        patient.sampleDistance = 10;
    }
};

struct Outcome {
    ChildResult run;
    std::map<std::string, std::string> files;
};

// Where the lines of the result files wait: TMPDIR as it is, no temporary folder,
// or one with no more room than this many bytes.
struct TemporaryFolder {
    const char* tmpdir = nullptr;
    std::uint64_t room = std::numeric_limits<std::uint64_t>::max();
};

// One run of the analyzer that make() creates on the project, in a child.
template <class Make>
Outcome RunOnce(const RandomProject& p, Make make, TemporaryFolder temporary = {}) {
    ScratchDir dir;
    Outcome outcome;
    outcome.run = RunInChild([&] {
        if (temporary.tmpdir != nullptr) setenv("TMPDIR", temporary.tmpdir, 1);
        ResultSpool::LimitTemporaryRoom(temporary.room);
        Patient patient = p.patient;
        auto results = make(patient, dir.Dir());
        results.first->StartAnalysis();
        DataBlock last;
        for (DataBlock block : p.blocks) {
            results.first->AnalyzeNewBlock(block, last);
            last = block;
        }
        results.second->completePeriods = p.completePeriods;
        results.first->FinishAnalysis();
    });
    // The two runs of a comparison write to folders of their own.
    for (std::string* text : {&outcome.run.out, &outcome.run.err})
        for (std::size_t at; (at = text->find(dir.Path())) != std::string::npos;)
            text->replace(at, dir.Path().size(), "<results>");
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file())
            outcome.files[entry.path().lexically_relative(dir.Path()).string()] = ScratchDir::Read(entry.path());
    return outcome;
}

template <class S, class P>
auto Online(bool allAtOnce) {
    return [allAtOnce](Patient& patient, const std::string& dir) {
        // Both live until the child ends.
        auto* results = new PredictionResults<P>();
        results->source = 0;
        results->dir = dir;
        auto* analyzer = new OnlineOptimizer<S, P>(patient, results, allAtOnce);
        return std::make_pair(static_cast<PredictionAnalyzer*>(analyzer), static_cast<BasePredictionResults*>(results));
    };
}

auto Offline(bool allAtOnce) {
    return [allAtOnce](Patient& patient, const std::string& dir) {
        auto* results = new PredictionResults<Parameter>();
        results->source = 0;
        results->dir = dir;
        auto* analyzer = new OfflineOptimizer(patient, results, allAtOnce);
        return std::make_pair(static_cast<PredictionAnalyzer*>(analyzer), static_cast<BasePredictionResults*>(results));
    };
}

auto Alarm(bool allAtOnce, const std::string& alarms) {
    return [allAtOnce, alarms](Patient& patient, const std::string& dir) {
        ScratchDir::Write(dir + "alarms/pat1.alarms", alarms);
        auto* results = new PredictionResults<Parameter>();
        results->source = 0;
        results->dir = dir;
        auto* analyzer = new AlarmTester(patient, results, dir + "alarms/pat1.alarms", allAtOnce);
        return std::make_pair(static_cast<PredictionAnalyzer*>(analyzer), static_cast<BasePredictionResults*>(results));
    };
}

void ExpectSame(const Outcome& byFeature, const Outcome& allAtOnce, const std::string& what) {
    EXPECT_EQ(byFeature.run.status, allAtOnce.run.status) << what;
    EXPECT_EQ(LogMessages(byFeature.run.out), LogMessages(allAtOnce.run.out)) << what;
    EXPECT_EQ(LogMessages(byFeature.run.err), LogMessages(allAtOnce.run.err)) << what;
    EXPECT_EQ(byFeature.files, allAtOnce.files) << what;
}

class FeatureByFeature : public ::testing::Test {
protected:
    void TearDown() override { ResetProject(); }
};

TEST_F(FeatureByFeature, OnlineOptimizersWriteAndLogWhatEvaluatingAllFeaturesAtOnceDoes) {
    int completed = 0, exhaustive = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const RandomProject p(seed, false);
        const std::string what = "seed " + std::to_string(seed);
        const Outcome plain = RunOnce(p, Online<PredictionSystem, Parameter>(false));
        ExpectSame(plain, RunOnce(p, Online<PredictionSystem, Parameter>(true)), what + ", plain");
        ExpectSame(RunOnce(p, Online<PredictionSystemQuandel, Parameter>(false)),
                   RunOnce(p, Online<PredictionSystemQuandel, Parameter>(true)), what + ", queued");
        // The chaining system's pruning ends the run: the log must end alike.
        ExpectSame(RunOnce(p, Online<PredictionSystemDovid, ParameterDovid>(false)),
                   RunOnce(p, Online<PredictionSystemDovid, ParameterDovid>(true)), what + ", chaining");
        completed += plain.run.status == 0;
        exhaustive += plain.files.count("parametersTimes.txt") == 1;
    }
    // The comparison is worth something only if most runs get to their files.
    EXPECT_GE(completed, 30);
    EXPECT_GE(exhaustive, 10);
}

// The number of warnings about an alarm out of order in a line of the alarms file
// after the first feature's.
int PastAlarmsOfLaterFeatures(const std::string& log) {
    const std::size_t firstFeatureLines = project.dataSources[0].thresholds.size();
    int count = 0;
    for (const std::string& message : LogMessages(log)) {
        const std::string::size_type at = message.rfind(", line ");
        if (message.find(" lies in the past! (alarms file ") != std::string::npos && at != std::string::npos &&
            std::stoul(message.substr(at + 7)) > firstFeatureLines)
            ++count;
    }
    return count;
}

TEST_F(FeatureByFeature, AlarmTestingWritesAndLogsWhatReplayingAllFeaturesAtOnceDoes) {
    int completed = 0, laterFeatureWarned = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const RandomProject p(seed, true);
        const Outcome byFeature = RunOnce(p, Alarm(false, p.alarms));
        ExpectSame(byFeature, RunOnce(p, Alarm(true, p.alarms)), "seed " + std::to_string(seed));
        completed += byFeature.run.status == 0;
        laterFeatureWarned += PastAlarmsOfLaterFeatures(byFeature.run.out) > 0;
    }
    EXPECT_GE(completed, 30);
    // The order of the log is worth comparing only if later features warn.
    EXPECT_GE(laterFeatureWarned, 10);
}

// Two data sources analysed as a combined type analyses them, one after the
// other into kept results, and then the combined step on both. One feature at a
// time, the kept results are cut down to what the combined step reads, and the
// step judges each SPH and SOP as soon as it is booked; all at once, every
// crossing block and every booking stays.
Outcome RunCombined(unsigned seed, ProjectType type, bool allAtOnce) {
    const RandomProject second(seed + 1000, false);
    const DataSource source1 = project.dataSources[0];
    const RandomProject first(seed, false);
    project.dataSources[0].type = "SIM";
    project.dataSources.push_back(source1);
    project.dataSources[1].type = "PSI";
    project.projectType = type;
    project.constraintType = constrainFPR;
    project.FPRmaxs = {20.0};
    project.TFWmaxs.clear();
    project.constraints = 1;
    ScratchDir dir;
    Outcome outcome;
    outcome.run = RunInChild([&] {
        Patient patient = first.patient;
        PredictionResults<Parameter> kept[2];
        for (int s = 0; s < 2; ++s) {
            kept[s].source = s;
            kept[s].dir = dir.Dir() + project.dataSources[s].type + "/";
            std::filesystem::create_directories(kept[s].dir);
            OnlineOptimizer<PredictionSystem, Parameter> analyzer(patient, &kept[s], allAtOnce);
            analyzer.StartAnalysis();
            DataBlock last;
            for (DataBlock block : (s == 0 ? first : second).blocks) {
                analyzer.AnalyzeNewBlock(block, last);
                last = block;
            }
            kept[s].completePeriods = (s == 0 ? first : second).completePeriods;
            analyzer.FinishAnalysis();
            if (!allAtOnce) KeepOnlyWhatCombiningReads(type, kept[s]);
        }
        const bool direct = ProjectTypeRowOf(type).direct;
        DataSource comb;
        comb.type = "comb";
        comb.featureSet.push_back(Feature());
        const std::size_t pairs = direct ? 1 : project.dataSources[0].thresholds.size() * source1.thresholds.size();
        for (std::size_t k = 0; k < pairs; ++k) comb.thresholds.push_back(static_cast<double>(k));
        project.dataSources.push_back(comb);
        PredictionResults<Parameter> combined;
        combined.source = 2;
        combined.dir = dir.Dir() + "comb/";
        std::filesystem::create_directories(combined.dir);
        std::unique_ptr<PredictionAnalyzer> analyzer;
        const JoinRule rule = type == CombinedOptimizingOr || type == DirectCombinedOptimizingOr ? JoinRule::Or
                                                                                                : JoinRule::And;
        using Combined = CombinedPredictionOptimizer<PredictionSystem, Parameter>;
        using Direct = DirectCombinedPredictionOptimizer<PredictionSystem, Parameter>;
        if (!allAtOnce)
            analyzer = CreateCombiningAnalyzer(type, patient, kept[0], kept[1], combined);
        else if (direct)
            analyzer = std::make_unique<KeepingCombiner<Direct> >(patient, kept[0], kept[1], combined, rule);
        else
            analyzer = std::make_unique<KeepingCombiner<Combined> >(patient, kept[0], kept[1], combined, rule);
        analyzer->StartAnalysis();
        analyzer->FinishAnalysis();
    });
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir.Path()))
        if (entry.is_regular_file())
            outcome.files[entry.path().lexically_relative(dir.Path()).string()] = ScratchDir::Read(entry.path());
    return outcome;
}

TEST_F(FeatureByFeature, TheCombinedStepOnKeptResultsIsWhatItIsWithAllFeaturesEvaluatedAtOnce) {
    int combinedFiles = 0;
    for (unsigned seed = 1; seed <= 12; ++seed)
        for (ProjectType type :
             {CombinedOptimizingOr, CombinedOptimizingAnd, DirectCombinedOptimizingOr, DirectCombinedOptimizingAnd}) {
            const Outcome byFeature = RunCombined(seed, type, false);
            ExpectSame(byFeature, RunCombined(seed, type, true),
                       "seed " + std::to_string(seed) + ", " + ProjectTypeText(type));
            combinedFiles += byFeature.files.count("comb/combinedTimes.txt");
        }
    EXPECT_GE(combinedFiles, 30);
}

// Without a temporary folder, or with one that is full from the start or fills up
// on the way, the lines of the result files wait in memory: the files are those of
// a run with room.
TEST_F(FeatureByFeature, ATemporaryFolderThatIsMissingOrFillsUpLosesNoLine) {
    int spilled = 0;
    for (unsigned seed = 1; seed <= 8; ++seed) {
        const RandomProject p(seed, false);
        project.saveExhaustiveResults = true;
        const std::string what = "seed " + std::to_string(seed);
        const Outcome online = RunOnce(p, Online<PredictionSystem, Parameter>(false));
        const Outcome alarm = RunOnce(p, Alarm(false, p.alarms));
        ASSERT_EQ(online.run.status, 0) << what << online.run.err;
        ASSERT_EQ(online.files.count("parametersTimes.txt"), 1u) << what;
        // Room for none, for about half the lines and for all but the last few.
        const std::uint64_t lines = online.files.at("parameters.txt").size() +
                                    online.files.at("parametersTimes.txt").size();
        for (const TemporaryFolder temporary : {TemporaryFolder{"/nonexistent-calvorin-folder"}, TemporaryFolder{nullptr, 0},
                                                TemporaryFolder{nullptr, lines / 2}, TemporaryFolder{nullptr, lines - 40}}) {
            const std::string where = what + ", room " + std::to_string(temporary.room);
            ExpectSame(RunOnce(p, Online<PredictionSystem, Parameter>(false), temporary), online, where + ", online");
            ExpectSame(RunOnce(p, Alarm(false, p.alarms), temporary), alarm, where + ", alarm testing");
        }
        spilled += lines > 80;
    }
    EXPECT_GE(spilled, 4);
}

TEST_F(FeatureByFeature, OfflineOptimizerWritesAndLogsWhatCategorizingAllFeaturesAtOnceDoes) {
    int completed = 0;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        const RandomProject p(seed, true);
        const Outcome byFeature = RunOnce(p, Offline(false));
        ExpectSame(byFeature, RunOnce(p, Offline(true)), "seed " + std::to_string(seed));
        completed += byFeature.run.status == 0;
    }
    EXPECT_GE(completed, 30);
}

}  // namespace
