// Whole "OfflineOptimizing" runs of calvorin on a small project folder; every
// expected value is worked out by hand in the comments.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "base/helpers.h"
#include "support/ChildProcess.h"
#include "support/ResultRecords.h"
#include "support/ScratchDir.h"

namespace {

// Two features f1 and f2, one sample every 10 s, thresholds 5 (rises above 5) and
// -5 (falls below 5), SPH 20 s, SOP 40 s, 100 s after a seizure, so a seizure's
// window begins 60 s before it and a booked alarm at a passes over crossings up to
// a + 160. The median window of 5 s is shorter than a sample: the data pass
// unchanged. "@" stands for the project folder.
const char* const kProject = R"(<?xml version="1.0"?>
<Project type="OfflineOptimizing" timeBeforeSeizure="-1" timeAfterSeizure="100" maximumGap="60" maximumBlockLength="1h">
  <ResultsPath>@results</ResultsPath>
  <CONSTRAINTS>
  <SOPs>40</SOPs>
  <SPHs>20</SPHs>
  <DataSources>
    <DataSource type="EEG" name="Scalp">
      <FilesPath>@data</FilesPath>
      <Thresholds direction="up" stayAboveBelowTime="0">5 -5</Thresholds>
    </DataSource>
  </DataSources>
  <DataProcessors>
    <DataProcessor name="MedianSmoother">
      <Parameter name="windowLength">5</Parameter>
      <Parameter name="writeToFile">false</Parameter>
    </DataProcessor>
  </DataProcessors>
</Project>
)";

const char* const kFeatures = R"(<?xml version="1.0"?>
<DataSources>
  <DataSource type="EEG" minValue="-100" maxValue="100">
    <Feature columnsBefore="0">
      <Abbreviation>f1</Abbreviation>
      <FileExtension>.f1</FileExtension>
    </Feature>
    <Feature columnsBefore="0">
      <Abbreviation>f2</Abbreviation>
      <FileExtension>.f2</FileExtension>
    </Feature>
  </DataSource>
</DataSources>
)";

// Two recordings, [10000, 11000] and [12000, 13000], more than the allowed gap
// apart: two stretches of complete data. Seizures, with the period rules:
//   [10030, 10040] at the start of the first stretch: its window begins before the
//       stretch; not used, inter-ictal time starts after it at 10150.
//   [10500, 10520] used: inter-ictal [10150, 10430], around it [10440, 10620].
//   [10980, 11010] runs past the end of the first stretch: inter-ictal time there
//       ends before its window, at 10910; [10920, 11000] counts neither way.
//   [11900, 11950] in the gap: its time after seizure does not reach into the
//       second stretch, which is inter-ictal from its start at 12000.
//   [12700, 12720] used: inter-ictal [12000, 12630], around it [12640, 12820].
//   [12960, 12970] at the end of the second stretch: its time after seizure runs
//       past the end, so it is not used; inter-ictal [12830, 12890].
// Two used seizures; inter-ictal time 280 + 280 + 630 + 60 = 1250 s.
const char* const kPatients = R"(<?xml version="1.0"?>
<Patients>
  <Patient number="1">
    <ResultsSubfolder>pat%PatNr%</ResultsSubfolder>
    <FeatureFiles type="wildcard">rec*%FeatureFileExtension%</FeatureFiles>
    <RealSeizurePeriods>
      <Periods format="timeStamps">
        <Period>
          <Start>10030</Start>
          <End>10040</End>
        </Period>
        <Period>
          <Start>10500</Start>
          <End>10520</End>
        </Period>
        <Period>
          <Start>10980</Start>
          <End>11010</End>
        </Period>
        <Period>
          <Start>11900</Start>
          <End>11950</End>
        </Period>
        <Period>
          <Start>12700</Start>
          <End>12720</End>
        </Period>
        <Period>
          <Start>12960</Start>
          <End>12970</End>
        </Period>
      </Periods>
    </RealSeizurePeriods>
    <IncludePeriods>
      <Periods format="timeStamps">
        <Period>
          <Start>0</Start>
          <End>20000</End>
        </Period>
      </Periods>
    </IncludePeriods>
  </Patient>
