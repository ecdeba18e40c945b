/*
 * Tests how the analysis framework reads project.xml, features.xml and patients.xml. Direct reads
 * go through the shared af and project state, which is reset before and after each use. Errors
 * that end the run are read in a child process or by running the whole program, and the message is
 * checked in its output. Several tests compare a one-line-per-item description of the parsed
 * state, and expect the same description from every layout that OtherLayouts produces. The last
 * tests run the whole program on scratch folders, which shows the order in which project, data
 * sources and patients are read and checked.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <sstream>
#include <vector>

#include "run/AnalysisFramework.h"
#include "config/AnalysisProject.h"
#include "input/MedianSmoother.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"
#include "support/ConfigFiles.h"
#include "support/ScratchDir.h"

namespace {

// A root with the attributes every project needs, around the given children.
std::string ProjectXml(const std::string& children, const std::string& attributes = "") {
    // Every project gets OnlineOptimizing and a one-hour block length. A test's own attributes
    // follow these, so only what it adds changes.
    return "<?xml version=\"1.0\"?>\n<Project type=\"OnlineOptimizing\" maximumBlockLength=\"1h\" " + attributes +
           ">\n" + children + "</Project>\n";
}

// Clears earlier results first, because parsed lists are added to the shared project. "proj" is
// what error messages show as proj/project.xml.
void ReadProject(const std::string& xml) {
    ResetProject();
    af.m_sProjectPath = "proj";
    XmlText x(xml);
    af.ReadProjectConfig(x.reader);
}

ChildResult ReadProjectInChild(const std::string& xml) {
    // A run-ending error then ends only the child, and its status and error text come back in the
    // result.
    return RunInChild([&] { ReadProject(xml); });
}

// Written with leading and trailing blanks in values, a comment before the root, an unknown
// element, a processor that is not known, and a second DataSources element that adds to the first.
const char* const kFullProject = R"(<?xml version="1.0" encoding="UTF-8"?>
<!-- a comment before the root -->
<Project type="
   OnlineOptimizing  " timeBeforeSeizure=" 2h " timeAfterSeizure="10m" maximumGap="90" maximumBlockLength="1d" saveExhaustiveResults=" 1 " saveBreakthroughs="true" maximumBlockDistance="5">
  <DataProcessors>
    <DataProcessor name="Other">
      <Parameter name="windowLength">9</Parameter>
    </DataProcessor>
    <DataProcessor name="MedianSmoother">
      <Parameter name="windowLength"> 5m </Parameter>
      <Parameter name="writeToFile"> true</Parameter>
    </DataProcessor>
  </DataProcessors>
  <InfoPath>
     info dir	
  </InfoPath>
  <DataSources>
    <DataSource type=" EEG " name="Scalp">
      <FilesPath> data/eeg </FilesPath>
      <Thresholds direction="up" stayAboveBelowTime="2m">1:0.5:2</Thresholds>
    </DataSource>
    <DataSource type="ECG" name="Heart">
      <Thresholds stayAboveBelowTime="3">80</Thresholds>
      <FilesPath>data/ecg</FilesPath>
    </DataSource>
  </DataSources>
  <!-- comments and unknown elements between the root's children do not matter -->
  <Unknown>whatever</Unknown>
  <TFWmaxs>0.1 0.2 0.3</TFWmaxs>
  <FPRmaxs>0.5 1</FPRmaxs>
  <SOPs>10m:10m:30m</SOPs>
  <SPHs>0 1m</SPHs>
  <PredictionParameters>
    <Parameter name="combinationWindowLength"> 60 </Parameter>
    <Parameter name="minCombinationDistance">5</Parameter>
  </PredictionParameters>
  <DataSources>
    <DataSource type="MEG" name="Third">
      <FilesPath>data/meg</FilesPath>
    </DataSource>
  </DataSources>
  <ResultsPath>  results/final
  </ResultsPath>
</Project>
)";

TEST(ReadProjectConfig, ReadsAHandFormattedProject) {
    ReadProject(kFullProject);
    EXPECT_EQ(project.projectType, OnlineOptimizing);
    // " 2h " is trimmed and read with its unit: 2 * 3600 = 7200.
    EXPECT_EQ(project.timeBeforeSeizure, 7200);
    EXPECT_EQ(project.timeAfterSeizure, 600);
    EXPECT_EQ(project.maximumGap, 90);
    EXPECT_EQ(project.maximumBlockLength, 86400);
    EXPECT_TRUE(project.saveExhaustiveResults);
    // The flag is read as a number, so "true" does not count as set.
    EXPECT_FALSE(project.saveBreakthroughs);  // "true" is not a number
    EXPECT_EQ(project.resultsPath, "results/final");
    // read although it follows DataProcessors: that element ends at its own end tag
    EXPECT_EQ(project.infoPath, "info dir");

    ASSERT_EQ(project.dataSources.size(), 3u);
    const DataSource& eeg = project.dataSources[0];
    EXPECT_EQ(eeg.type, " EEG ");  // kept as it stands
    EXPECT_EQ(eeg.name, "Scalp");
    EXPECT_EQ(eeg.filesPath, "data/eeg");
    // "1:0.5:2" is a range from 1 to 2 in steps of 0.5.
    EXPECT_EQ(eeg.thresholds, (vec<double>{1.0, 1.5, 2.0}));
    // "2m" becomes 120 seconds, while "3" on the ECG source is read as plain seconds.
    EXPECT_EQ(eeg.stayAboveBelowTime, 120);
    const DataSource& ecg = project.dataSources[1];
    EXPECT_EQ(ecg.type, "ECG");
    EXPECT_EQ(ecg.filesPath, "data/ecg");
    EXPECT_EQ(ecg.thresholds, (vec<double>{80.0}));
    EXPECT_EQ(ecg.stayAboveBelowTime, 3);
    EXPECT_EQ(project.dataSources[2].name, "Third");
    EXPECT_EQ(project.dataSources[2].filesPath, "data/meg");
    // The third source comes from the second DataSources element and is appended after the first
    // two.
    EXPECT_TRUE(project.dataSources[2].thresholds.empty());
    for (const DataSource& ds : project.dataSources) {
        EXPECT_TRUE(ds.featureSet.empty());
        // The value range and features stay at zero or empty until features.xml is read.
        EXPECT_EQ(ds.minValue, 0.0);
        EXPECT_EQ(ds.maxValue, 0.0);
    }

    EXPECT_EQ(project.TFWmaxs, (vec<double>{0.1, 0.2, 0.3}));
    EXPECT_EQ(project.FPRmaxs, (vec<double>{0.5, 1.0}));
    // FPRmaxs comes after TFWmaxs, so FPR is the constraint and its two values are counted.
    EXPECT_EQ(project.constraintType, constrainFPR);
    EXPECT_EQ(project.constraints, 2);
    // "10m:10m:30m" expands to 600, 1200, 1800.
    EXPECT_EQ(project.SOPs, (vec<long>{600, 1200, 1800}));
    EXPECT_EQ(project.SPHs, (vec<long>{0, 60}));

    ASSERT_EQ(project.predictionParameters.size(), 2u);
    EXPECT_EQ(project.predictionParameters[0].name, "combinationWindowLength");
    EXPECT_EQ(project.predictionParameters[0].value, " 60 ");  // as it stands
    EXPECT_EQ(project.predictionParameters[1].name, "minCombinationDistance");
    EXPECT_EQ(project.predictionParameters[1].value, "5");

    // The "Other" processor is dropped, so only the smoother is kept.
    ASSERT_EQ(project.dataProcessors.size(), 1u);
    auto* smoother = dynamic_cast<MedianSmoother*>(project.dataProcessors[0].get());
    ASSERT_NE(smoother, nullptr);
    // " 5m " becomes 5 * 60 = 300 seconds.
    EXPECT_EQ(smoother->m_iWindowLengthInSec, 300);
    EXPECT_FALSE(smoother->m_shouldWriteToFile);  // " true" is not "true"
    EXPECT_EQ(smoother->m_fileExtension, ".med");
    EXPECT_EQ(smoother->m_outputDir, "median");
    // Resets the shared state so the processor list does not carry into the next test.
    ResetProject();
}

TEST(ReadProjectConfig, EveryConfigurationTextSelectsItsType) {
    const std::pair<const char*, ProjectType> types[] = {
        {"OfflineOptimizing", OfflineOptimizing},
        {"OfflineTesting", OfflineTesting},
        {"OnlineOptimizing", OnlineOptimizing},
        {"OnlineOptimizingDovid", OnlineOptimizingDovid},
        {"OnlineOptimizingQuandel", OnlineOptimizingQuandel},
        {"OnlineTesting", OnlineTesting},
        {"DiffOptimizing", DiffOptimizing},
        {"CombinedOptimizingOr", CombinedOptimizingOr},
        {"CombinedOptimizingAnd", CombinedOptimizingAnd},
        {"DirectCombinedOptimizingOr", DirectCombinedOptimizingOr},
        {"DirectCombinedOptimizingAnd", DirectCombinedOptimizingAnd},
        {"AlarmTesting", AlarmTesting},
        {"CircadianPredictionOptimizing", CircadianPredictionOptimizing},
        {"VigilancePredictionOptimizing", VigilancePredictionOptimizing},
    };
    // A minimal root with just the type and a block length is enough to pick the type.
    for (const auto& [text, type] : types) {
        ReadProject(std::string("<Project maximumBlockLength=\"60\" type=\"") + text + "\">\n</Project>");
        EXPECT_EQ(project.projectType, type) << text;
    }
}

TEST(ReadProjectConfig, UnsupportedProjectTypesEndTheRun) {
    // Every type a configuration text selects, in the order of the enumeration.
    const std::string types =
        "OfflineOptimizing, OfflineTesting, OnlineOptimizing, OnlineOptimizingDovid, OnlineOptimizingQuandel, "
        "OnlineTesting, DiffOptimizing, CombinedOptimizingOr, CombinedOptimizingAnd, DirectCombinedOptimizingOr, "
        "DirectCombinedOptimizingAnd, AlarmTesting, CircadianPredictionOptimizing, VigilancePredictionOptimizing.";
    // The whole list of names is repeated in every message, in enumeration order.
    const std::string given = " in proj/project.xml is none of the supported types: " + types;
    const std::string none = "<Project> in proj/project.xml gives no type; the supported types are: " + types;
    const std::string notProject = ", whose attribute \"type\" names the project type; the supported types are: " + types;
    const std::pair<const char*, std::string> roots[] = {
        {"<Project type=\"onlineoptimizing\" maximumBlockLength=\"60\">", "The type \"onlineoptimizing\"" + given},
        {"<Project type=\"Online\" maximumBlockLength=\"60\">", "The type \"Online\"" + given},
        {"<Project type=\"OnlineOptimizing2\" maximumBlockLength=\"60\">", "The type \"OnlineOptimizing2\"" + given},
        {"<Project type=\" \" maximumBlockLength=\"60\">", none},
        {"<Project maximumBlockLength=\"60\">", none},
        // Only the root's own type names the project type.
        {"<Project maximumBlockLength=\"60\">\n<DataSources type=\"OnlineOptimizing\"/>", none},
        {"<Project maximumBlockLength=\"60\">\n<DataSources>\n<DataSource type=\"EEG\"/>\n</DataSources>", none},
    };
    for (const auto& [root, message] : roots) {
        SCOPED_TRACE(root);
        // ResultsPath and the end tag are added after each root so the rest of the document is
        // well-formed.
        ExpectError(ReadProjectInChild(std::string(root) + "\n<ResultsPath>r</ResultsPath>\n</Project>"),
                    "This project type is not supported yet! " + message);
    }
    // The root is <Project>, whatever other element carries a type.
    ExpectError(ReadProjectInChild("<Settings type=\"OnlineOptimizing\">\n</Settings>"),
                "This project type is not supported yet! proj/project.xml does not start with <Project> but with "
                "<Settings>" + notProject);
}

TEST(ReadProjectConfig, FlagsAreNumbersAndTheLaterConstraintListDecides) {
    struct FlagCase {
        const char* attribute;
        bool value;
    };
    // A flag is set only by a nonzero number. " 2 " is trimmed and counts, while an empty or
    // missing attribute and "true" all leave it unset.
    const FlagCase flags[] = {{"saveBreakthroughs=\"1\"", true}, {"saveBreakthroughs=\" 2 \"", true},
                              {"saveBreakthroughs=\"0\"", false}, {"saveBreakthroughs=\"\"", false},
                              {"", false},                        {"saveBreakthroughs=\"true\"", false}};
    for (const auto& f : flags) {
        ReadProject(ProjectXml("", f.attribute));
        EXPECT_EQ(project.saveBreakthroughs, f.value) << f.attribute;
    }

    struct ConstraintCase {
        const char* children;
        ConstraintType type;
        int constraints;
    };
    // The list read last decides the constraint type and count. "0.1:0.1:0.4" expands to four
    // values, and with no list at all the result is FPR with 0 constraints.
    const ConstraintCase constraints[] = {
        {"", constrainFPR, 0},
        {"<TFWmaxs>0.1 0.2 0.3</TFWmaxs>\n", constrainTFW, 3},
        {"<TFWmaxs>0.1 0.2 0.3</TFWmaxs>\n<FPRmaxs>0.5</FPRmaxs>\n", constrainFPR, 1},
        {"<FPRmaxs>0.5</FPRmaxs>\n<TFWmaxs>0.1:0.1:0.4</TFWmaxs>\n", constrainTFW, 4},
    };
    for (const auto& c : constraints) {
        ReadProject(ProjectXml(c.children));
        EXPECT_EQ(project.constraintType, c.type) << c.children;
        EXPECT_EQ(project.constraints, c.constraints) << c.children;
    }
}

// Everything the data sources got from "project.xml" and "features.xml", one line each.
std::string Described(const vec<DataSource>& sources) {
    std::ostringstream out;
    for (const DataSource& ds : sources) {
        out << '[' << ds.type << "] [" << ds.name << "] [" << ds.filesPath << "] " << ds.minValue << ' '
            << ds.maxValue << " stay " << ds.stayAboveBelowTime << " thresholds";
        for (double t : ds.thresholds) out << ' ' << t;
        for (const Feature& f : ds.featureSet)
            out << " feature [" << f.getAbbreviation() << "] [" << f.getFileExtension() << "] "
                << f.getColumnsBefore();
        out << '\n';
    }
    return out.str();
}

// The constraint type prints as a number: constrainFPR shows as 0 in the expected "0 2".
std::string DescribedProject() {
    std::ostringstream out;
    out << Described(project.dataSources) << project.resultsPath << '|' << project.infoPath << '|'
        << project.constraintType << ' ' << project.constraints << '|' << project.dataProcessors.size() << '|';
    for (double v : project.FPRmaxs) out << v << ' ';
    for (long v : project.SOPs) out << v << ' ';
    for (long v : project.SPHs) out << v << ' ';
    for (const PredictionParameter& p : project.predictionParameters) out << '[' << p.name << '=' << p.value << ']';
    return out.str();
}

// SPHs spread over several lines still give 60 and 120. The second source has no files path and
// empty thresholds, and parameter y keeps an empty value.
TEST(ReadProjectConfig, ReadsTheSameElementsWhateverTheLayout) {
    const std::string laidOut = ProjectXml(
        "<ResultsPath>res</ResultsPath>\n<FPRmaxs>0.5 1</FPRmaxs>\n<SOPs>10m</SOPs>\n<SPHs>\n  1m 2m\n</SPHs>\n"
        "<DataSources>\n<DataSource type=\"A\" name=\"a\">\n<FilesPath>p</FilesPath>\n"
        "<Thresholds stayAboveBelowTime=\"2\">1 2</Thresholds>\n</DataSource>\n"
        "<DataSource type=\"B\" name=\"b\">\n<Thresholds></Thresholds>\n</DataSource>\n</DataSources>\n"
        "<PredictionParameters>\n<Parameter name=\"x\">1m</Parameter>\n<Parameter name=\"y\"></Parameter>\n"
        "</PredictionParameters>\n<DataProcessors>\n<DataProcessor name=\"MedianSmoother\">\n"
        "<Parameter name=\"windowLength\">5</Parameter>\n</DataProcessor>\n</DataProcessors>\n"
        "<InfoPath>after</InfoPath>\n");
    ReadProject(laidOut);
    const std::string expected = DescribedProject();
    EXPECT_EQ(expected,
              "[A] [a] [p] 0 0 stay 2 thresholds 1 2\n[B] [b] [] 0 0 stay 0 thresholds\n"
              "res|after|0 2|1|0.5 1 600 60 120 [x=1m][y=]");
    // Each reformatted variant must give the same description as the original.
    for (const std::string& layout : OtherLayouts(laidOut)) {
        SCOPED_TRACE(layout);
        ReadProject(layout);
        EXPECT_EQ(DescribedProject(), expected);
    }
    ResetProject();
}

// Each name gets one warning, with the names that are read: neither the end tag of an
// element passed over nor an empty-element tag counts as one more.
TEST(ReadProjectConfig, UnknownNamesAreWarningsNamingTheAcceptedOnes) {
    // The unknown processor "medianSmoother" is passed over together with its windowLength, which
    // raises no warning of its own. "size" and "order" each raise exactly one warning.
    auto r = ReadProjectInChild(ProjectXml("<PredictionParameters>\n<Parameter name=\"window\">1m</Parameter>\n"
                                           "</PredictionParameters>\n<DataProcessors>\n"
                                           "<DataProcessor name=\"medianSmoother\">\n"
                                           "<Parameter name=\"windowLength\">9</Parameter>\n</DataProcessor>\n"
                                           "<DataProcessor name=\"MedianSmoother\">\n"
                                           "<Parameter name=\"size\">3</Parameter>\n<Parameter name=\"order\"/>\n"
                                           "<Parameter name=\"windowLength\">1m</Parameter>\n"
                                           "</DataProcessor>\n</DataProcessors>\n"));
    // Warnings do not end the run.
    EXPECT_EQ(r.status, 0) << r.err;
    const std::string smoother = "\" for MedianSmoother! The accepted names are \"windowLength\" and \"writeToFile\".";
    EXPECT_EQ(LogMessages(r.err),
              (std::vector<std::string>{
                  "WARNING: Unrecognised parameter \"window\" in the PredictionParameters of proj/project.xml! The "
                  "accepted names are \"combinationWindowLength\" and \"minCombinationDistance\".",
                  "WARNING: Unrecognised DataProcessor \"medianSmoother\" in proj/project.xml is passed over! The "
                  "accepted name is \"MedianSmoother\".",
                  "WARNING: Unrecognised Paramter \"size" + smoother,
                  "WARNING: Unrecognised Paramter \"order" + smoother}));
}

TEST(ReadProjectConfig, SettingsThatCannotWorkEndTheRun) {
    const std::string smoother = "<DataProcessor name=\"MedianSmoother\">\n"
                                 "<Parameter name=\"windowLength\">1m</Parameter>\n</DataProcessor>\n";
    struct Case {
        std::string xml;
        std::string message;
    };
    // Case one: two smoothers may not be chained. Case two: a smoother needs its window length.
    // The last two cases are a missing block length and " -5 ", which is trimmed and then refused
    // as not positive.
    const Case cases[] = {
        {ProjectXml("<DataProcessors>\n" + smoother + smoother + "</DataProcessors>\n"),
         "Only one MedianSmoother can be used, but proj/project.xml defines more: smoothers cannot be chained!"},
        {ProjectXml("<DataProcessors>\n<DataProcessor name=\"MedianSmoother\">\n"
                    "<Parameter name=\"writeToFile\">true</Parameter>\n</DataProcessor>\n</DataProcessors>\n"),
         "The MedianSmoother in proj/project.xml has no \"windowLength\" parameter!"},
        {"<Project type=\"OnlineOptimizing\">\n</Project>",
         "The project file proj/project.xml needs a \"maximumBlockLength\" of more than 0 seconds!"},
        {"<Project type=\"OfflineTesting\" maximumBlockLength=\" -5 \">\n</Project>",
         "The project file proj/project.xml needs a \"maximumBlockLength\" of more than 0 seconds!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        ExpectError(ReadProjectInChild(c.xml), c.message);
    }
    // Alarm testing reads no data, so it needs no block length.
    EXPECT_EQ(ReadProjectInChild("<Project type=\"AlarmTesting\">\n</Project>").status, 0);
}

// "1/0" is a legal number text and gives the largest time or an infinite value; later
// sums with it would overflow, and a range ending there would never end.
TEST(ReadProjectConfig, SettingsBeyondAHundredYearsOrNotFiniteEndTheRun) {
    // 100 * 365.25 * 86400 = 3155760000 seconds.
    const std::string beyond = " seconds: durations and offsets must lie between -3155760000 and 3155760000 seconds "
                               "(100 years)!";
    const std::string notFinite = ": thresholds and constraint values must be finite numbers!";
    auto source = [](const std::string& thresholds, const std::string& stay = "0") {
        return "<DataSources>\n<DataSource type=\"A\" name=\"S\">\n<Thresholds stayAboveBelowTime=\"" + stay +
               "\">" + thresholds + "</Thresholds>\n</DataSource>\n</DataSources>\n";
    };
    auto smoother = [](const std::string& window) {
        return "<DataProcessors>\n<DataProcessor name=\"MedianSmoother\">\n<Parameter name=\"windowLength\">" +
               window + "</Parameter>\n</DataProcessor>\n</DataProcessors>\n";
    };
    struct Case {
        std::string xml;
        std::string message;
    };
    // "1/0" gives the largest or smallest 64-bit time. "101*365.25d" gives 101 * 31557600 =
    // 3187317600, and "1000000000d" gives 86400000000000.
    const Case cases[] = {
        {ProjectXml("", "maximumGap=\"1/0\""),
         "The setting \"maximumGap\" in proj/project.xml is \"1/0\", which gives 9223372036854775807" + beyond},
        {ProjectXml("", "timeAfterSeizure=\"-1/0\""),
         "The setting \"timeAfterSeizure\" in proj/project.xml is \"-1/0\", which gives -9223372036854775808" +
             beyond},
        {ProjectXml("", "timeBeforeSeizure=\" 101*365.25d \""),
         "The setting \"timeBeforeSeizure\" in proj/project.xml is \"101*365.25d\", which gives 3187317600" + beyond},
        {"<Project type=\"OnlineOptimizing\" maximumBlockLength=\"1/0\">\n</Project>\n",
         "The setting \"maximumBlockLength\" in proj/project.xml is \"1/0\", which gives 9223372036854775807" +
             beyond},
        {ProjectXml("<SOPs>10m 1/0</SOPs>\n"),
         "The setting \"SOPs\" in proj/project.xml is \"10m 1/0\", which gives 9223372036854775807" + beyond},
        // Few enough items, but the second lies beyond the bound.
        {ProjectXml("<SPHs>0:1000000000d:1/0</SPHs>\n"),
         "The setting \"SPHs\" in proj/project.xml is \"0:1000000000d:1/0\", which gives 86400000000000" + beyond},
        {ProjectXml(source("0", "1/0")),
         "The setting \"stayAboveBelowTime\" in proj/project.xml of the data source \"S\" is \"1/0\", which gives "
         "9223372036854775807" + beyond},
        {ProjectXml(smoother("1/0")),
         "The setting \"windowLength\" in proj/project.xml of the MedianSmoother is \"1/0\", which gives "
         "9223372036854775807" + beyond},
        {ProjectXml(source("1 1/0")),
         "The setting \"Thresholds\" in proj/project.xml of the data source \"S\" is \"1 1/0\", which gives inf" +
             notFinite},
        {ProjectXml("<FPRmaxs>0.1 1/0</FPRmaxs>\n"),
         "The setting \"FPRmaxs\" in proj/project.xml is \"0.1 1/0\", which gives inf" + notFinite},
        {ProjectXml("<TFWmaxs>1/0</TFWmaxs>\n"),
         "The setting \"TFWmaxs\" in proj/project.xml is \"1/0\", which gives inf" + notFinite},
        {ProjectXml("<SOPs>10m:10m:1/0</SOPs>\n"),
         "The setting \"SOPs\" in proj/project.xml is the range \"10m:10m:1/0\", which would hold 15372286728091293 "
         "items: a range may hold at most 1000000!"},
        {ProjectXml(source("0:1:1e30")),
         "The setting \"Thresholds\" in proj/project.xml of the data source \"S\" is the range \"0:1:1e30\", which "
         "would hold 1e+30 items: a range may hold at most 1000000!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        ExpectError(ReadProjectInChild(c.xml), c.message, Shown::AloneOnBoth);
    }
    // The bound itself is allowed.
    ReadProject(ProjectXml("<SOPs>100*365.25d</SOPs>\n", "maximumGap=\"3155760000\""));
    EXPECT_EQ(project.maximumGap, 3155760000);
    EXPECT_EQ(project.SOPs, vec<long>{3155760000});
}

// Durations and counts that cannot be negative: 0 stays allowed, and a value that
// truncates to 0 is 0. timeBeforeSeizure and the prediction parameters are checked for
// the types that read them.
TEST(ReadProjectConfig, ZeroIsAllowedWhereNegativeValuesAreRefused) {
    // "-0.5" and "-0" truncate to 0 and are accepted. The threshold -1 passes because thresholds
    // may be negative.
    const std::string zeros =
        "<FPRmaxs>0</FPRmaxs>\n<TFWmaxs>0 0.5</TFWmaxs>\n<SOPs>0 -0.5</SOPs>\n<SPHs>0:1m:2m</SPHs>\n"
        "<DataSources>\n<DataSource type=\"A\" name=\"a\">\n<Thresholds stayAboveBelowTime=\"0s\">-1</Thresholds>\n"
        "</DataSource>\n</DataSources>\n<DataProcessors>\n<DataProcessor name=\"MedianSmoother\">\n"
        "<Parameter name=\"windowLength\">0</Parameter>\n</DataProcessor>\n</DataProcessors>\n";
    ReadProject(ProjectXml(zeros, "timeAfterSeizure=\"0\" maximumGap=\"-0\" timeBeforeSeizure=\"-10m\""));
    EXPECT_EQ(project.SOPs, (vec<long>{0, 0}));
    EXPECT_EQ(project.SPHs, (vec<long>{0, 60, 120}));
    EXPECT_EQ(project.timeBeforeSeizure, -600);  // not read by an online type
    const std::string combined = "<PredictionParameters>\n<Parameter name=\"combinationWindowLength\"> SOP </Parameter>\n"
                                 "<Parameter name=\"minCombinationDistance\">0</Parameter>\n</PredictionParameters>\n";
    for (const char* type : {"OfflineOptimizing", "CombinedOptimizingAnd"}) {
        SCOPED_TRACE(type);
        // "-1s" is -1 second and "-1.5" truncates to -1, so all four values are accepted, as is
        // the text "SOP" for the combination window.
        for (const char* before : {"-1", "0", "-1s", "-1.5"})
            EXPECT_EQ(ReadProjectInChild("<Project type=\"" + std::string(type) +
                                         "\" maximumBlockLength=\"1h\" timeBeforeSeizure=\"" + before + "\">\n" +
                                         combined + "</Project>\n")
                          .status,
                      0)
                << before;
    }
    // OfflineTesting reads timeBeforeSeizure, and -2 is neither 0 nor above nor the allowed -1.
    ExpectError(ReadProjectInChild("<Project type=\"OfflineTesting\" maximumBlockLength=\"1h\" timeBeforeSeizure=\"-2\">\n"
                                   "</Project>\n"),
                "The setting \"timeBeforeSeizure\" in proj/project.xml is \"-2\", which gives -2 seconds, but it cannot "
                "be negative other than -1 (for the SPH plus the SOP)!");
    // Not read by an online type.
    EXPECT_EQ(ReadProjectInChild(ProjectXml("<PredictionParameters>\n<Parameter name=\"minCombinationDistance\">-1m"
                                            "</Parameter>\n</PredictionParameters>\n"))
                  .status,
              0);
    ResetProject();
}

// --- features.xml ----------------------------------------------------------------

DataSource Source(const std::string& type) {
    // A source with only its type set, as project.xml leaves it before its definition is looked
    // up.
    DataSource ds;
    ds.type = type;
    return ds;
}

// Two definitions share the type "EEG", and one type is "EEG " with a blank. The value range " -10
// " is trimmed and "2*50" is computed. E2 lists its elements in reverse order, and T has no file
// extension.
const char* const kDefinitions = R"(<?xml version="1.0"?>
<DataSources>
  <DataSource type="EEG" minValue=" -10 " maxValue="2*50">
    <Feature columnsBefore="1">
      <Abbreviation>E1</Abbreviation>
      <FileExtension>.e1</FileExtension>
    </Feature>
    <Feature>
      <FileExtension>.e2</FileExtension>
      <Abbreviation>E2</Abbreviation>
    </Feature>
  </DataSource>
  <DataSource type="EEG " minValue="1" maxValue="2">
    <Feature>
      <Abbreviation>T</Abbreviation>
    </Feature>
  </DataSource>
  <DataSource type="EEG" minValue="5" maxValue="6">
    <Feature>
      <Abbreviation>never</Abbreviation>
    </Feature>
  </DataSource>
</DataSources>
)";

TEST(ReadDataSourceDefinitions, GivesEachDataSourceTheFirstDefinitionOfItsType) {
    ScratchDir dir;
    ScratchDir::Write(dir.File("features.xml"), kDefinitions);
    ResetProject();
    af.m_sProjectPath = dir.Path();
    // Two sources share the type "EEG", and "XYZ" has no definition.
    project.dataSources = {Source("EEG"), Source("EEG "), Source("XYZ"), Source("EEG")};
    af.ReadDataSourceDefinitions();

    // Both EEG sources get the first EEG definition, so the one holding "never" is never used.
    for (int i : {0, 3}) {
        const DataSource& ds = project.dataSources[i];
        EXPECT_EQ(ds.minValue, -10.0);
        EXPECT_EQ(ds.maxValue, 100.0);
        ASSERT_EQ(ds.featureSet.size(), 2u);
        EXPECT_EQ(ds.featureSet[0].getAbbreviation(), "E1");
        EXPECT_EQ(ds.featureSet[0].getFileExtension(), ".e1");
        EXPECT_EQ(ds.featureSet[0].getColumnsBefore(), 1);
        EXPECT_EQ(ds.featureSet[1].getAbbreviation(), "E2");
        EXPECT_EQ(ds.featureSet[1].getFileExtension(), ".e2");
        // columnsBefore defaults to 0 when the attribute is missing.
        EXPECT_EQ(ds.featureSet[1].getColumnsBefore(), 0);
    }
    const DataSource& blank = project.dataSources[1];  // the trailing blank matches only itself
    EXPECT_EQ(blank.minValue, 1.0);
    EXPECT_EQ(blank.maxValue, 2.0);
    ASSERT_EQ(blank.featureSet.size(), 1u);
    EXPECT_EQ(blank.featureSet[0].getAbbreviation(), "T");
    const DataSource& undefined = project.dataSources[2];
    // An undefined type leaves the source as it was, and the read still succeeds.
    EXPECT_EQ(undefined.minValue, 0.0);
    EXPECT_EQ(undefined.maxValue, 0.0);
    EXPECT_TRUE(undefined.featureSet.empty());
    ResetProject();
}

TEST(ReadDataSourceDefinitions, ReadsTheSameDefinitionsWhateverTheLayout) {
    auto read = [](const std::string& text) {
        // A fresh scratch folder for each text, so the layouts do not share files.
        ScratchDir dir;
        ScratchDir::Write(dir.File("features.xml"), text);
        ResetProject();
        af.m_sProjectPath = dir.Path();
        project.dataSources = {Source("EEG"), Source("EEG "), Source("XYZ")};
        af.ReadDataSourceDefinitions();
        return Described(project.dataSources);
    };
    const std::string expected = read(kDefinitions);
    EXPECT_EQ(expected,
              "[EEG] [] [] -10 100 stay 0 thresholds feature [E1] [.e1] 1 feature [E2] [.e2] 0\n"
              "[EEG ] [] [] 1 2 stay 0 thresholds feature [T] [] 0\n[XYZ] [] [] 0 0 stay 0 thresholds\n");
    for (const std::string& layout : OtherLayouts(kDefinitions)) {
        SCOPED_TRACE(layout);
        EXPECT_EQ(read(layout), expected);
    }
    ResetProject();
}

TEST(ReadDataSourceDefinitions, WithoutDataSourcesTheFileIsNotOpened) {
    auto r = RunInChild([] {
        ResetProject();
        // The path does not exist, but no source needs a definition, so the status stays 0.
        af.m_sProjectPath = "/nonexistent-project";
        af.ReadDataSourceDefinitions();
    });
    EXPECT_EQ(r.status, 0) << r.err;
}

TEST(ReadDataSourceDefinitions, ReportsFilesItCannotUse) {
    const std::string def = "<DataSource type=\"EEG\">\n<Feature>\n</Feature>\n</DataSource>\n";
    struct Case {
        // An empty optional means the file is not written at all.
        std::optional<std::string> content;  // none: the file is missing
        std::string problem;
    };
    const std::string failed = "An error occurred while reading the data sources! FILE";
    const Case cases[] = {
        {std::nullopt, failed + " could not be opened!"},
        // cut short behind the definition used; libxml2's reader names the fault so
        {"<DataSources>\n" + def, failed + " is not well-formed XML at line 5: Extra content at the end of the document"},
        {"<DataSources>\n<DataSource type=\"EEG\">\n<Feature>\n</Features>\n</DataSource>\n</DataSources>\n",
         failed + " is not well-formed XML at line 4: Opening and ending tag mismatch: Feature line 3 and Features"},
        {"", "DataSource config file FILE does not start with a DataSources definition!"},
        {" \n\t\n", "DataSource config file FILE does not start with a DataSources definition!"},
        {"<Types>\n" + def + "</Types>\n", "DataSource config file FILE does not start with a DataSources definition!"},
        {"<DataSources>\n<Other/>\n<Feature/>\n</DataSources>\n",
         "DataSource config file FILE does not continue with a DataSource definition!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content.value_or("(missing)"));
        ScratchDir dir;
        if (c.content) ScratchDir::Write(dir.File("features.xml"), *c.content);
        auto r = RunInChild([&] {
            ResetProject();
            af.m_sProjectPath = dir.Path();
            project.dataSources = {Source("EEG")};
            af.ReadDataSourceDefinitions();
        });
        std::string message = c.problem;
        // FILE stands for the scratch path, which is known only once the folder exists.
        message.replace(message.find("FILE"), 4, dir.File("features.xml"));
        ExpectError(r, message);
    }
}

// --- the whole start ---------------------------------------------------------------

const char* const kNoSources = "<Project type=\"OnlineOptimizing\" maximumBlockLength=\"1h\">\n</Project>\n";

// One patient with a single include period from 1000 to 2000.
const char* const kGoodPatient = R"(<Patient number="7">
      <IncludePeriods>
        <Periods format="timeStamps">
          <Period>
            <Start>1000</Start>
            <End>2000</End>
          </Period>
        </Periods>
      </IncludePeriods>
    </Patient>
)";

TEST(Start, ReadsTheProjectFolderAndEveryPatient) {
    struct Case {
        const char* what;
        std::optional<std::string> projectXml, featuresXml, patientsXml;
        std::string pathSuffix;
        int status;
        std::string message;  // the start of the error line; empty when none
    };
    // One source, with results under the scratch folder and one value in each list, so the run
    // reaches the patients.
    const std::string source = "<DataSources>\n<DataSource type=\"A\" name=\"a\">\n<Thresholds>1</Thresholds>\n"
                               "</DataSource>\n</DataSources>\n<ResultsPath>DIR/results</ResultsPath>\n"
                               "<SPHs>1m</SPHs>\n<SOPs>10m</SOPs>\n<FPRmaxs>1</FPRmaxs>\n";
    const std::string withSource = ProjectXml(source);
    const std::string features = "<DataSources>\n<DataSource type=\"A\" maxValue=\"1\">\n<Feature>\n"
                                 "<Abbreviation>a</Abbreviation>\n"
                                 "<FileExtension>.a</FileExtension>\n</Feature>\n</DataSource>\n</DataSources>\n";
    const std::string noPatient =
        "Init. ERROR: Patients config file DIR/patients.xml has no <Patient> in <Patients>: the project has nothing "
        "to analyse!\n";
    const Case cases[] = {
        // A run that would analyse nothing is no success.
        {"no patient", withSource, features, "<Patients>\n</Patients>\n", "", 1, noPatient},
        {"trailing slash", withSource, features, "<Patients/>", "/", 1, noPatient},
        {"no data source", kNoSources, std::nullopt, std::string("<Patients>\n  ") + kGoodPatient + "</Patients>\n", "",
         1, "Init. ERROR: DIR/project.xml has no <DataSource> in <DataSources>: the project has nothing to analyse!\n"},
        {"no data source in the data sources", ProjectXml("<DataSources/>\n" + source.substr(source.find("<Res"))),
         std::nullopt, std::string("<Patients>\n  ") + kGoodPatient + "</Patients>\n", "", 1,
         "Init. ERROR: DIR/project.xml has no <DataSource> in <DataSources>: the project has nothing to analyse!\n"},
        // Only patients that stand directly in <Patients> are read; an unknown element is
        // passed over with all it holds.
        {"patients in other elements",
         withSource,
         features,
         std::string("<Patients>\n  <!-- c -->\n  <Group>\n    ") + kGoodPatient + "  </Group>\n  <Other/>\n" +
             "  <Patient number=\"8\">\n  </Patient>\n</Patients>\n",
         "",
         1,
         "pat8 ERROR: No valid period found!"},
        {"data sources are analysed", withSource, features,
         std::string("<Patients>\n  ") + kGoodPatient + "</Patients>\n", "", 1,
         "pat7 ERROR: No data was found for the specified periods!"},
        {"project.xml missing", std::nullopt, std::nullopt, "<Patients/>", "", 1,
         "Init. ERROR: Could not read the project file DIR/project.xml - is the path correct?"},
        {"project.xml not well-formed", "<Project type=\"OnlineOptimizing\">\n<ResultsPath>r</Project>\n",
         std::nullopt, "<Patients/>", "", 1,
         "Init. ERROR: Could not read the project file DIR/project.xml - is the path correct? DIR/project.xml is not "
         "well-formed XML at line 2: Opening and ending tag mismatch: ResultsPath line 2 and Project\n"},
        {"project.xml broken behind the root", std::string(kNoSources) + "<Project>\n", std::nullopt, "<Patients/>",
         "", 1,
         "Init. ERROR: Could not read the project file DIR/project.xml - is the path correct? DIR/project.xml is not "
         "well-formed XML at line 3: Extra content at the end of the document\n"},
        {"features.xml missing", withSource, std::nullopt, "<Patients/>", "", 1,
         "Init. ERROR: An error occurred while reading the data sources! DIR/features.xml could not be opened!\n"},
        {"patients.xml missing", withSource, features, std::nullopt, "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml could not be opened!"},
        {"patients.xml empty", withSource, features, "", "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml does not start with a Patients definition!"},
        {"other root", withSource, features, "<Patient number=\"1\">\n</Patient>\n", "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml does not start with a Patients definition!"},
        {"comment first", withSource, features, "<!-- c -->\n<?editor x?><Patients>\n</Patients>\n", "", 1,
         noPatient},
        // Found before the first patient is analysed.
        {"not well-formed after a patient", withSource, features,
         std::string("<Patients>\n  ") + kGoodPatient + "  <Patient number=\"9\">\n</Patients>\n", "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml is not well-formed XML at line 13: Opening and ending tag "
         "mismatch: Patient line 12 and Patients\n"},
        // The reader parses ahead: the fault is thrown by the look at a name.
        {"malformed name on the root", withSource, features, "<Patients x:=\"1\">\n</Patients>\n", "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml is not well-formed XML at line 1: Failed to parse QName "
         "'x:'\n"},
        {"malformed name on a patient", withSource, features,
         "<Patients>\n  <Patient number=\"1\" x:=\"1\">\n  </Patient>\n</Patients>\n", "", 1,
         "Init. ERROR: Patients config file DIR/patients.xml is not well-formed XML at line 2: Failed to parse QName "
         "'x:'\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir;
        if (c.projectXml) {
            std::string projectXml = *c.projectXml;
            // Only the first DIR is replaced, and that is the results path in source.
            if (auto at = projectXml.find("DIR"); at != std::string::npos) projectXml.replace(at, 3, dir.Path());
            ScratchDir::Write(dir.File("project.xml"), projectXml);
        }
        if (c.featuresXml) ScratchDir::Write(dir.File("features.xml"), *c.featuresXml);
        if (c.patientsXml) ScratchDir::Write(dir.File("patients.xml"), *c.patientsXml);
        // The trailing-slash case passes the folder with "/" appended, so the expected messages
        // show that same text before "/patients.xml".
        auto r = RunProgram({CALVORIN_EXE, dir.Path() + c.pathSuffix});
        EXPECT_TRUE(r.exited);
        EXPECT_EQ(r.status, c.status) << r.out << r.err;
        if (c.message.empty()) {
            EXPECT_EQ(r.err, "");
        } else {
            std::string message = c.message;
            const std::string dirText = dir.Path() + c.pathSuffix;
            // Replaces every DIR, since some messages name the folder twice.
            for (auto at = message.find("DIR"); at != std::string::npos; at = message.find("DIR", at))
                message.replace(at, 3, dirText);
            // The error must appear in both the error and the standard output of the run.
            EXPECT_NE(r.err.find(message), std::string::npos) << "expected: " << message << "\ngot: " << r.err;
            EXPECT_NE(r.out.find(message), std::string::npos) << "expected: " << message << "\ngot: " << r.out;
        }
    }
}

TEST(Start, CombinedTypesNeedOneFPRmaxAndThresholdsThatFitTheirCode) {
    // Three sources. The thresholds of the first are fixed at 1 and -2, while the second's and
    // third's are given per case.
    auto projectXml = [](const std::string& type, const std::string& lists, const std::string& thresholds1,
                         const std::string& thresholds2) {
        return "<Project type=\"" + type + "\" maximumBlockLength=\"1h\">\n" + lists +
               "<ResultsPath>results</ResultsPath>\n<SPHs>10m</SPHs>\n<SOPs>30m</SOPs>\n<DataSources>\n"
               "<DataSource type=\"A\" name=\"first\">\n<Thresholds>1 -2</Thresholds>\n</DataSource>\n"
               "<DataSource type=\"B\" name=\"second\">\n<Thresholds>" + thresholds1 +
               "</Thresholds>\n</DataSource>\n"
               "<DataSource type=\"C\" name=\"third\">\n<Thresholds>" + thresholds2 +
               "</Thresholds>\n</DataSource>\n</DataSources>\n</Project>\n";
    };
    // Defines each of the types A, B and C with one feature, so every source finds its definition.
    std::string features = "<DataSources>\n";
    for (const char* type : {"A", "B", "C"})
        features += std::string("<DataSource type=\"") + type +
                    "\" maxValue=\"1\">\n<Feature>\n<Abbreviation>f</Abbreviation>\n</Feature>\n</DataSource>\n";
    features += "</DataSources>\n";
    struct Case {
        std::string projectXml;
        std::string message;  // empty: the project is accepted
    };
    const std::string one = "<FPRmaxs>0.5</FPRmaxs>\n";
    // 214748.3647 * 10000 = 2147483647 and -214748.3648 * 10000 = -2147483648 are accepted.
    // 214748.3649 and -214748.365 fall outside by one or two and are refused. The third source's
    // 1e9 is not checked.
    const Case cases[] = {
        {projectXml("CombinedOptimizingOr", one, "214748.3647 -214748.3648", "1e9"), ""},
        {projectXml("CombinedOptimizingAnd", "<FPRmaxs>0.5 1</FPRmaxs>\n", "1", "1"),
         "The project type \"CombinedOptimizingAnd\" in DIR/project.xml needs exactly one FPRmax value, but "
         "FPRmaxs holds 2!"},
        {projectXml("DirectCombinedOptimizingOr", "", "1", "1"),
         "The project type \"DirectCombinedOptimizingOr\" in DIR/project.xml needs exactly one FPRmax value, but "
         "FPRmaxs holds 0!"},
        {projectXml("DirectCombinedOptimizingAnd", one + "<TFWmaxs>600</TFWmaxs>\n", "1", "1"),
         "The project type \"DirectCombinedOptimizingAnd\" in DIR/project.xml cannot be constrained by TFW: give "
         "its limit as one FPRmax!"},
        {projectXml("CombinedOptimizingOr", "<TFWmaxs>600</TFWmaxs>\n" + one, "1 214748.3649", "1"),
         "The threshold 214748.3649 of the data source \"second\" (type \"B\") in DIR/project.xml cannot be "
         "combined by the project type \"CombinedOptimizingOr\": each threshold of the first two data sources "
         "times 10000 must lie above -2147483649 and below 2147483648!"},
        {projectXml("DirectCombinedOptimizingAnd", one, "-214748.365", "1"),
         "The threshold -214748.365 of the data source \"second\" (type \"B\") in DIR/project.xml cannot be "
         "combined by the project type \"DirectCombinedOptimizingAnd\": each threshold of the first two data "
         "sources times 10000 must lie above -2147483649 and below 2147483648!"},
        // The other types take any constraint list and threshold.
        {projectXml("OnlineOptimizing", "<FPRmaxs>0.5 1</FPRmaxs>\n", "1e9", "1e9"), ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.projectXml);
        ScratchDir dir;
        ScratchDir::Write(dir.File("project.xml"), c.projectXml);
        ScratchDir::Write(dir.File("features.xml"), features);
        ScratchDir::Write(dir.File("patients.xml"), "<Patients/>");
        const ChildResult r = RunProgram({CALVORIN_EXE, dir.Path()});
        // An accepted project goes on to the patients, of which there is none.
        std::string message = c.message.empty()
                                  ? "Patients config file DIR/patients.xml has no <Patient> in <Patients>: the "
                                    "project has nothing to analyse!"
                                  : c.message;
        message.replace(message.find("DIR"), 3, dir.Path());
        ExpectError(r, message, Shown::AloneOnBoth);
    }
}

}  // namespace
