/*
 * Tests how PatientAnalyzer reads one Patient element: subfolders, period groups, periods files
 * and feature file lists, and then how it works out the periods to use. Helpers build the patients
 * XML as text: Period elements go into a Group, groups into a Container, and containers into
 * PatientsXml. Each test reads that text through a SteppedPatient and checks m_patient and
 * m_featureFiles. Anything that must end the run is run through RunInChild, and ExpectError checks
 * its message. The UtcZone fixture resets the shared project settings before and after each test
 * and reads local times in UTC, so time strings map to fixed stamps.
 */
#include <gtest/gtest.h>

#include <filesystem>

#include "run/AnalysisFramework.h"
#include "run/PatientAnalyzer.h"
#include "support/ChildProcess.h"
#include "support/ConfigFiles.h"
#include "support/Periods.h"
#include "support/ScratchDir.h"
#include "support/TimeZone.h"

namespace {

// A patient read step by step, without its analysis.
struct SteppedPatient : PatientAnalyzer {
    // Tests build this directly and call ReadPatientConfig, ReadPeriodsFile and
    // DeterminePeriodsToUse one at a time, then inspect what each call filled in.
    SteppedPatient() = default;
};

std::string PatientsXml(const std::string& children, const std::string& number = "12") {
    return "<Patients>\n  <Patient number=\"" + number + "\">\n" + children + "  </Patient>\n</Patients>\n";
}

// Reads the first Patient element and checks that the reader is left on its end tag.
void ReadPatient(SteppedPatient& p, const std::string& xml) {
    // The read must consume the whole Patient element and leave the reader on its end tag, so a
    // caller can go on to the next Patient.
    auto x = ReaderAt(xml, "Patient");
    p.ReadPatientConfig(x->reader);
    EXPECT_EQ(xml::Name(x->reader), "Patient");
    EXPECT_TRUE(xml::OnEndTag(x->reader));
}

// A timeStampsFile group holds a file name as its text, so nothing is put around it on that line.
// Other formats get their Period elements on lines of their own. The offsets text is pasted in as
// raw attributes, so it must begin with a space.
std::string Group(const std::string& format, const std::string& periods, const std::string& offsets = "") {
    std::string xml = "      <Periods format=\"" + format + "\"" + offsets + ">\n";
    if (format == "timeStampsFile") return "      <Periods format=\"" + format + "\"" + offsets + ">" + periods +
                                           "</Periods>\n";
    return xml + periods + "      </Periods>\n";
}

// Start and end are pasted in as written, so tests can put whitespace around a value to check that
// it is trimmed.
std::string Period(const std::string& start, const std::string& end) {
    return "        <Period>\n          <Start>" + start + "</Start>\n          <End>" + end +
           "</End>\n        </Period>\n";
}

// Wraps the groups in an element such as RealSeizurePeriods, IncludePeriods or ExcludePeriods.
std::string Container(const std::string& name, const std::string& groups) {
    return "    <" + name + ">\n" + groups + "    </" + name + ">\n";
}

// ResetProject runs in both SetUp and TearDown, so global settings that a test changes (infoPath,
// dataSources, projectType) never reach the next test. In UTC, 01/01/2010/00:00:00 reads as
// 1262304000.
class UtcZone : public ::testing::Test {
protected:
    void SetUp() override {
        ResetProject();
        SetZone("UTC");
    }
    void TearDown() override { ResetProject(); }
};

using ReadPatientConfig = UtcZone;
using PatientFeatureFiles = UtcZone;
using DeterminePeriodsToUse = UtcZone;

TEST_F(ReadPatientConfig, SubfoldersEndInOneSlashAndLoseALeadingOne) {
    struct Case {
        const char* text;
        const char* folder;
    };
    // Each text is read as both the subfolder and the results subfolder. Whitespace is trimmed,
    // %PatNr% becomes 12, one leading slash is dropped and exactly one trailing slash is kept. For
    // example, "/%PatNr%/x" gives "12/x/".
    const Case cases[] = {
        {"pat%PatNr%", "pat12/"}, {"/pat12/", "pat12/"}, {"/pat12", "pat12/"},  {"pat12/", "pat12/"},
        {" \n\tpat12 \r\n", "pat12/"}, {"a/b", "a/b/"},   {"/%PatNr%/x", "12/x/"},
        // names no folder: as if the element were not there
        {"", ""}, {"  ", ""}, {"/", ""},
    };
    for (const auto& c : cases) {
        SteppedPatient p;
        ReadPatient(p, PatientsXml(std::string("    <Subfolder>") + c.text + "</Subfolder>\n    <ResultsSubfolder>" +
                                   c.text + "</ResultsSubfolder>\n"));
        EXPECT_EQ(p.m_patient.subfolder, c.folder) << c.text;
        EXPECT_EQ(p.m_patient.resultsSubfolder, c.folder) << c.text;
    }

    // The unknown element is passed over without ending the read, and the two subfolders are read
    // independently of each other.
    SteppedPatient p;
    ReadPatient(p, PatientsXml("    <Subfolder>x</Subfolder>\n    <ResultsSubfolder>/res12/</ResultsSubfolder>\n"
                               "    <Unknown>u</Unknown>\n"));
    EXPECT_EQ(p.m_patient.subfolder, "x/");
    EXPECT_EQ(p.m_patient.resultsSubfolder, "res12/");

    SteppedPatient none;
    // The number attribute " 3 " is trimmed to "3". A Patient with no children leaves both folders
    // empty and lists no feature files.
    ReadPatient(none, PatientsXml("", " 3 "));
    EXPECT_EQ(none.m_patient.number, "3");
    EXPECT_EQ(none.m_patient.subfolder, "");
    EXPECT_EQ(none.m_patient.resultsSubfolder, "");
    EXPECT_TRUE(none.m_featureFiles.empty());
}

TEST_F(ReadPatientConfig, ReadsPeriodGroupsWithOffsetsSortingAndMerging) {
    ScratchDir dir;
    // This file is named through placeholders: %InfoPath%/pat%PatNr%.seizures resolves to
    // info/pat12.seizures.
    ScratchDir::Write(dir.File("info/pat12.seizures"), "7000 7100\n");
    ScratchDir::Write(dir.File("info/early"), "6000\t6100\n");  // before the last group: each group is checked alone
    // infoPath is a global setting, undone by the fixture's ResetProject.
    project.infoPath = dir.File("info");
    // Offsets are added to every period of their group. The first file group's startOffset 10
    // turns 7000 7100 into 7010 7100, and the second turns 6000 6100 into 6010 6100. The
    // timeStrings group becomes 1262304900 to 1262306400.
    const std::string seizures = Container(
        "RealSeizurePeriods",
        Group("timeStamps", Period("5000", "5100") + Period(" 1000\n", "1200")) +
            Group("timeStrings", Period(" 01/01/2010/00:20:00 ", "01/01/2010/00:30:00"),
                  " startOffset=\"-300\" endOffset=\"600\"") +
            Group("timeStamps", Period("1201", "1300")) +
            Group("timeStampsFile", "  %InfoPath%/pat%PatNr%.seizures\n", " startOffset=\"10\"") +
            Group("timeStampsFile", "%InfoPath%/early", " startOffset=\"10\"") +
            Group("timeStamps", "")); // an empty group
    const std::string exclude =
        Container("ExcludePeriods", Group("timeStamps", Period("100", "200") + Period("150", "300")) +
                                        Group("timeStamps", Period("600", "700") + Period("301", "400")));
    const std::string include = Container("IncludePeriods", Group("timeStamps", Period("0", "10000")));

    // One Patient holds all three containers, with the include periods first, to show that their
    // order does not matter.
    const std::string laidOut = PatientsXml(include + seizures + exclude);
    SteppedPatient p;
    ReadPatient(p, laidOut);
    // 01/01/2010/00:20:00 UTC is 1262305200; seizures are sorted, never merged (1201
    // touches 1200)
    const PeriodPairs expectedSeizures{{1000, 1200}, {1201, 1300}, {5000, 5100}, {6010, 6100}, {7010, 7100},
                                       {1262305200 - 300, 1262305800 + 600}};
    // Seizures are kept as written, unlike the exclude periods below, which are merged.
    EXPECT_EQ(ToPairs(p.m_patient.realSeizures), expectedSeizures);
    // 100-200 and 150-300 overlap, 301 touches 300: one period
    EXPECT_EQ(ToPairs(p.m_patient.excludePeriods), (PeriodPairs{{100, 400}, {600, 700}}));
    // A single include period passes through unchanged.
    EXPECT_EQ(ToPairs(p.m_patient.includePeriods), (PeriodPairs{{0, 10000}}));

    // Comments, processing instructions and line breaks do not change what is read.
    for (const std::string& layout : OtherLayouts(laidOut)) {
        // A failure then prints the layout it came from.
        SCOPED_TRACE(layout);
        SteppedPatient q;
        ReadPatient(q, layout);
        EXPECT_EQ(ToPairs(q.m_patient.realSeizures), expectedSeizures);
        EXPECT_EQ(ToPairs(q.m_patient.excludePeriods), (PeriodPairs{{100, 400}, {600, 700}}));
        EXPECT_EQ(ToPairs(q.m_patient.includePeriods), (PeriodPairs{{0, 10000}}));
    }
}

// The file name holds a space, so the placeholders expand inside a name that is not split into
// words.
TEST_F(ReadPatientConfig, PeriodsFileNamesUsePlaceholdersAndBothTimeForms) {
    ScratchDir dir;
    // The file's values run as 100 200, 150 300, two time strings, then a lone 999. Line breaks
    // and tabs only separate values; they do not end periods.
    ScratchDir::Write(dir.File("info/p12 list"), " 100  200 \n\n150\t300\n01/01/2010/00:00:00 01/01/2010/01:00:00 999");
    project.infoPath = dir.File("info");
    SteppedPatient p;
    vec<TimePeriod> periods;
    // The patient is read first so that its number is known when %PatNr% in the file name is
    // expanded.
    ReadPatient(p, PatientsXml(""));
    // Unlike the read of a whole group, the file periods 100 200 and 150 300 stay unmerged even
    // though they overlap.
    p.ReadPeriodsFile("%InfoPath%/p%PatNr% list", periods);
    // time strings and numbers may follow each other; a single last word is ignored (with a warning)
    EXPECT_EQ(ToPairs(periods), (PeriodPairs{{100, 200}, {150, 300}, {1262304000, 1262307600}}));
}

TEST_F(ReadPatientConfig, ASingleValueLeftAtTheEndOfAPeriodsFileIsIgnoredWithAWarning) {
    ScratchDir dir;
    // The second line lost its end, so its start pairs with the next line's start.
    ScratchDir::Write(dir.File("seizures"), "100 100\n300\n400 500\n");
    // The warning goes to standard error, which the child's result captures.
    const ChildResult r = RunInChild([&] {
        SteppedPatient p;
        vec<TimePeriod> periods;
        p.ReadPeriodsFile(dir.File("seizures"), periods);
        // The values pair in file order whatever the lines: 100 100, then 300 400, leaving 500
        // alone.
        EXPECT_EQ(ToPairs(periods), (PeriodPairs{{100, 100}, {300, 400}}));
        // A failed expectation inside the child is not seen by the parent, so it is passed on
        // through the exit status.
        std::exit(::testing::Test::HasFailure() ? 2 : 0);
    });
    EXPECT_EQ(r.status, 0) << r.err;
    // The warning names the file and the value it drops.
    EXPECT_NE(r.err.find(" WARNING: Periods file " + dir.File("seizures") +
                         " ends with a single value (500), which is ignored!\n"),
              std::string::npos)
        << r.err;
}

TEST_F(ReadPatientConfig, APeriodsFileHoldsWholeSecondsOrTimeStringsAndNothingElse) {
    ScratchDir dir;
    const std::string file = dir.File("seizures");
    // A byte order mark before the first value and carriage returns change nothing.
    ScratchDir::Write(file, "\xEF\xBB\xBF" "100\t200\r\n+300 400\r\n");
    SteppedPatient p;
    vec<TimePeriod> periods;
    p.ReadPeriodsFile(file, periods);
    EXPECT_EQ(ToPairs(periods), (PeriodPairs{{100, 200}, {300, 400}}));

    const std::string notWhole =
        "\" is not a whole number of seconds: a time stamp is written as digits with an optional sign and nothing else!";
    const std::string beyond =
        "\" lies beyond the time stamps that can be read, whole seconds from -2147483648 to 2147483647!";
    // fault refers to notWhole or beyond, which outlive the array.
    struct Case {
        const char* text;
        const char* where;  // the line and the period
        const char* token;
        const std::string& fault;
    };
    // Each case gives the word that fails, the line it is on and whether it is the start or the
    // end of its period. Words are split at whitespace only, so in "100, 200" the failing word is
    // "100,". 2147483648 is one past the largest 32-bit value, and a millisecond stamp such as
    // 1262338200000 is refused rather than clamped.
    const Case cases[] = {
        {"100,200\n", "line 1, the start of period 1", "100,200", notWhole},
        {"100, 200\n", "line 1, the start of period 1", "100,", notWhole},
        {"# onset end\n100 200\n", "line 1, the start of period 1", "#", notWhole},
        {"100 200\n15001848OO 15001900\n", "line 2, the start of period 2", "15001848OO", notWhole},
        {"100 200.5\n", "line 1, the end of period 1", "200.5", notWhole},
        // the value that fails, wherever its partner stands
        {"100\n\n1e3\n", "line 3, the end of period 1", "1e3", notWhole},
        {"100 200\n300 -\n", "line 2, the end of period 2", "-", notWhole},
        // a start in seconds makes its end seconds too
        {"100 01/01/2010/00:00:00\n", "line 1, the end of period 1", "01/01/2010/00:00:00", notWhole},
        // a byte order mark is passed over at the start of the file only
        {"100 200\n\xEF\xBB\xBF" "300 400\n", "line 2, the start of period 2", "\xEF\xBB\xBF" "300", notWhole},
        // 32 bits, never clamped
        {"100 2147483648\n", "line 1, the end of period 1", "2147483648", beyond},
        {"1262338200000 1262338290000\n", "line 1, the start of period 1", "1262338200000", beyond},
        // a single value at the end is a value too
        {"100 200\nx\n", "line 2, the start of period 2", "x", notWhole},
    };
    // The same file is rewritten for each case.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        ScratchDir::Write(file, c.text);
        // A bad value ends the run, so each read runs in a child and only its message is checked.
        ExpectError(RunInChild([&] {
                        SteppedPatient q;
                        vec<TimePeriod> read;
                        q.ReadPeriodsFile(file, read);
                    }),
                    "Periods file " + file + ", " + c.where + ": \"" + c.token + c.fault);
    }
}

