/*
 * Tests ParameterSet, a table of parameter pointers indexed by feature, SPH, SOP, constraint and
 * threshold, on its type names and on writing and reading result files. OwnedSet builds such a
 * table of new parameters and deletes them at its end. FillExample gives each parameter the same
 * worked record. Text records are written in set order and read back one per line, and bad,
 * missing or surplus fields end the run; those cases are checked in a child process. The tests
 * also cover escaped XML output and extra data files for ParameterDovid best-features sets.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <functional>
#include <sstream>

#include "evaluation/ParameterDovid.h"
#include "evaluation/ParameterSet.h"
#include "support/ChildProcess.h"
#include "support/ScratchDir.h"

namespace {

using Times = AlarmList;

// A set of the given shape holding new parameters that it deletes at its end.
template <class P>
struct OwnedSet {
    // The set holds raw pointers, so the parameters belong to this struct, not to the set.
    ParameterSet<P> set;

    // Every innermost slot gets a fresh P, so no entry is null. A count of zero at any level
    // leaves all the levels below it empty.
    OwnedSet(ParameterSetType type, size_t F, size_t H, size_t O, size_t C, size_t T) : set(type) {
        set.resize(F);
        for (auto& byFeature : set) {
            byFeature.resize(H);
            for (auto& bySPH : byFeature) {
                bySPH.resize(O);
                for (auto& bySOP : bySPH) {
                    bySOP.resize(C);
                    for (auto& byConstraint : bySOP) {
                        byConstraint.resize(T);
                        for (P*& p : byConstraint) p = new P();
                    }
                }
            }
        }
    }
    // Walks the same five levels as the constructor and deletes each parameter.
    ~OwnedSet() {
        for (auto& byFeature : set)
            for (auto& bySPH : byFeature)
                for (auto& bySOP : bySPH)
                    for (auto& byConstraint : bySOP)
                        for (P* p : byConstraint) delete p;
    }
    // Reads the parameter at SPH, SOP and constraint 0 for feature f and threshold t.
    P& At(size_t f, size_t t = 0) { return *set[f][0][0][0][t]; }
};

// The record of the worked example: SPH 600, SOP 1800, FPRmax 0.5, 4 used seizures,
// inter-ictal time 86400, feature ab, threshold 1.25, 2 correct and 1 false alarm,
// FPR 0.25, sensitivity 0.5.
void FillExample(Parameter& p) {
    p.SetSPH(600);
    p.SetSOP(1800);
    p.SetFPRmax(0.5);
    p.SetTFWmax(3600);
    p.SetUsedSeizures(4);
    p.SetInterIctalTime(86400);
    p.SetFeature("ab");
    p.SetThreshold(1.25);
    // Two correct alarms and one false alarm give the counts 2 and 1 in a record, and the lists
    // 100;250 and 400 when times are written.
    p.AddCorrectAlarm(100, -1);
    p.AddCorrectAlarm(250, -1);
    p.AddIncorrectAlarm(400, -1);
    // FPR, TFW and sensitivity are set directly, not computed, so the files show exactly these
    // numbers.
    p.FPR = 0.25;
    p.TFW = 720;
    p.sensitivity = 0.5;
}

class ParameterSetFiles : public ::testing::Test {
protected:
    // The tests change the global constraint type; restoring it in TearDown keeps the change from
    // reaching other tests.
    void SetUp() override { m_savedType = project.constraintType; }
    void TearDown() override { project.constraintType = m_savedType; }

    ScratchDir scratch;

private:
    ConstraintType m_savedType = constrainFPR;
};

// The two best sets are named without the Set suffix, and that name also ends the extra data file
// name.
TEST(ParameterSet, TypeNames) {
    EXPECT_EQ(ParameterSet<Parameter>::TypeName(EntireSet), "EntireSet");
    EXPECT_EQ(ParameterSet<Parameter>::TypeName(BestThresholdsSet), "BestThresholds");
    EXPECT_EQ(ParameterSet<Parameter>::TypeName(BestFeaturesSet), "BestFeatures");
    EXPECT_EQ(ParameterSet<Parameter>::TypeName(Undefined), "Undefined");
    // A value outside the named cases maps to "Error".
    EXPECT_EQ(ParameterSet<Parameter>::TypeName(static_cast<ParameterSetType>(7)), "Error");
}

TEST_F(ParameterSetFiles, AnEmptySetGivesAnEmptyTextFileAndABareXMLFile) {
    OwnedSet<Parameter> empty(EntireSet, 0, 0, 0, 0, 0);
    // An empty set writes no text at all, while the XML file still gets its declaration and root
    // element.
    empty.set.SaveResultsToTextFile(scratch.File("parameters.txt"), true);
    empty.set.SaveResultsToXMLFile(scratch.File("parameters.xml"), true);
    EXPECT_EQ(ScratchDir::Read(scratch.File("parameters.txt")), "");
    EXPECT_EQ(ScratchDir::Read(scratch.File("parameters.xml")),
              "<?xml version=\"1.0\"?>\n<PredictionResults>\n</PredictionResults>\n");
}

TEST_F(ParameterSetFiles, TextRecordsArePaddedFieldsWithTwelveDigitsFromTheFirstThresholdOn) {
    struct Case {
        const char* what;
        ConstraintType constraint;
        bool withTimes;
        double FPRmax, threshold, FPR, sensitivity;
        std::string text;
    };
    // The two records of a case differ only in the FPRmax column. The record of the first
    // threshold writes that field with six significant digits, so 0.1234567 becomes 0.123457 and
    // 1234567 becomes 1.23457e+06. The second record writes it with twelve, and every field from
    // the threshold on uses twelve in both records.
    const Case cases[] = {
        {"worked example", constrainFPR, false, 0.5, 1.25, 0.25, 0.5,
         "600 \t1800\t0.5  \t4    \t86400\tab  \t1.25      \t2    \t1    \t0.25  \t0.5   \n"
         "600 \t1800\t0.5  \t4    \t86400\tab  \t1.25      \t2    \t1    \t0.25  \t0.5   \n"},
        {"with alarm lists", constrainFPR, true, 0.5, 1.25, 0.25, 0.5,
         "600 \t1800\t0.5  \t4    \t86400\tab  \t1.25      \t2    \t1    \t0.25  \t0.5   \t100;250\t400\t-1\t-1\n"
         "600 \t1800\t0.5  \t4    \t86400\tab  \t1.25      \t2    \t1    \t0.25  \t0.5   \t100;250\t400\t-1\t-1\n"},
        {"six digits before the first threshold only", constrainFPR, false, 0.1234567, 0.1234567, 1.0 / 3, 2.0 / 3,
         "600 \t1800\t0.123457\t4    \t86400\tab  \t0.1234567 \t2    \t1    \t0.333333333333\t0.666666666667\n"
         "600 \t1800\t0.1234567\t4    \t86400\tab  \t0.1234567 \t2    \t1    \t0.333333333333\t0.666666666667\n"},
        {"TFW constraint: TFWmax and the whole-second TFW", constrainTFW, false, 0.5, 1.25, 0.25, 0.5,
         "600 \t1800\t3600 \t4    \t86400\tab  \t1.25      \t2    \t1    \t720   \t0.5   \n"
         "600 \t1800\t3600 \t4    \t86400\tab  \t1.25      \t2    \t1    \t720   \t0.5   \n"},
        {"large values are written whole", constrainFPR, false, 1234567, 1e-7, 1e15, 1.5,
         "600 \t1800\t1.23457e+06\t4    \t86400\tab  \t1e-07     \t2    \t1    \t1e+15 \t1.5   \n"
         "600 \t1800\t1234567\t4    \t86400\tab  \t1e-07     \t2    \t1    \t1e+15 \t1.5   \n"},
    };
    // Fields are padded with spaces to a minimum width, for example 4 for SPH, 10 for the
    // threshold and 6 for FPR. A longer value such as 0.333333333333 is written in full.
    for (const Case& c : cases) {
        // Under constrainTFW, the FPRmax column holds TFWmax (3600) and the FPR column holds the
        // TFW (720) as a whole number.
        project.constraintType = c.constraint;
        OwnedSet<Parameter> s(EntireSet, 1, 1, 1, 1, 2);
        for (size_t t = 0; t < 2; ++t) {
            FillExample(s.At(0, t));
            s.At(0, t).SetFPRmax(c.FPRmax);
            s.At(0, t).SetThreshold(c.threshold);
            s.At(0, t).FPR = c.FPR;
            s.At(0, t).sensitivity = c.sensitivity;
        }
        s.set.SaveResultsToTextFile(scratch.File("r.txt"), c.withTimes);
        EXPECT_EQ(ScratchDir::Read(scratch.File("r.txt")), c.text) << c.what;
    }
}

TEST_F(ParameterSetFiles, RecordsFollowTheSetOrderWithTheThresholdFastest) {
    project.constraintType = constrainFPR;
    OwnedSet<Parameter> s(BestThresholdsSet, 2, 2, 1, 2, 1);
    int n = 0;
    for (size_t f = 0; f < 2; ++f)
        for (size_t h = 0; h < 2; ++h)
            for (size_t m = 0; m < 2; ++m) {
                Parameter& p = *s.set[f][h][0][m][0];
                p.SetFeature(f == 0 ? "a" : "b");
                p.SetSPH(h == 0 ? 60 : 120);
                p.SetFPRmax(m == 0 ? 0.5 : 2);
                // The threshold records the order of visits, so the file must list 1 to 8 in
                // sequence: feature slowest, then SPH, then constraint.
                p.SetThreshold(++n);
            }
    s.set.SaveResultsToTextFile(scratch.File("r.txt"), false);
    std::istringstream in(ScratchDir::Read(scratch.File("r.txt")));
    std::string line;
    vec<std::string> heads;
    while (std::getline(in, line)) heads.push_back(line.substr(0, 34));
    EXPECT_EQ(heads, vec<std::string>({
                         "60  \t0   \t0.5  \t0    \t0    \ta   \t1",
                         "60  \t0   \t2    \t0    \t0    \ta   \t2",
                         "120 \t0   \t0.5  \t0    \t0    \ta   \t3",
                         "120 \t0   \t2    \t0    \t0    \ta   \t4",
                         "60  \t0   \t0.5  \t0    \t0    \tb   \t5",
                         "60  \t0   \t2    \t0    \t0    \tb   \t6",
                         "120 \t0   \t0.5  \t0    \t0    \tb   \t7",
                         "120 \t0   \t2    \t0    \t0    \tb   \t8",
                     }));
}

// The written file holds the counts and the alarm lists 100;250 and 400, which the reader does not
// take over.
TEST_F(ParameterSetFiles, ReadingBackTakesTheResultsButNoAlarmsOrCounts) {
    project.constraintType = constrainFPR;
    OwnedSet<Parameter> written(BestThresholdsSet, 1, 1, 1, 1, 1);
    FillExample(written.At(0));
    written.set.SaveResultsToTextFile(scratch.File("bestThresholdsTimes.txt"), true);

    OwnedSet<Parameter> read(BestThresholdsSet, 1, 1, 1, 1, 1);
    Parameter& p = read.At(0);
    p.SetUsedSeizures(9);
    p.SetInterIctalTime(99);
    p.AddIncorrectAlarm(7, 8);
    read.set.LoadResultsFromTextFile(scratch.File("bestThresholdsTimes.txt"));
    EXPECT_EQ(p.SPH, 600);
    EXPECT_EQ(p.SOP, 1800);
    EXPECT_EQ(p.FPRmax, 0.5);
    EXPECT_EQ(p.feature, "ab");
    EXPECT_EQ(p.threshold, 1.25);
    EXPECT_EQ(p.FPR, 0.25);
    EXPECT_EQ(p.sensitivity, 0.5);
    // Counts are not read: the 9 and 99 set before loading become 0.
    EXPECT_EQ(p.usedSeizures, 0);
    EXPECT_EQ(p.interIctalTime, 0);
    // The file's alarm lists are skipped, so the false alarm 7 with comb difference 8, booked
    // before loading, is all that remains.
    EXPECT_TRUE(p.corrects.empty());
    EXPECT_EQ(p.incorrects, Times({7}));
    EXPECT_EQ(p.incorrectsAndCombDiffs, Times({8}));
}

TEST_F(ParameterSetFiles, ReadingTakesTheWritersNotANumberAndInfinityAndIgnoresSurplusRecords) {
    // The reader accepts nan, -nan, inf and -inf, as the writer produces them. Only as many
    // records are read as the set has slots for, here two, so the third line is never looked at.
    ScratchDir::Write(scratch.File("stored.txt"),
                      "600 \t1800\tnan  \t0    \t0    \tab  \t-inf      \t0    \t0    \t-nan  \tinf   \t-1\t-1\t-1\t-1\n"
                      "60  \t180 \t-inf \t3    \t5    \tcd  \tinf       \t1    \t2    \tnan   \t-nan  \t5\t6;7\t-1\t-1\n"
                      "this record is not read\n");
    OwnedSet<Parameter> read(BestThresholdsSet, 1, 1, 1, 1, 2);
    read.set.LoadResultsFromTextFile(scratch.File("stored.txt"));
    const Parameter& a = read.At(0, 0);
    const Parameter& b = read.At(0, 1);
    EXPECT_TRUE(std::isnan(a.FPRmax));
    EXPECT_TRUE(std::isinf(a.threshold) && a.threshold < 0);
    EXPECT_TRUE(std::isnan(a.FPR));
    EXPECT_TRUE(std::isinf(a.sensitivity) && a.sensitivity > 0);
    EXPECT_EQ(b.SPH, 60);
    EXPECT_EQ(b.feature, "cd");
    EXPECT_TRUE(std::isinf(b.FPRmax) && b.FPRmax < 0);
    EXPECT_TRUE(std::isinf(b.threshold) && b.threshold > 0);
    EXPECT_TRUE(std::isnan(b.FPR) && std::isnan(b.sensitivity));
}

TEST_F(ParameterSetFiles, OneRecordPerLineAndAByteOrderMarkBeforeTheFirstIsPassedOver) {
    // A UTF-8 byte order mark before the first record, CRLF line ends, and fields split by blanks
    // instead of tabs all read like the plain form.
    ScratchDir::Write(scratch.File("stored.txt"),
                      "\xEF\xBB\xBF" "600\t1800\t0.5\t4\t86400\tab\t1.25\t2\t1\t0.25\t0.5\t100;250\t-1\t-1\t-1\r\n"
                      " 60 180 2 0 0 cd -3 0 0 0 0 -1 -1 -1 -1 \r\n");
    OwnedSet<Parameter> read(BestThresholdsSet, 1, 1, 1, 1, 2);
    read.set.LoadResultsFromTextFile(scratch.File("stored.txt"));
    EXPECT_EQ(read.At(0, 0).SPH, 600);
    EXPECT_EQ(read.At(0, 1).feature, "cd");
    EXPECT_EQ(read.At(0, 1).threshold, -3);
}

TEST_F(ParameterSetFiles, UnreadableOrMissingRecordsEndTheRunNamingFileAndLine) {
    // A complete record has fifteen fields: eleven values, the correct and incorrect alarm lists,
    // and two more fields of -1.
    const std::string good = "600\t1800\t0.5\t4\t86400\tab\t1.25\t2\t1\t0.25\t0.5\t100;250\t-1\t-1\t-1\n";
    struct Case {
        std::string content;
        std::string message;  // after the file name
    };
    // A record must fit on its own line. A short line reports its own missing field, a blank line
    // reports SPH missing, and an extra field is named. A blank inside the feature shifts the
    // fields, so "b" is read as the threshold.
    const Case cases[] = {
        {good + "600\tabc\t0.5\t4\t86400\tab\t1.25\t2\t1\t0.25\t0.5\t-1\t-1\t-1\t-1\n",
         ", line 2: \"abc\" is not a valid SOP!"},
        {good + "600\t1800\t0.5\t12abc\t86400\tab\t1.25\t2\t1\t0.25\t0.5\t-1\t-1\t-1\t-1\n",
         ", line 2: \"12abc\" is not a valid usedSeizures!"},
        {good + "600\t1800\t0.5\t4\t86400\tab\tnone\t2\t1\t0.25\t0.5\t-1\t-1\t-1\t-1\n",
         ", line 2: \"none\" is not a valid threshold!"},
        {good, " ends before record 2 is complete (SPH missing)!"},
        {good + "600\t1800\t0.5\t4\t86400\tab\t1.25\t2\t1\t0.25\t0.5\n",
         ", line 2: record 2 is not complete (correct alarms missing)!"},
        // A short line is that line, not the start of the next record read out of step.
        {"600\t1800\t0.5\t4\n" + good, ", line 1: record 1 is not complete (interIctalTime missing)!"},
        {good + "\n" + good, ", line 2: record 2 is not complete (SPH missing)!"},
        {good + "600\t1800\t0.5\t4\t86400\tab\t1.25\t2\t1\t0.25\t0.5\t-1\t-1\t-1\t-1\t7\n",
         ", line 2: \"7\" follows the last field of record 2!"},
        // An abbreviation with a blank in it reads as two fields.
        {good + "600\t1800\t0.5\t4\t86400\ta b\t1.25\t2\t1\t0.25\t0.5\t-1\t-1\t-1\t-1\n",
         ", line 2: \"b\" is not a valid threshold!"},
    };
    const std::string path = scratch.File("stored.txt");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.content);
        ScratchDir::Write(path, c.content);
        // A load error ends the process, so each load runs in a child whose output is checked.
        ChildResult r = RunInChild([&] {
            OwnedSet<Parameter> read(BestThresholdsSet, 1, 1, 1, 1, 2);
            read.set.LoadResultsFromTextFile(path);
        });
        // Every message starts with "File" and the path; the case supplies the rest.
        ExpectError(r, "File " + path + c.message, Shown::AloneOnBoth);
    }
}

TEST_F(ParameterSetFiles, FilesThatCannotBeOpenedOrWrittenEndTheRun) {
    // A path under folders that do not exist cannot be opened for reading or for writing.
    const std::string missing = scratch.File("no/such/folder/r.txt");
    struct Case {
        std::function<void(ParameterSet<Parameter>&)> action;
        std::string message;
    };
    // /dev/full opens for writing but refuses the data, which covers a file that opens yet cannot
    // be written completely.
    const Case cases[] = {
        {[&](ParameterSet<Parameter>& s) { s.SaveResultsToTextFile(missing, false); },
         "File " + missing + " could not be opened for write access!"},
        {[&](ParameterSet<Parameter>& s) { s.SaveResultsToXMLFile(missing, false); },
         "File " + missing + " could not be opened for write access!"},
        {[&](ParameterSet<Parameter>& s) { s.LoadResultsFromTextFile(missing); },
         "File " + missing + " could not be opened for read access!"},
        {[&](ParameterSet<Parameter>& s) { s.SaveResultsToTextFile("/dev/full", true); },
         "File /dev/full could not be written completely!"},
        {[&](ParameterSet<Parameter>& s) { s.SaveResultsToXMLFile("/dev/full", true); },
         "File /dev/full could not be written completely!"},
    };
    for (const Case& c : cases) {
        ChildResult r = RunInChild([&] {
            OwnedSet<Parameter> s(EntireSet, 1, 1, 1, 1, 1);
            c.action(s.set);
        });
        ExpectError(r, c.message, Shown::AloneOnBoth);
    }
}

TEST_F(ParameterSetFiles, XMLRecordsWithEscapedTextAndSixDigits) {
    OwnedSet<Parameter> s(EntireSet, 1, 1, 1, 1, 1);
    FillExample(s.At(0));
    s.At(0).SetFeature("a&<>\"b");
    s.At(0).SetFPRmax(0.1234567);
    s.At(0).SetThreshold(0.1234567);
    // The XML record writes FPRmax and the threshold with six significant digits, and escapes &,
    // <, > and the double quote in the feature.
    const std::string head =
        "<?xml version=\"1.0\"?>\n"
        "<PredictionResults>\n"
        "<PredictionResult SPH=\"600\" SOP=\"1800\" FPRmax=\"0.123457\" >\n"
        "<UsedSeizures>4</UsedSeizures>\n"
        "  <InterIctalTime>86400</InterIctalTime>\n"
        "  <Feature>a&amp;&lt;&gt;&quot;b</Feature>\n"
        "  <Threshold>0.123457</Threshold>\n"
        "  <Corrects>2</Corrects>\n"
        "  <Incorrects>1</Incorrects>\n"
        "  <FPR>0.25</FPR>\n"
        "  <Sensitivity>0.5</Sensitivity>\n";
    const std::string tail = "</PredictionResult>\n</PredictionResults>\n";

    s.set.SaveResultsToXMLFile(scratch.File("r.xml"), false);
    EXPECT_EQ(ScratchDir::Read(scratch.File("r.xml")), head + tail);
    // With times, the incorrect and correct alarm lists follow the sensitivity, incorrect ones
    // first.
    s.set.SaveResultsToXMLFile(scratch.File("r.xml"), true);
    EXPECT_EQ(ScratchDir::Read(scratch.File("r.xml")), head +
                                                           "  <IncorrectAlarms>400</IncorrectAlarms>\n"
                                                           "  <CorrectAlarms>100;250</CorrectAlarms>\n" +
                                                           tail);
    // After ClearAlarms both lists are empty and are each written as -1.
    s.At(0).ClearAlarms();
    s.set.SaveResultsToXMLFile(scratch.File("r.xml"), true);
    const std::string text = ScratchDir::Read(scratch.File("r.xml"));
    EXPECT_NE(text.find("  <IncorrectAlarms>-1</IncorrectAlarms>\n  <CorrectAlarms>-1</CorrectAlarms>\n"),
              std::string::npos);
}

// Neither a plain Parameter set nor a ParameterDovid set of another type writes a file. Only a
// ParameterDovid best-features set writes connectedAlarmsBestFeatures.txt, with one line per
// constraint.
TEST_F(ParameterSetFiles, ExtraDataOnlyForTheChainedBestFeatures) {
    OwnedSet<Parameter> plain(BestFeaturesSet, 1, 1, 1, 1, 1);
    plain.set.WriteExtraData(scratch.Dir());
    OwnedSet<ParameterDovid> entire(EntireSet, 1, 1, 1, 1, 1);
    entire.set.WriteExtraData(scratch.Dir());
    EXPECT_TRUE(std::filesystem::is_empty(scratch.Dir()));

    OwnedSet<ParameterDovid> best(BestFeaturesSet, 1, 1, 1, 2, 1);
    for (size_t m = 0; m < 2; ++m) {
        ParameterDovid& p = *best.set[0][0][0][m][0];
        p.SetSPH(600);
        p.SetSOP(1800);
        p.SetFPRmax(m == 0 ? 0.5 : 1);
        // At constraint 0 the chain end equals the alarm time, so both sides read -1. At
        // constraint 1 the correct alarm's end of 130 is listed.
        p.AddCorrectAlarm(100, m == 0 ? 100 : 130);
        p.AddIncorrectAlarm(500, 500);
    }
    best.set.WriteExtraData(scratch.Dir());
    EXPECT_EQ(ScratchDir::Read(scratch.File("connectedAlarmsBestFeatures.txt")),
              "600\t1800\t0.5\t-1 -1\n"
              "600\t1800\t1\t130; -1\n");
}

}  // namespace
