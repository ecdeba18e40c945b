// Whole runs of calvorin on small project folders; every expected file is worked
// out by hand from the rules in the comments.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ConfigFiles.h"
#include "support/LogMessages.h"
#include "support/ScratchDir.h"

namespace {

// Feature file lines "time value", one sample every sd seconds.
std::string Recording(long start, long sd, int samples, const std::function<double(int)>& value) {
    std::ostringstream out;
    for (int i = 0; i < samples; ++i) out << start + i * sd << " " << value(i) << "\n";
    return out.str();
}

struct Seizure {
    long start, end;
};

struct ProjectSetup {
    std::string type = "OnlineOptimizing";
    std::string durations;   // root attributes
    std::string lists;       // FPRmaxs, SOPs, SPHs
    std::string thresholds;  // Thresholds text
    bool smoother = true;
    bool twoSources = false;
    std::vector<Seizure> seizures;
    long includeStart = 0, includeEnd = 0;
};

class Project {
public:
    explicit Project(const ProjectSetup& s) : m_setup(s) {
        std::string sources = Source("SIM", "Simulated");
        if (s.twoSources) sources += Source("PSI", "Second");
        const std::string processors =
            s.smoother ? "  <DataProcessors>\n"
                         "    <DataProcessor name=\"MedianSmoother\">\n"
                         "      <Parameter name=\"windowLength\">3m</Parameter>\n"
                         "      <Parameter name=\"writeToFile\">false</Parameter>\n"
                         "    </DataProcessor>\n"
                         "  </DataProcessors>\n"
                       : "";
        ScratchDir::Write(m_dir.File("project.xml"),
                          "<?xml version=\"1.0\"?>\n<Project type=\"" + s.type + "\" " + s.durations +
                              " saveExhaustiveResults=\"0\" saveBreakthroughs=\"0\">\n"
                              "  <ResultsPath>" + m_dir.File("results") + "</ResultsPath>\n" + s.lists +
                              "  <DataSources>\n" + sources + "  </DataSources>\n" + processors + "</Project>\n");
        std::string feature = "    <Feature columnsBefore=\"0\">\n"
                              "      <Abbreviation>a</Abbreviation>\n"
                              "      <FileExtension>.fa</FileExtension>\n"
                              "    </Feature>\n";
        ScratchDir::Write(m_dir.File("features.xml"),
                          "<?xml version=\"1.0\"?>\n<DataSources>\n"
                          "  <DataSource type=\"SIM\" minValue=\"0\" maxValue=\"100\">\n" + feature +
                              "  </DataSource>\n"
                              "  <DataSource type=\"PSI\" minValue=\"0\" maxValue=\"100\">\n" + feature +
                              "  </DataSource>\n</DataSources>\n");
        std::string seizures;
        for (const Seizure& z : s.seizures) seizures += Period(z.start, z.end);
        ScratchDir::Write(m_dir.File("patients.xml"),
                          "<?xml version=\"1.0\"?>\n<Patients>\n  <Patient number=\"1\">\n"
                          "    <Subfolder>pat%PatNr%</Subfolder>\n"
                          "    <ResultsSubfolder>pat%PatNr%</ResultsSubfolder>\n"
                          "    <FeatureFiles type=\"wildcard\">rec*%FeatureFileExtension%</FeatureFiles>\n"
                          "    <RealSeizurePeriods>\n      <Periods format=\"timeStamps\">\n" + seizures +
                              "      </Periods>\n    </RealSeizurePeriods>\n"
                              "    <IncludePeriods>\n      <Periods format=\"timeStamps\">\n" +
                              Period(s.includeStart, s.includeEnd) +
                              "      </Periods>\n    </IncludePeriods>\n  </Patient>\n</Patients>\n");
        std::filesystem::create_directories(m_dir.File("data/pat1"));
    }

    void AddRecording(const std::string& name, const std::string& lines) {
        ScratchDir::Write(m_dir.File("data/pat1/" + name + ".fa"), lines);
    }
    ChildResult Run() const { return RunProgram({CALVORIN_EXE, m_dir.Dir()}); }
    std::string Result(const std::string& source, const std::string& name) const {
        return ScratchDir::Read(ResultPath(source, name));
    }
    std::string ResultPath(const std::string& source, const std::string& name) const {
        return m_dir.File("results/pat1/" + source + "/" + name);
    }

private:
    std::string Source(const std::string& type, const std::string& name) const {
        return "    <DataSource type=\"" + type + "\" name=\"" + name + "\">\n"
               "      <FilesPath>" + m_dir.File("data") + "</FilesPath>\n"
               "      <Thresholds direction=\"up\" stayAboveBelowTime=\"0\">" + m_setup.thresholds +
               "</Thresholds>\n    </DataSource>\n";
    }
    static std::string Period(long start, long end) {
        return "        <Period>\n          <Start>" + std::to_string(start) + "</Start>\n          <End>" +
               std::to_string(end) + "</End>\n        </Period>\n";
    }