TEST_F(ReadPatientConfig, ErrorsEndTheRun) {
    ScratchDir dir;
    // The second period starts at 100, the same second as the first. Starts must rise strictly.
    ScratchDir::Write(dir.File("unsorted"), "100 200\n100 300\n");
    const std::string unsorted = dir.File("unsorted");
    // A seizure written end first.
    ScratchDir::Write(dir.File("swapped"), "100 200\n300 250\n");
    // With endOffset -101 the period 100 200 becomes 100 99, ending before it starts.
    ScratchDir::Write(dir.File("short"), "100 200\n");
    ScratchDir::Write(dir.File("seizures"), "100 200\n");
    const std::string overlap = " already happened! Seizures must not overlap, but the seizure ";
    // The day written as "1" instead of "01" does not match the two-digit format.
    ScratchDir::Write(dir.File("times"), "1/1/2010/00:00:00 01/01/2010/01:00:00\n");
    const std::string inverted = " holds a period that ends before it starts";
    const std::string withOffsets = inverted + " once the offsets of its group are added";
    struct Case {
        std::string xml;
        std::string message;
    };
    // The first case has a root that is not Patients. In the others, the overlap checks compare
    // seizures from every group and container together. In the last case, startOffset -60 moves
    // 250 to 190, which then falls inside 100 200 from the other container.
    const Case cases[] = {
        {"<Other>\n</Other>", "Coult not read patient config file - it did not start with a patient definition!"},
        {PatientsXml(Container("ExcludePeriods", Group("timeStampsFile", dir.File("pat%PatNr%.none")))),
         "Periods file " + dir.File("pat12.none") + " does not exist!"},
        {PatientsXml(Container("RealSeizurePeriods", Group("timeStampsFile", unsorted))),
         "Periods have to be sorted, " + unsorted + " isn't! (line 2: period 2, 100 300, does not start after the "
         "period before it, 100 200)"},
        {PatientsXml(Container("ExcludePeriods", Group("timeStampsFile", dir.Path()))),
         "Periods file " + dir.Path() + " could not be read!"},
        {PatientsXml(Container("IncludePeriods", Group("timeStrings", Period("1/1/2010 00:00:00", "x")))),
         "Patients config file patients.xml, line 6, <Start>: the time \"1/1/2010 00:00:00\" should be formatted like "
         "\"DD/MM/YYYY/hh:mm:ss\"!"},
        {PatientsXml(Container("IncludePeriods", Group("timeStampsFile", dir.File("times")))),
         "Periods file " + dir.File("times") + ", line 1, the start of period 1: the time \"1/1/2010/00:00:00\" should "
         "be formatted like \"DD/MM/YYYY/hh:mm:ss\"!"},
        {PatientsXml(Container("RealSeizurePeriods", Group("timeStampsFile", dir.File("swapped")))),
         "Periods file " + dir.File("swapped") + inverted + ": 300 250!"},
        {PatientsXml(Container("ExcludePeriods", Group("timeStampsFile", dir.File("short"), " endOffset=\"-101\""))),
         "Periods file " + dir.File("short") + withOffsets + ": 100 99!"},
        {PatientsXml(Container("IncludePeriods", Group("timeStamps", Period("10", "20") + Period("40", "30")))),
         "Patients config file patients.xml" + inverted + ": 40 30!"},
        {PatientsXml(Container("RealSeizurePeriods",
                               Group("timeStrings", Period("01/01/2010/00:10:00", "01/01/2010/00:10:00"),
                                     " startOffset=\"1\""))),
         "Patients config file patients.xml" + withOffsets + ": 1262304601 1262304600!"},
        // Seizures that overlap, wherever each was written and in whatever order; both
        // ends of a seizure belong to it.
        {PatientsXml(Container("RealSeizurePeriods", Group("timeStampsFile", dir.File("seizures")) +
                                                         Group("timeStamps", Period("150", "160")))),
         "The seizure 150" + overlap + "150 160 in Patients config file patients.xml overlaps the seizure 100 200 in "
         "Periods file " + dir.File("seizures") + "!"},
        {PatientsXml(Container("RealSeizurePeriods", Group("timeStamps", Period("400", "500") + Period("100", "400")))),
         "The seizure 400" + overlap + "400 500 in Patients config file patients.xml overlaps the seizure 100 400 in "
         "Patients config file patients.xml!"},
        {PatientsXml(Container("RealSeizurePeriods", Group("timeStamps", Period("100", "200"))) +
                     Container("RealSeizurePeriods", Group("timeStamps", Period("250", "300"), " startOffset=\"-60\""))),
         "The seizure 190" + overlap + "190 300 in Patients config file patients.xml once the offsets of its group are "
         "added overlaps the seizure 100 200 in Patients config file patients.xml!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.xml);
        ExpectError(RunInChild([&] {
                        SteppedPatient p;
                        // The reader is put on Other for the first case, so ReadPatientConfig must
                        // refuse an element that is not a Patient.
                        auto x = ReaderAt(c.xml, c.xml.rfind("<Other", 0) == 0 ? "Other" : "Patient");
                        p.ReadPatientConfig(x->reader);
                    }),
                    c.message);
    }
}

// --- feature files ---------------------------------------------------------------

DataSource SourceWith(const std::string& name, const std::string& filesPath,
                      std::initializer_list<std::pair<const char*, const char*>> features) {
    // name and type are the same, so messages show both as one word. Features keep their order,
    // and each recording lists its files in that order.
    DataSource ds;
    ds.name = name;
    ds.type = name;
    ds.filesPath = filesPath;
    for (const auto& [abbreviation, extension] : features) {
        Feature f;
        f.m_sAbbreviation = abbreviation;
        f.m_sFileExtension = extension;
        ds.featureSet.push_back(f);
    }
    return ds;
}

// The Subfolder pat%PatNr% becomes pat12/, so files are looked up under each source's filesPath
// plus pat12/.
std::string FeatureFilesXml(const std::string& type, const std::string& text) {
    return PatientsXml("    <Subfolder>pat%PatNr%</Subfolder>\n    <FeatureFiles type=\"" + type + "\">" + text +
                       "</FeatureFiles>\n");
}

using Files = vec<vec<vec<std::string> > >;

TEST_F(PatientFeatureFiles, WildcardListingsArePairedByPosition) {
    ScratchDir dir;
    // notes.txt and x.other match no feature extension, so they are never listed.
    for (const char* f : {"A/pat12/a.f1", "A/pat12/b.f1", "A/pat12/a.f2", "A/pat12/b.f2", "A/pat12/notes.txt",
                          "B/pat12/b.f1", "B/pat12/c.f1", "B/pat12/a.f2", "B/pat12/b.f2", "C/pat12/x.other"})
        ScratchDir::Write(dir.File(f), "");
    const std::string a = dir.File("A/pat12/"), b = dir.File("B/pat12/");
    project.dataSources = {SourceWith("A", dir.File("A"), {{"F1", ".f1"}, {"F2", ".f2"}}),
                           SourceWith("B", dir.File("B"), {{"F1", ".f1"}, {"F2", ".f2"}}),
                           SourceWith("C", dir.File("C"), {{"F1", ".f1"}})};
    SteppedPatient p;
    ReadPatient(p, FeatureFilesXml("wildcard", " *%FeatureFileExtension%\n"));
    // In B, *.f1 finds b.f1 and c.f1 while *.f2 finds a.f2 and b.f2. Files are paired by position
    // in their listings, not by name, so b.f1 goes with a.f2.
    const Files expected = {
        {{a + "a.f1", a + "a.f2"}, {a + "b.f1", a + "b.f2"}},
        {{b + "b.f1", b + "a.f2"}, {b + "c.f1", b + "b.f2"}},
        {},  // nothing matches
    };
    EXPECT_EQ(p.m_featureFiles, expected);

    // Alarm testing lists nothing.
    project.projectType = AlarmTesting;
    // The wildcard is still read, but nothing is listed for any source.
    SteppedPatient alarms;
    ReadPatient(alarms, FeatureFilesXml("wildcard", "*%FeatureFileExtension%"));
    // One empty list is kept for each of the three data sources.
    EXPECT_EQ(alarms.m_featureFiles, (Files{{}, {}, {}}));
}

TEST_F(PatientFeatureFiles, NameListsGiveEveryDataSourceTheWholeList) {
    project.dataSources = {SourceWith("S1", "one", {{"A", ".a"}, {"B", ".b"}}),
                           SourceWith("S2", "two", {{"A", ".a"}, {"B", ".b"}})};
    // An empty type is read the same way as "list".
    for (const char* type : {"list", ""}) {
        SteppedPatient p;
        // Each whitespace-separated word names one recording, and %FeatureAbbr% is replaced by
        // each feature's abbreviation. No directory is listed, so none of these files needs to
        // exist.
        ReadPatient(p, FeatureFilesXml(type, "\n rec1_%FeatureAbbr%.txt\trec2_%FeatureAbbr%_p%PatNr%.txt\n"));
        const Files expected = {
            {{"one/pat12/rec1_A.txt", "one/pat12/rec1_B.txt"}, {"one/pat12/rec2_A_p12.txt", "one/pat12/rec2_B_p12.txt"}},
            {{"two/pat12/rec1_A.txt", "two/pat12/rec1_B.txt"}, {"two/pat12/rec2_A_p12.txt", "two/pat12/rec2_B_p12.txt"}},
        };
        EXPECT_EQ(p.m_featureFiles, expected) << type;
    }
}

TEST_F(PatientFeatureFiles, FilesThatCannotFormRecordingsEndTheRun) {
    ScratchDir dir;
    // Source A has two .f1 files but only one .f2, so its recordings cannot pair up.
    for (const char* f : {"A/pat12/a.f1", "A/pat12/b.f1", "A/pat12/a.f2"}) ScratchDir::Write(dir.File(f), "");
    struct Case {
        DataSource source;
        std::string type;
        std::string message;
    };
    // A source with no features cannot expand %FeatureFileExtension%, whether the files are given
    // as a wildcard or as a list.
    const Case cases[] = {
        {SourceWith("A", dir.File("A"), {{"F1", ".f1"}, {"F2", ".f2"}}), "wildcard",
         "The feature files of the data source \"A\" (type \"A\") do not pair up: the pattern \"*.f1\" finds 2 "
         "files in " + dir.File("A/pat12/") + ", the pattern \"*.f2\" finds 1!"},
        {SourceWith("N", dir.File("A"), {}), "wildcard",
         "The data source \"N\" (type \"N\") has no features in \"features.xml\", so its feature files "
         "\"*%FeatureFileExtension%\" cannot be read!"},
        {SourceWith("N", dir.File("A"), {}), "list",
         "The data source \"N\" (type \"N\") has no features in \"features.xml\", so its feature files "
         "\"*%FeatureFileExtension%\" cannot be read!"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.message);
        ExpectError(RunInChild([&] {
                        project.dataSources = {c.source};
                        SteppedPatient p;
                        auto x = ReaderAt(FeatureFilesXml(c.type, "*%FeatureFileExtension%"), "Patient");
                        p.ReadPatientConfig(x->reader);
                    }),
                    c.message);
    }
}

// --- periods to use ----------------------------------------------------------------

TEST_F(DeterminePeriodsToUse, TakesTheIncludePeriodsLessTheExcludePeriods) {
    struct Case {
        PeriodPairs include, exclude, expected;
    };
    // Both ends of a period are included, so a cut stops one second before the exclude period and
    // starts again one second after it. For example, 1000 2000 less 1500 1600 gives 1000 1499 and
    // 1601 2000. Exclude periods outside the include periods change nothing.
    const Case cases[] = {
        {{{1000, 2000}}, {{1500, 1600}}, {{1000, 1499}, {1601, 2000}}},
        {{{1000, 2000}}, {{900, 1200}}, {{1201, 2000}}},
        {{{1000, 2000}}, {{1800, 2500}}, {{1000, 1799}}},
        {{{1000, 2000}, {3000, 3100}}, {{900, 2500}}, {{3000, 3100}}},
        {{{1000, 2000}}, {{1500, 2000}}, {{1000, 1499}}},
        {{{1000, 2000}}, {{1000, 1000}}, {{1001, 2000}}},
        {{{1000, 2000}}, {{0, 999}, {2001, 3000}}, {{1000, 2000}}},
        {{{1000, 2000}}, {{1100, 1199}, {1300, 1399}}, {{1000, 1099}, {1200, 1299}, {1400, 2000}}},
        {{{1000, 2000}, {3000, 4000}}, {{1900, 3100}}, {{1000, 1899}, {3101, 4000}}},
        {{{5, 10}}, {}, {{5, 10}}},
    };
    for (const auto& c : cases) {
        SteppedPatient p;
        p.m_patient.includePeriods = ToPeriods(c.include);
        p.m_patient.excludePeriods = ToPeriods(c.exclude);
        // Reads only the include and exclude periods set directly above; no XML is involved here.
        p.DeterminePeriodsToUse();
        EXPECT_EQ(ToPairs(p.m_patient.periodsToUse), c.expected)
            << ShowPeriods(c.include) << " less " << ShowPeriods(c.exclude);
    }
}

// The message names the groups that give the include and the exclude periods, each with
// its format as written and the number of periods it holds.
TEST_F(DeterminePeriodsToUse, NoTimeLeftEndsTheRun) {
    // The end of the message lists the groups of each container.
    const std::string noTime =
        "No valid period found! The include periods of the patient less its exclude periods leave no time to "
        "analyse: in patients.xml, <IncludePeriods> holds ";
    struct Case {
        std::string containers;
        std::string groups;  // of the message, after "<IncludePeriods> holds "
        PeriodPairs include = {};  // when given, in place of the include periods read
    };
    // In the third case, 00:15:50 and 00:41:40 in UTC are 950 and 2500 seconds. So the timeStrings
    // exclude 950 to 2500 covers the whole include period 1000 2000.
    const Case cases[] = {
        {"", "no <Periods> group; <ExcludePeriods> holds no <Periods> group."},
        // single seconds count as no time
        {Container("IncludePeriods", Group("timeStamps", Period("5", "5") + Period("9", "9"))),
         "<Periods format=\"timeStamps\"> with 2 periods; <ExcludePeriods> holds no <Periods> group."},
        {Container("IncludePeriods", Group("timeStamps", Period("1000", "2000"))) +
             Container("ExcludePeriods", Group("timeStamps", Period("900", "950")) +
                                             Group("timeStrings", Period("01/01/1970/00:15:50", "01/01/1970/00:41:40"))),
         "<Periods format=\"timeStamps\"> with 1 period; <ExcludePeriods> holds <Periods format=\"timeStamps\"> with 1 "
         "period, <Periods format=\"timeStrings\"> with 1 period."},
        // ends before it starts, which the reading refuses: a negative sum is no time either
        {"", "no <Periods> group; <ExcludePeriods> holds no <Periods> group.", {{2000, 1000}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.containers + ShowPeriods(c.include));
        auto r = RunInChild([&] {
            SteppedPatient p;
            // The number " 12 " is trimmed, giving the log prefix pat12 that is checked below.
            ReadPatient(p, PatientsXml(c.containers, " 12 "));  // sets the log prefix
            // Put in after the read, since the read itself would refuse a period that ends before
            // it starts.
            if (!c.include.empty()) p.m_patient.includePeriods = ToPeriods(c.include);
            p.DeterminePeriodsToUse();
        });
        ExpectError(r, noTime + c.groups);
        EXPECT_NE(r.err.find(" pat12 ERROR: "), std::string::npos) << r.err;
    }
}

// --- the example project ----------------------------------------------------------

TEST(ExampleProject, ReadsCleanly) {
    // This test has no fixture, so it resets the project and sets the zone itself, and resets
    // again at the end.
    ResetProject();
    SetZone("UTC");
    // Its paths are relative to the repository root.
    const auto previous = std::filesystem::current_path();
    std::filesystem::current_path(CALVORIN_SOURCE_DIR);
    af.m_sProjectPath = "examples/demo";
    {
        xml::Reader reader("examples/demo/project.xml");
        af.ReadProjectConfig(reader);
    }
    // Fills dataSources and their feature sets. The patient's feature files depend on these.
    af.ReadDataSourceDefinitions();
    EXPECT_EQ(project.projectType, OnlineOptimizing);
    EXPECT_EQ(project.resultsPath, "examples/demo/results");
    EXPECT_EQ(project.maximumBlockLength, 3600);
    EXPECT_EQ(project.SOPs, (vec<long>{600, 1200, 1800}));
    EXPECT_EQ(project.SPHs, (vec<long>{60, 300}));
    EXPECT_EQ(project.dataProcessors.size(), 1u);
    ASSERT_EQ(project.dataSources.size(), 2u);
    EXPECT_EQ(project.dataSources[0].featureSet.size(), 2u);
    EXPECT_EQ(project.dataSources[0].featureSet[1].getColumnsBefore(), 1);
    EXPECT_EQ(project.dataSources[1].featureSet.size(), 1u);

    SteppedPatient p;
    {
        xml::Reader reader("examples/demo/patients.xml");
        // Skips forward to the first Patient element, because ReadPatientConfig expects to start
        // on one.
        while (xml::Advance(reader) && xml::Name(reader) != "Patient") {
        }
        p.ReadPatientConfig(reader);
    }
    // Needs the include and exclude periods read just before.
    p.DeterminePeriodsToUse();
    std::filesystem::current_path(previous);

    EXPECT_EQ(p.m_patient.number, "1");
    EXPECT_EQ(p.m_patient.subfolder, "pat1/");
    EXPECT_EQ(p.m_patient.resultsSubfolder, "pat1/");
    const std::string eeg = "examples/demo/features/eeg/pat1/", ecg = "examples/demo/features/ecg/pat1/";
    const Files expected = {{{eeg + "rec01.eng.txt", eeg + "rec01.var.txt"},
                             {eeg + "rec02.eng.txt", eeg + "rec02.var.txt"},
                             {eeg + "rec03.eng.txt", eeg + "rec03.var.txt"}},
                            {{ecg + "rec01.hr"}, {ecg + "rec02.hr"}, {ecg + "rec03.hr"}}};
    EXPECT_EQ(p.m_featureFiles, expected);
    // The seizures come out sorted by start.
    EXPECT_EQ(ToPairs(p.m_patient.realSeizures), (PeriodPairs{{1262338200, 1262338290},
                                                            {1262376900, 1262376960},
                                                            {1262440800, 1262440920},
                                                            {1262488800, 1262488875},
                                                            {1262537100, 1262537200}}));
    // The hour from 1262426400 to 1262429999 is cut out of the include time; 1262304000 is
    // 01/01/2010/00:00:00 UTC.
    EXPECT_EQ(ToPairs(p.m_patient.periodsToUse), (PeriodPairs{{1262304000, 1262426399}, {1262430000, 1262563199}}));
    // Undoes the settings read from the example project, so later tests start from a clean
    // project.
    ResetProject();
}

}  // namespace