</Patients>
)";

// Feature file lines from start to end, value 0 except 9 at the given times.
std::string Recording(long start, long end, const std::vector<long>& peaks) {
    std::ostringstream out;
    for (long t = start; t <= end; t += 10) {
        bool peak = false;
        for (long p : peaks) peak = peak || p == t;
        out << t << "\t" << (peak ? 9 : 0) << "\n";
    }
    return out.str();
}

class OfflineOptimizingRun : public ::testing::Test {
protected:
    void WriteProject(const std::string& constraints) {
        const std::string folder = dir.Dir();
        ScratchDir::Write(dir.File("project.xml"),
                          replace(replace(kProject, "@", folder), "<CONSTRAINTS>", constraints));
        ScratchDir::Write(dir.File("features.xml"), kFeatures);
        ScratchDir::Write(dir.File("patients.xml"), kPatients);
        std::filesystem::create_directories(dir.File("data"));
    }
    std::string Result(const std::string& name) const { return dir.File("results/pat1/EEG/" + name); }

    ScratchDir dir;
};

TEST_F(OfflineOptimizingRun, TwoStretchesWithSeizuresAtTheirEdges) {
    WriteProject("<FPRmaxs>4 10</FPRmaxs>");
    // A peak at t + 10 gives a crossing of threshold 5 at t and of -5 at t + 10.
    // f1, threshold 5:
    //   10200 false (passes over up to 10360), 10300 passed over,
    //   10480 correct (10500 lies in [10500, 10540]), 10930 neither (before the
    //   seizure that runs past the stretch), 12010 false (after the seizure in the
    //   gap), 12640 correct (12700 lies in [12660, 12700]), 12900 neither.
    // f1, threshold -5: 10210 false, 10310 passed over, 10490 neither (nothing
    //   starts in [10510, 10550]), 10940 neither, 12020 false, 12650 correct
    //   ([12670, 12710]), 12910 neither.
    // f2, threshold 5: 10480 correct, 12300 false; threshold -5: 10490 neither,
    //   12310 false.
    ScratchDir::Write(dir.File("data/rec1.f1"), Recording(10000, 11000, {10210, 10310, 10490, 10940}));
    ScratchDir::Write(dir.File("data/rec2.f1"), Recording(12000, 13000, {12020, 12650, 12910}));
    ScratchDir::Write(dir.File("data/rec1.f2"), Recording(10000, 11000, {10490}));
    ScratchDir::Write(dir.File("data/rec2.f2"), Recording(12000, 13000, {12310}));

    const ChildResult r = RunProgram({CALVORIN_EXE, dir.Path()});
    ASSERT_TRUE(r.exited && r.status == 0) << r.out << r.err;
    EXPECT_EQ(ScratchDir::Read(Result("completePeriods.txt")), "10000\t11000\n12000\t13000\n");

    // Free inter-ictal time after the false alarms' windows [a, a + 60]: for two
    // false alarms in the first and third inter-ictal period 1250 - 62 - 62 = 1126 s
    // (a window inside a period removes 61 s and splits it), for one 1188 s.
    const double fprTwo = 2 * 3600.0 / 1126, fprOne = 3600.0 / 1188;
    auto expect = [](double FPRmax, const char* feature, double threshold, int corrects, int incorrects, double FPR,
                     double sensitivity, std::vector<std::string> times = {}) {
        return ExpectedRecord{20,        40,       FPRmax,     2,   1250,        feature,
                              threshold, corrects, incorrects, FPR, sensitivity, times};
    };
    // Under FPRmax 4 both thresholds of f1 are over the limit with equal FPR: the
    // later one wins the tie. Under 10 both are within, and 5 has more correct
    // alarms. f2 keeps threshold 5 (more correct alarms at equal FPR).
    const ExpectedRecord thresholds[] = {
        expect(4, "f1", -5, 1, 2, fprTwo, 0.5, {"12650", "10210;12020", "-1", "-1"}),
        expect(10, "f1", 5, 2, 2, fprTwo, 1, {"10480;12640", "10200;12010", "-1", "-1"}),
        expect(4, "f2", 5, 1, 1, fprOne, 0.5, {"10480", "12300", "-1", "-1"}),
        expect(10, "f2", 5, 1, 1, fprOne, 0.5, {"10480", "12300", "-1", "-1"}),
    };
    // Under 4, f2 is within the limit and f1 is not; under 10 f1 has more correct alarms.
    const ExpectedRecord features[] = {thresholds[2], thresholds[1]};

    for (const bool withTimes : {false, true}) {
        const std::string ts = withTimes ? "Times" : "";
        auto check = [&](const std::string& name, const ExpectedRecord* expected, size_t n) {
            const auto records = ResultRecords(Result(name + ts + ".txt"));
            ASSERT_EQ(records.size(), n) << name;
            for (size_t i = 0; i < n; ++i) {
                ExpectedRecord e = expected[i];
                if (!withTimes) e.times.clear();
                ExpectRecord(records[i], e, name + ts + " record " + std::to_string(i));
            }
        };
        check("bestThresholds", thresholds, 4);
        check("bestFeatures", features, 2);
    }
    EXPECT_EQ(ScratchDir::Read(Result("realSeizures.txt")),
              "10030\t10040\n10500\t10520\n10980\t11010\n11900\t11950\n12700\t12720\n12960\t12970\n");
    EXPECT_EQ(ScratchDir::Read(Result("includePeriods.txt")), "0\t20000\n");
    EXPECT_EQ(ScratchDir::Read(Result("excludePeriods.txt")), "");
}

