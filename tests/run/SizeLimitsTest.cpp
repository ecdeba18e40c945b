// Settings that ask for more result slots than an int counts end the run with a
// message naming them before anything is sized; tables the program can count but
// not fit into memory, and data that do not fit either, end it with "Out of memory
// while ...", never with an abort or a silently shortened result.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

namespace fs = std::filesystem;

// A project of two data sources, "A" and "B", with one feature each and no feature
// files unless a case writes some.
struct Settings {
    std::string type = "OnlineOptimizing";
    std::string SPHs = "30s";
    std::string SOPs = "2m";
    std::string FPRmaxs = "6";
    std::string thresholdsA = "50 70";
    std::string thresholdsB = "80";
};

void WriteProject(const ScratchDir& dir, const Settings& s) {
    ScratchDir::Write(dir.File("project.xml"),
                      "<?xml version=\"1.0\"?>\n<Project type=\"" + s.type +
                          "\" timeBeforeSeizure=\"-1\" timeAfterSeizure=\"1m\" maximumGap=\"0\" "
                          "maximumBlockLength=\"1h\" saveExhaustiveResults=\"0\" saveBreakthroughs=\"0\">\n"
                          "  <ResultsPath>results</ResultsPath>\n"
                          "  <FPRmaxs>" + s.FPRmaxs + "</FPRmaxs>\n"
                          "  <SOPs>" + s.SOPs + "</SOPs>\n"
                          "  <SPHs>" + s.SPHs + "</SPHs>\n"
                          "  <DataSources>\n"
                          "    <DataSource type=\"SA\" name=\"A\">\n"
                          "      <FilesPath>data</FilesPath>\n"
                          "      <Thresholds stayAboveBelowTime=\"0\">" + s.thresholdsA + "</Thresholds>\n"
                          "    </DataSource>\n"
                          "    <DataSource type=\"SB\" name=\"B\">\n"
                          "      <FilesPath>data</FilesPath>\n"
                          "      <Thresholds stayAboveBelowTime=\"0\">" + s.thresholdsB + "</Thresholds>\n"
                          "    </DataSource>\n"
                          "  </DataSources>\n"
                          "</Project>\n");
    ScratchDir::Write(dir.File("features.xml"),
                      "<?xml version=\"1.0\"?>\n<DataSources>\n"
                      "  <DataSource type=\"SA\" minValue=\"0\" maxValue=\"100\">\n"
                      "    <Feature columnsBefore=\"0\">\n"
                      "      <Abbreviation>a</Abbreviation>\n"
                      "      <FileExtension>.fa</FileExtension>\n"
                      "    </Feature>\n"
                      "  </DataSource>\n"
                      "  <DataSource type=\"SB\" minValue=\"0\" maxValue=\"100\">\n"
                      "    <Feature columnsBefore=\"0\">\n"
                      "      <Abbreviation>b</Abbreviation>\n"
                      "      <FileExtension>.fb</FileExtension>\n"
                      "    </Feature>\n"
                      "  </DataSource>\n"
                      "</DataSources>\n");
    ScratchDir::Write(dir.File("patients.xml"),
                      "<?xml version=\"1.0\"?>\n<Patients>\n"
                      "  <Patient number=\"1\">\n"
                      "    <Subfolder>pat%PatNr%</Subfolder>\n"
                      "    <ResultsSubfolder>pat%PatNr%</ResultsSubfolder>\n"
                      "    <FeatureFiles type=\"wildcard\">rec*%FeatureFileExtension%</FeatureFiles>\n"
                      "    <IncludePeriods>\n"
                      "      <Periods format=\"timeStamps\">\n"
                      "        <Period>\n"
                      "          <Start>1000000</Start>\n"
                      "          <End>1002000</End>\n"
                      "        </Period>\n"
                      "      </Periods>\n"
                      "    </IncludePeriods>\n"
                      "  </Patient>\n"
                      "</Patients>\n");
    fs::create_directories(dir.File("data/pat1"));
}

// Settings and the error that ends the run on them.
struct Case {
    const char* name;
    Settings settings;
    std::string message;
};

void PrintTo(const Case& c, std::ostream* os) { *os << c.name; }

std::string NameOf(const ::testing::TestParamInfo<Case>& info) { return CaseName(info.param.name); }

const std::string kMost = "more than the 2147483647 that can be held!";

