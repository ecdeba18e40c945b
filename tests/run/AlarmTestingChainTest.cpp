// Alarm testing replays what the online optimizer found: its "breakThroughs.txt"
// as the alarms file must give the same bookings, wherever the two replays agree.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/ResultRecords.h"
#include "support/ScratchDir.h"

namespace {

// A random walk of quarter steps between -3 and 3, one sample a minute.
std::string Walk(long start, int samples, std::uint32_t seed) {
    // A linear congruential step per sample. Its top two bits (seed >> 30, 0..3) pick -1, +1 or no
    // move, so the walk stays still half the time.
    std::ostringstream out;
    int level = 0;
    for (int i = 0; i < samples; ++i) {
        seed = seed * 1664525u + 1013904223u;
        static const int steps[] = {-1, 1, 0, 0};
        level += steps[seed >> 30];
        // Levels are counted in quarters, so ±12 clamps the printed value to ±3.
        if (level > 12) level = 12;
        if (level < -12) level = -12;
        // Each line is "time<TAB>value", with times 60 s apart. Sample 1 of a walk starting at
        // 600000 is at 600060.
        out << start + 60L * i << "\t" << level * 0.25 << "\n";
    }
    return out.str();
}

// One period element in the timeStamps format the patients file uses.
std::string Period(long start, long end) {
    return "<Period>\n<Start>" + std::to_string(start) + "</Start>\n<End>" + std::to_string(end) + "</End>\n</Period>\n";
}

// Only the type differs between the two runs. The five thresholds, two FPRmaxs, two SOPs and two
// SPHs stay the same, so both modes book the same combinations.
void WriteProject(const ScratchDir& dir, const std::string& type) {
    ScratchDir::Write(
        dir.File("project.xml"),
        "<?xml version=\"1.0\"?>\n<Project type=\"" + type +
            "\" timeBeforeSeizure=\"-1\" timeAfterSeizure=\"10m\" maximumGap=\"0\" maximumBlockLength=\"1h\""
            " saveExhaustiveResults=\"1\" saveBreakthroughs=\"1\">\n"
            "<ResultsPath>" + dir.File("results") + "</ResultsPath>\n"
            "<FPRmaxs>0.2 0.5</FPRmaxs>\n<SOPs>10m 30m</SOPs>\n<SPHs>2m 5m</SPHs>\n"
            "<DataSources>\n<DataSource type=\"SIM\" name=\"Simulated\">\n"
            "<FilesPath>" + dir.File("data") + "</FilesPath>\n"
            "<Thresholds direction=\"up\" stayAboveBelowTime=\"0\">1.25 0.5 -0.75 2.125 -1.5</Thresholds>\n"
            "</DataSource>\n</DataSources>\n</Project>\n");
}

TEST(AlarmTestingChain, TheOnlineOptimizersCrossingsAsAlarmsGiveItsBookings) {
    ScratchDir dir;
    // One recording, 600000 .. 686340 (1440 samples); periods to use from sample
    // to sample, [600000, 640020] and [643020, 686340], so that the complete periods
    // are the same for both modes. Seizures inside them, between sample times, so
    // that none starts at an alarm's second.
    const long start = 600000;
    // Different seeds give the two features different walks.
    ScratchDir::Write(dir.File("data/pat1/rec1.f1"), Walk(start, 1440, 7));
    ScratchDir::Write(dir.File("data/pat1/rec1.f2"), Walk(start, 1440, 11));
    ScratchDir::Write(dir.File("features.xml"),
                      "<?xml version=\"1.0\"?>\n<DataSources>\n<DataSource type=\"SIM\" minValue=\"-10\" maxValue=\"10\">\n"
                      "<Feature columnsBefore=\"0\"><Abbreviation>f1</Abbreviation><FileExtension>.f1</FileExtension></Feature>\n"
                      "<Feature columnsBefore=\"0\"><Abbreviation>f2</Abbreviation><FileExtension>.f2</FileExtension></Feature>\n"
                      "</DataSource>\n</DataSources>\n");
    std::string seizures;
    // Each seizure lasts 90 s. 606030 is 6030 s after the start, or 100.5 samples, so it begins
    // between two sample times.
    for (long s : {606030L, 615930L, 629010L, 652050L, 668970L, 681930L}) seizures += Period(s, s + 90);
    // The exclude period 640021 .. 643019 splits the include period, which gives the two complete
    // periods checked below.
    ScratchDir::Write(dir.File("patients.xml"),
                      "<?xml version=\"1.0\"?>\n<Patients>\n<Patient number=\"1\">\n"
                      "<Subfolder>pat%PatNr%</Subfolder>\n<ResultsSubfolder>pat%PatNr%</ResultsSubfolder>\n"
                      "<FeatureFiles type=\"wildcard\">rec*%FeatureFileExtension%</FeatureFiles>\n"
                      "<RealSeizurePeriods>\n<Periods format=\"timeStamps\">\n" + seizures +
                          "</Periods>\n</RealSeizurePeriods>\n"
                          "<ExcludePeriods>\n<Periods format=\"timeStamps\">\n" + Period(640021, 643019) +
                          "</Periods>\n</ExcludePeriods>\n"
                          "<IncludePeriods>\n<Periods format=\"timeStamps\">\n" + Period(start, start + 60 * 1439) +
                          "</Periods>\n</IncludePeriods>\n</Patient>\n</Patients>\n");
    const std::string results = dir.File("results/pat1/SIM/");

    WriteProject(dir, "OnlineOptimizing");
    // The first run optimizes online and writes breakThroughs.txt and parametersTimes.txt into the
    // results folder.
    const ChildResult online = RunProgram({CALVORIN_EXE, dir.Path()});
    ASSERT_EQ(online.status, 0) << online.err;
    ASSERT_EQ(ScratchDir::Read(results + "completePeriods.txt"), "600000\t640020\n643020\t686340\n");
    const std::string optimized = ScratchDir::Read(results + "parametersTimes.txt");
    std::filesystem::create_directories(dir.File("results/alarms"));
    // The optimizer's crossings become the alarm file for patient 1 under results/alarms.
    std::filesystem::copy_file(results + "breakThroughs.txt", dir.File("results/alarms/pat1.alarms"));

    WriteProject(dir, "AlarmTesting");
    // The second run writes into the same results folder, so parametersTimes.txt is compared
    // against the copy read before it.
    const ChildResult alarms = RunProgram({CALVORIN_EXE, dir.Path()});
    ASSERT_EQ(alarms.status, 0) << alarms.err;
    EXPECT_EQ(alarms.err, "");
    EXPECT_EQ(ScratchDir::Read(results + "completePeriods.txt"), "600000\t640020\n643020\t686340\n");

    // Line for line the same but for the third field: the optimizer's -1, alarm
    // testing's first FPRmax.
    const std::vector<std::string> expected = Lines(optimized), tested = Lines(ScratchDir::Read(results + "parametersTimes.txt"));
    // 2 * 2 * 2 * 5 = 40 lines, and both runs must produce the same number.
    ASSERT_EQ(tested.size(), 2u * 2 * 2 * 5);
    ASSERT_EQ(tested.size(), expected.size());
    // Captures the first two tab-separated fields so the third can be replaced by X, which leaves
    // every other field to compare exactly.
    const std::regex third(R"(^([^\t]*\t[^\t]*\t)[^\t]*)");
    int booked = 0;
    for (std::size_t k = 0; k < tested.size(); ++k) {
        EXPECT_EQ(std::regex_replace(tested[k], third, "$1X"), std::regex_replace(expected[k], third, "$1X"));
        // The text before the third field must match, and alarm testing's third field must begin
        // with its first FPRmax, 0.2, padded with two blanks.
        EXPECT_EQ(tested[k].substr(0, 15), expected[k].substr(0, 10) + "0.2  ") << tested[k];
        // A line counts as booked unless it holds four -1 fields in a row.
        booked += expected[k].find("\t-1\t-1\t-1\t-1") == std::string::npos;
    }
    // The walk gives most combinations something to book.
    EXPECT_GT(booked, 30);
}

}  // namespace