    ProjectSetup m_setup;
    ScratchDir m_dir;
};

// The messages of the log lines from the first "Now analyzing" on.
std::vector<std::string> AnalysisMessages(const std::string& out) {
    std::vector<std::string> messages = LogMessages(out);
    const auto first = std::find_if(messages.begin(), messages.end(),
                                    [](const std::string& m) { return m.rfind("Now analyzing", 0) == 0; });
    return std::vector<std::string>(first, messages.end());
}

// Two recordings of one feature, 60 s apart samples, smoothed over 3 samples (the
// median of a sample and the two before it), blocks of at most 1 h:
//   rec1 600000..607200 (121 samples): blocks 600000..603600 and 603660..607200
//   rec2 609000..616200 (121 samples): blocks 609000..612600 and 612660..616200
// The first smoothed block of a recording starts two samples in, the next one
// continues the window. Complete data: [600120, 607200] and [609120, 616200].
// Values are 20 with two-sample plateaus; a rise at sample k shows in the smoothed
// series one sample later, so its crossing gets the time of raw sample k.
// SPH 5 min, SOP 10 min, 5 min after a seizure; thresholds 50 and 80; seizures
// [607440, 607500] in the gap and [612000, 612060].
ProjectSetup TwoRecordings() {
    ProjectSetup s;
    s.durations = "timeBeforeSeizure=\"-1\" timeAfterSeizure=\"5m\" maximumGap=\"0\" maximumBlockLength=\"1h\"";
    s.lists = "  <FPRmaxs>0.5 1</FPRmaxs>\n  <SOPs>10m</SOPs>\n  <SPHs>5m</SPHs>\n";
    s.thresholds = "50 80";
    s.seizures = {{607440, 607500}, {612000, 612060}};
    s.includeStart = 599000;
    s.includeEnd = 620000;
    return s;
}

void AddTwoRecordings(Project& p) {
    auto plateaus = [](std::vector<std::pair<int, double> > highs) {
        return [highs](int i) {
            for (const auto& [k, v] : highs)
                if (i == k || i == k + 1) return v;
            return 20.0;
        };
    };
    // 601200 (90: crosses 50 and 80), 606540 (60)
    p.AddRecording("rec1", Recording(600000, 60, 121, plateaus({{20, 90}, {109, 60}})));
    // 611760 (60), 615720 (60)
    p.AddRecording("rec2", Recording(609000, 60, 121, plateaus({{46, 60}, {112, 60}})));
}

TEST(OnlineOptimizingRun, GapSeizureInTheGapAlarmAtTheEdgeOfTheWindowAndAnOpenWarning) {
    Project p(TwoRecordings());
    AddTwoRecordings(p);
    const ChildResult r = p.Run();
    ASSERT_EQ(r.status, 0) << r.out << r.err;
    EXPECT_EQ(r.err, "");

    EXPECT_EQ(AnalysisMessages(r.out),
              (std::vector<std::string>{
                  "Now analyzing Simulated", "Constructor!", "Start!", "Resized!", "Finished Start!",
                  "Did read file 1 of 2, start: 600000, length: 3660", "Start of smoothed block: 600120, length: 3540",
                  "AnalyzeNewBlock!", "Processing signals", "Processed signals",
                  "Did read file 1 of 2, start: 603660, length: 3600", "Start of smoothed block: 603660, length: 3600",
                  "AnalyzeNewBlock!", "Processing signals", "Processed signals",
                  "Did read file 2 of 2, start: 609000, length: 3660", "Start of smoothed block: 609120, length: 3540",
                  "AnalyzeNewBlock!", "Processing signals", "Processed signals",
                  "Did read file 2 of 2, start: 612660, length: 3600", "Start of smoothed block: 612660, length: 3600",
                  "AnalyzeNewBlock!", "Processing signals", "Processed signals", "Starting to finish!",
                  "Optimizing feature a", "Calculating best features!", "Writing results.",
                  "Finished to finish!, enough for this patient."}));

    EXPECT_EQ(p.Result("SIM", "periodsToUse.txt"), "599000\t620000\n");
    // Opened at the smoothed block's start, closed at the end of the block as read.
    EXPECT_EQ(p.Result("SIM", "completePeriods.txt"), "600120\t607200\n609120\t616200\n");
    EXPECT_TRUE(std::filesystem::is_directory(p.ResultPath("SIM", "median")));

    // Inter-ictal: [600120, 606300] and [609120, 615300] (the last SPH + SOP of each
    // stretch cut). The seizure in the gap is used: its window [606540, 607140]
    // lies in the first stretch; its cuts miss the inter-ictal periods. The second
    // seizure (after 607500 + 300 + 900) cuts [611100, 611700] and [612000, 612360].
    EXPECT_EQ(p.Result("SIM", "interIctalPeriods.txt"),
              "300\t600\t600120-606300;609120-611099;611701-611999;612361-615300;\n");
    EXPECT_EQ(p.Result("SIM", "usedSeizures.txt"), "300\t600\t607440-607500;612000-612060;\n");
    EXPECT_EQ(p.Result("SIM", "realSeizures.txt"), "607440\t607500\n612000\t612060\n");
    EXPECT_EQ(p.Result("SIM", "includePeriods.txt"), "599000\t620000\n");
    EXPECT_EQ(p.Result("SIM", "excludePeriods.txt"), "");

    // Inter-ictal time 6180 + 1979 + 298 + 2939 = 11396 s.
    // Threshold 50: 601200 false (runs out at the block end 603600); 606540 correct:
    // the seizure in the gap, signalled at the next block's start, starts exactly
    // SPH + SOP later; 611760 false: the seizure starts within its SPH, and it stays,
    // lying in the inter-ictal [611701, 611999]; 615720 still running when the data
    // end, never booked. Free time: 11396 less the windows [601200, 602100] (902 s)
    // and [611760, 612660] (58 + 482 s) = 9954 s; FPR 7200 / 9954.
    // Threshold 80: 601200 false; free time 10494 s, FPR 3600 / 10494.
    // FPRmax 0.5: threshold 80 keeps to the limit, 50 does not; FPRmax 1: both keep
    // to it and 50 has more correct alarms.
    const std::string under05 =
        "300 \t600 \t0.5  \t2    \t11396\ta   \t80        \t0    \t1    \t0.343053173242\t0     ";
    const std::string under1 =
        "300 \t600 \t1    \t2    \t11396\ta   \t50        \t1    \t2    \t0.723327305606\t0.5   ";
    const std::string best = under05 + "\n" + under1 + "\n";
    const std::string bestTimes =
        under05 + "\t-1\t601200\t-1\t-1\n" + under1 + "\t606540\t601200;611760\t-1\t-1\n";
    EXPECT_EQ(p.Result("SIM", "bestThresholds.txt"), best);
    EXPECT_EQ(p.Result("SIM", "bestThresholdsTimes.txt"), bestTimes);
    EXPECT_EQ(p.Result("SIM", "bestFeatures.txt"), best);
    EXPECT_EQ(p.Result("SIM", "bestFeaturesTimes.txt"), bestTimes);
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "parameters.txt")));
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "breakThroughs.txt")));
}