// The counts are the products of the settings' numbers of values: a range a:1:b
// holds b - a + 1 of them.
const Case kTooLarge[] = {
    // Every ordered pair of thresholds is a slot: 92682^2 = 8589953124 wrapped to 18532 in an int.
    {"circadian pairs", {.type = "CircadianPredictionOptimizing", .thresholdsA = "1:1:92682"},
     "The data source \"A\" would need 8589953124 result slots (1 feature x 1 \"SPHs\" x 1 \"SOPs\" x 92682 x "
     "92682 pairs of \"Thresholds\" in ./project.xml), " + kMost},
    // 65536^2 = 2^32, an int of 0.
    {"circadian pairs of two to the 32", {.type = "CircadianPredictionOptimizing", .thresholdsB = "1:1:65536"},
     "The data source \"B\" would need 4294967296 result slots (1 feature x 1 \"SPHs\" x 1 \"SOPs\" x 65536 x "
     "65536 pairs of \"Thresholds\" in ./project.xml), " + kMost},
    // 46341^2 = 2147488281, the first square beyond 2^31 - 1.
    {"vigilance pairs just beyond", {.type = "VigilancePredictionOptimizing", .thresholdsA = "1:1:46341"},
     "The data source \"A\" would need 2147488281 result slots (1 feature x 1 \"SPHs\" x 1 \"SOPs\" x 46341 x "
     "46341 pairs of \"Thresholds\" in ./project.xml), " + kMost},
    // 1000000 SPHs x 3000 SOPs x 1 threshold.
    {"online SPHs and SOPs", {.SPHs = "1:1:1000000", .SOPs = "1:1:3000", .thresholdsA = "50"},
     "The data source \"A\" would need 3000000000 result slots (1 feature x 1000000 \"SPHs\" x 3000 \"SOPs\" x 1 "
     "\"Thresholds\" in ./project.xml), " + kMost},
    // The entire set holds 1000000 x 2 = 2000000; the best thresholds one per FPRmax: 1000000 x 3000.
    {"offline FPRmaxs", {.type = "OfflineOptimizing", .SPHs = "1:1:1000000", .FPRmaxs = "1:1:3000"},
     "The data source \"A\" would need 3000000000 result slots (1 feature x 1000000 \"SPHs\" x 1 \"SOPs\" x 3000 "
     "\"FPRmaxs\" in ./project.xml), " + kMost},
    {"online testing thresholds", {.type = "OnlineTesting", .SPHs = "1:1:3000", .thresholdsB = "1:1:1000000"},
     "The data source \"B\" would need 3000000000 result slots (1 feature x 3000 \"SPHs\" x 1 \"SOPs\" x 1000000 "
     "\"Thresholds\" in ./project.xml), " + kMost},
    {"alarm testing", {.type = "AlarmTesting", .SOPs = "1:1:5000", .thresholdsA = "1:1:500000"},
     "The data source \"A\" would need 2500000000 result slots (1 feature x 1 \"SPHs\" x 5000 \"SOPs\" x 500000 "
     "\"Thresholds\" in ./project.xml), " + kMost},
    {"difference optimizing", {.type = "DiffOptimizing", .SOPs = "1:1:5000", .thresholdsA = "1:1:500000"},
     "The data source \"A\" would need 2500000000 result slots (1 feature x 1 \"SPHs\" x 5000 \"SOPs\" x 500000 "
     "\"Thresholds\" in ./project.xml), " + kMost},
    // Each data source holds 50000 slots; the combined step pairs them: 50000 x 50000.
    {"combined pairs", {.type = "CombinedOptimizingOr", .thresholdsA = "1:1:50000", .thresholdsB = "1:1:50000"},
     "The combination of the data sources \"A\" and \"B\" would need 2500000000 result slots (1 \"SPHs\" x 1 "
     "\"SOPs\" x 1 \"FPRmaxs\" x 50000 \"Thresholds\" of \"A\" x 50000 \"Thresholds\" of \"B\" in ./project.xml), " +
         kMost},
    // 10^12: no type could index a million SPHs by a million SOPs.
    {"SPHs by SOPs", {.SPHs = "1:1:1000000", .SOPs = "1:1:1000000", .thresholdsA = "1"},
     "The data source \"A\" would need 1000000000000 result slots (1 feature x 1000000 \"SPHs\" x 1000000 \"SOPs\" x "
     "1 \"Thresholds\" in ./project.xml), " + kMost},
};