TEST_F(OfflineOptimizingRun, AProjectWithoutFPRmaxValuesIsRejectedBeforeAnyPatient) {
    struct Case {
        const char* constraints;
        const char* message;
    };
    const Case cases[] = {
        {"<TFWmaxs>100 200</TFWmaxs>", "constrained by TFW"},
        {"<FPRmaxs>1</FPRmaxs>\n  <TFWmaxs>100</TFWmaxs>", "constrained by TFW"},
        {"", "without FPRmax values"},
        {"<FPRmaxs> </FPRmaxs>", "without FPRmax values"},
    };
    for (const Case& c : cases) {
        WriteProject(c.constraints);
        const ChildResult r = RunProgram({CALVORIN_EXE, dir.Path()});
        EXPECT_TRUE(r.exited && r.status == 1) << c.constraints << "\n" << r.out;
        EXPECT_NE(r.err.find("ERROR: The project type \"OfflineOptimizing\" in " + dir.File("project.xml")),
                  std::string::npos)
            << c.constraints << "\n"
            << r.err;
        EXPECT_NE(r.err.find(c.message), std::string::npos) << c.constraints << "\n" << r.err;
        EXPECT_FALSE(std::filesystem::exists(dir.File("results"))) << c.constraints;
    }
    // The last list read decides: TFW first, then FPRmax values, is an FPR constraint.
    WriteProject("<TFWmaxs>100</TFWmaxs>\n  <FPRmaxs>1</FPRmaxs>");
    ScratchDir::Write(dir.File("data/rec1.f1"), Recording(10000, 11000, {}));
    ScratchDir::Write(dir.File("data/rec1.f2"), Recording(10000, 11000, {}));
    const ChildResult r = RunProgram({CALVORIN_EXE, dir.Path()});
    EXPECT_TRUE(r.exited && r.status == 0) << r.out << r.err;
}

}  // namespace