// One recording 700000..703540 (60 samples, 60 s apart) read as one block, no data
// processor: the block goes to the analyzer as read. Single-sample rises at 700660
// and 701260 cross 50 at 700600 and 701200. SPH 5 min, SOP 10 min, 5 min after a
// seizure; seizure [701740, 701800], used (window [700840, 701440]).
// Inter-ictal [700000, 702640] less [700840, 701440] and [701740, 702100]:
// 839 + 298 + 539 = 1676 s. The false alarm 700600 leaves free 599 + 238 + 539 =
// 1376 s: FPR 3600 / 1376.
ProjectSetup OneRecording(const std::string& type) {
    ProjectSetup s;
    s.type = type;
    s.durations = "timeBeforeSeizure=\"-1\" timeAfterSeizure=\"5m\" maximumGap=\"0\" maximumBlockLength=\"1h\"";
    s.lists = "  <FPRmaxs>3</FPRmaxs>\n  <SOPs>10m</SOPs>\n  <SPHs>5m</SPHs>\n";
    s.thresholds = "50";
    s.smoother = false;
    s.seizures = {{701740, 701800}};
    s.includeStart = 700000;
    s.includeEnd = 710000;
    return s;
}

void AddOneRecording(Project& p) {
    p.AddRecording("rec1", Recording(700000, 60, 60, [](int i) { return i == 11 || i == 21 ? 60.0 : 20.0; }));
}