class TooManySlots : public ::testing::TestWithParam<Case> {};

TEST_P(TooManySlots, EndTheRunBeforeAnythingIsSized) {
    ScratchDir dir;
    WriteProject(dir, GetParam().settings);
    const ChildResult r = RunProgram({CALVORIN_EXE, "."}, dir.Path());
    ExpectError(r, GetParam().message, Shown::AloneOnBoth);
    EXPECT_FALSE(fs::exists(dir.File("results")));
}

INSTANTIATE_TEST_SUITE_P(Settings, TooManySlots, ::testing::ValuesIn(kTooLarge), NameOf);

// The program in the folder with at most `bytes` of address space.
ChildResult RunWithAddressSpace(const std::string& folder, rlim_t bytes) {
    return RunInChild([&] {
        const rlimit limit{bytes, bytes};
        if (chdir(folder.c_str()) != 0 || setrlimit(RLIMIT_AS, &limit) != 0) _exit(126);
        execl(CALVORIN_EXE, CALVORIN_EXE, ".", static_cast<char*>(nullptr));
        _exit(127);
    });
}

// Twice what the program needs to analyse the example project, four times what it
// has taken when these runs end.
constexpr rlim_t kAddressSpace = rlim_t(256) << 20;

const Case kBeyondMemory[] = {
    // 46340^2 = 2147395600 slots can be counted, but each is a parameter of its own.
    {"circadian pairs just within", {.type = "CircadianPredictionOptimizing", .thresholdsA = "1:1:46340"},
     "Out of memory while sizing the results of the data source \"A\"!"},
    // 1000000 x 10 x 3 parameters, and the period tables of 10000000 SPHs and SOPs.
    {"online SPHs", {.SPHs = "1:1:1000000", .SOPs = "1:1:10", .thresholdsA = "1 2 3"},
     "Out of memory while sizing the results of the data source \"A\"!"},
};

class OutOfMemory : public ::testing::TestWithParam<Case> {};

TEST_P(OutOfMemory, EndsTheRunWithWhatItWasDoing) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an address-space limit, and AddressSanitizer reserves more than any";
#endif
    ScratchDir dir;
    WriteProject(dir, GetParam().settings);
    const ChildResult r = RunWithAddressSpace(dir.Path(), kAddressSpace);
    ExpectError(r, GetParam().message);
    EXPECT_EQ(r.err.find("terminate"), std::string::npos) << r.err;
}

INSTANTIATE_TEST_SUITE_P(UnderALimit, OutOfMemory, ::testing::ValuesIn(kBeyondMemory), NameOf);

// A feature file whose third line runs on for more than the address space holds:
// the reader's buffer cannot grow to hold it. The line is a hole in the file, so
// it takes no room on disk.
TEST(OutOfMemory, WhileReadingTheData) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an address-space limit, and AddressSanitizer reserves more than any";
#endif
    ScratchDir dir;
    WriteProject(dir, Settings());
    {
        std::ofstream file(dir.File("data/pat1/rec1.fa"), std::ios::binary);
        file << "1000000\t1\n1000001\t1\n1000002\t";
        file.seekp(static_cast<std::streamoff>(kAddressSpace), std::ios::cur);
        file << "1\n1000003\t1\n";
    }
    ScratchDir::Write(dir.File("data/pat1/rec1.fb"), "1000000\t1\n1000001\t1\n");
    const ChildResult r = RunWithAddressSpace(dir.Path(), kAddressSpace);
    ExpectError(r, "Out of memory while reading the data of the data source \"A\"!");
}

// The XML parser's allocations fail inside the C library, which would give an empty
// text for the value it could not copy or take the failure for a fault of the file.
// A name of 9,000,000 bytes, within the bounds, is too much for 96 MiB beside the
// program's own.
TEST(OutOfMemory, WhileParsingAConfigurationFile) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "needs an address-space limit, and AddressSanitizer reserves more than any";
#endif
    ScratchDir dir;
    WriteProject(dir, Settings());
    std::string project = ScratchDir::Read(dir.File("project.xml"));
    project.replace(project.find("name=\"A\""), 8, "name=\"" + std::string(9000000, 'n') + "\"");
    ScratchDir::Write(dir.File("project.xml"), project);
    const ChildResult r = RunWithAddressSpace(dir.Path(), rlim_t(96) << 20);
    ExpectError(r, "Out of memory while reading ./project.xml!");
}

}  // namespace