TEST(OnlineOptimizingRun, QueuedWarningsCountAnAlarmDuringTheSOPThatTheSingleWarningIgnores) {
    struct Case {
        const char* type;
        std::string line;
    };
    // Single warning: 700600 runs out at 701500 and is false; 701200, raised during
    // its SOP, is ignored. Queued warnings: 701200 queues its own warning (until
    // 701800); at the seizure 700600 has run out (false) and 701200 is correct.
    const Case cases[] = {
        {"OnlineOptimizing", "300 \t600 \t3    \t1    \t1676 \ta   \t50        \t0    \t1    \t2.61627906977\t0     "},
        {"OnlineOptimizingQuandel",
         "300 \t600 \t3    \t1    \t1676 \ta   \t50        \t1    \t1    \t2.61627906977\t1     "},
    };
    for (const Case& c : cases) {
        Project p(OneRecording(c.type));
        AddOneRecording(p);
        const ChildResult r = p.Run();
        ASSERT_EQ(r.status, 0) << c.type << r.out << r.err;
        EXPECT_EQ(p.Result("SIM", "completePeriods.txt"), "700000\t703540\n") << c.type;
        EXPECT_EQ(p.Result("SIM", "bestThresholds.txt"), c.line + "\n") << c.type;
        EXPECT_EQ(p.Result("SIM", "bestFeatures.txt"), c.line + "\n") << c.type;
    }
}

TEST(OnlineOptimizingRun, ChainedWarningsReadAllDataAndThenEndWithoutResults) {
    Project p(OneRecording("OnlineOptimizingDovid"));
    AddOneRecording(p);
    const ChildResult r = p.Run();
    ExpectError(r, "Remove falseFalsealarms not implemented!");
    const std::vector<std::string> messages = AnalysisMessages(r.out);
    ASSERT_GE(messages.size(), 3u);
    EXPECT_EQ(messages[messages.size() - 3], "Processed signals");
    EXPECT_EQ(messages[messages.size() - 2], "Starting to finish!");
    EXPECT_TRUE(std::filesystem::exists(p.ResultPath("SIM", "periodsToUse.txt")));
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "bestThresholds.txt")));
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "completePeriods.txt")));
}

TEST(OnlineOptimizingRun, TypesWithoutAnAnalyzerYetEndTheRunNamingTheType) {
    for (const char* type : {"OfflineTesting", "OnlineTesting", "DiffOptimizing", "AlarmTesting",
                             "CircadianPredictionOptimizing", "VigilancePredictionOptimizing"}) {
        Project p(OneRecording(type));
        AddOneRecording(p);
        const ChildResult r = p.Run();
        ExpectError(r, std::string("The analysis of the project type ") + type +
                               " is not available in this build yet!");
        EXPECT_EQ(p.Result("SIM", "periodsToUse.txt"), "700000\t710000\n") << type;
        // Alarm testing reads no data: its complete periods are the periods to use.
        EXPECT_EQ(std::filesystem::exists(p.ResultPath("SIM", "completePeriods.txt")),
                  std::string(type) == "AlarmTesting")
            << type;
    }
}

TEST(OnlineOptimizingRun, CombinedTypesAnalyseEverySourceAndEndAtTheCombinedStep) {
    for (const char* type : {"CombinedOptimizingOr", "DirectCombinedOptimizingAnd"}) {
        ProjectSetup s = OneRecording(type);
        s.twoSources = true;
        Project p(s);
        AddOneRecording(p);
        const ChildResult r = p.Run();
        ExpectError(r, std::string("The analysis of the project type ") + type +
                               " is not available in this build yet!");
        for (const char* source : {"SIM", "PSI"}) {
            EXPECT_EQ(p.Result(source, "bestThresholds.txt"),
                      "300 \t600 \t3    \t1    \t1676 \ta   \t50        \t0    \t1    \t2.61627906977\t0     \n")
                << type << " " << source;
            EXPECT_EQ(p.Result(source, "completePeriods.txt"), "700000\t703540\n") << type << " " << source;
        }
        EXPECT_TRUE(std::filesystem::is_directory(p.ResultPath("comb", ""))) << type;
    }

    // With a single data source there is no combined step.
    Project p(OneRecording("CombinedOptimizingAnd"));
    AddOneRecording(p);
    const ChildResult r = p.Run();
    EXPECT_EQ(r.status, 0) << r.err;
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("comb", "")));
}

TEST(OnlineOptimizingRun, NoDataInThePeriodsToUseEndsTheRun) {
    ProjectSetup s = OneRecording("OnlineOptimizing");
    s.includeStart = 800000;
    s.includeEnd = 810000;
    Project p(s);
    AddOneRecording(p);
    const ChildResult r = p.Run();
    ExpectError(r, "No data was found for the specified periods!");
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "bestThresholds.txt")));
    EXPECT_FALSE(std::filesystem::exists(p.ResultPath("SIM", "completePeriods.txt")));
}

}  // namespace
