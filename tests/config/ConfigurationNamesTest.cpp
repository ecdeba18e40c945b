// The layout of the three configuration files: each slip in it, checked on the element
// read whole, ends the run or warns with the message that names where it is.
#include "config/ConfigurationNames.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <span>
#include <string>
#include <vector>

#include "base/XmlReader.h"
#include "support/CaseName.h"
#include "support/ChildProcess.h"
#include "support/LogMessages.h"

namespace {

// One faulty layout: which file's vocabulary reads it, the text, the exit status expected (1 ends
// the run, 0 goes on) and the single log line, or an empty string when nothing is logged.
struct Slip {
    const char* name;
    const XmlVocabulary* file;
    std::string xml;
    int status;
    std::string message;  // the one log line, "ERROR: ..." or "WARNING: ..."
};

// Lets gtest show a failing parameter by its name instead of dumping its bytes.
void PrintTo(const Slip& s, std::ostream* os) { *os << s.name; }

const std::string kPatientsHead = "<Patients>\n<Patient number=\"7\">\n";  // the patient at line 2
const std::string kInclude = "<IncludePeriods>\n<Periods format=\"timeStamps\">\n";  // lines 3 and 4
const std::string kTail = "</Periods>\n</IncludePeriods>\n</Patient>\n</Patients>\n";
const std::string kWhere = " in <Periods format=\"timeStamps\"> (line 4) in <IncludePeriods> (line 3) in "
                           "<Patient number=\"7\"> (line 2)";
const std::string kProjectHead = "<Project type=\"OnlineOptimizing\">\n<DataSources>\n";  // lines 1 and 2
const std::string kSource = "<DataSource type=\"EEG\" name=\"Scalp\">\n";                // line 3
const std::string kFeaturesHead = "<DataSources>\n<DataSource type=\"EEG\">\n<Feature>\n";  // lines 1 to 3
// The ending shared by every "given twice" error.
const std::string kLost = ": it is read once there, so one of them would be lost!";

const Slip kSlips[] = {
    // A period: one start and one end, and nothing of it anywhere else.
    {"a period without its end", &kPatientsFileNames,
     kPatientsHead + kInclude + "<Period>\n<Start>1</Start>\n</Period>\n" + kTail, 1,
     "ERROR: <Period> at line 5 of F" + kWhere + " has no <End>: it must hold <Start> and <End>, once each!"},
    {"a period without its start", &kPatientsFileNames,
     kPatientsHead + kInclude + "<Period><End>1</End></Period>\n" + kTail, 1,
     "ERROR: <Period> at line 5 of F" + kWhere + " has no <Start>: it must hold <Start> and <End>, once each!"},
    {"two starts in a period", &kPatientsFileNames,
     kPatientsHead + kInclude + "<Period>\n<Start>1</Start>\n<Start>2</Start>\n<End>3</End>\n</Period>\n" + kTail, 1,
     "ERROR: <Start> at lines 6 and 7 of F is given twice in <Period> (line 5)" + kWhere + kLost},
    {"a start outside a period", &kPatientsFileNames, kPatientsHead + kInclude + "<Start>1</Start>\n" + kTail, 1,
     "ERROR: <Start> at line 5 of F stands in <Periods format=\"timeStamps\"> (line 4) in <IncludePeriods> (line 3) "
     "in <Patient number=\"7\"> (line 2), but it belongs in <Period>!"},
    {"a period outside a group", &kPatientsFileNames,
     kPatientsHead + "<ExcludePeriods>\n<Period><Start>1</Start><End>2</End></Period>\n</ExcludePeriods>\n"
                     "</Patient>\n</Patients>\n",
     1,
     "ERROR: <Period> at line 4 of F stands in <ExcludePeriods> (line 3) in <Patient number=\"7\"> (line 2), but it "
     "belongs in <Periods>!"},
    {"a group outside a container", &kPatientsFileNames,
     kPatientsHead + "<Periods format=\"timeStamps\"/>\n</Patient>\n</Patients>\n", 1,
     "ERROR: <Periods> at line 3 of F stands in <Patient number=\"7\"> (line 2), but it belongs in "
     "<RealSeizurePeriods> or <ExcludePeriods> or <IncludePeriods>!"},
    {"a container in a container of another kind", &kPatientsFileNames,
     kPatientsHead + "<IncludePeriods>\n<RealSeizurePeriods/>\n</IncludePeriods>\n</Patient>\n</Patients>\n", 1,
     "ERROR: <RealSeizurePeriods> at line 4 of F stands in <IncludePeriods> (line 3) in <Patient number=\"7\"> "
     "(line 2), but it belongs in <Patient>!"},
    {"a container in one of its kind", &kPatientsFileNames,
     kPatientsHead + "<ExcludePeriods>\n<ExcludePeriods/>\n</ExcludePeriods>\n</Patient>\n</Patients>\n", 1,
     "ERROR: <ExcludePeriods> at line 4 of F stands in <ExcludePeriods> (line 3) in <Patient number=\"7\"> (line 2), "
     "but it belongs in <Patient>!"},
    {"a patient in a patient", &kPatientsFileNames,
     kPatientsHead + "<Patient number=\"8\">\n</Patient>\n</Patient>\n</Patients>\n", 1,
     "ERROR: <Patient> at line 3 of F stands in <Patient number=\"7\"> (line 2), but it belongs in <Patients>!"},
    {"two subfolders", &kPatientsFileNames,
     kPatientsHead + "<Subfolder>a</Subfolder>\n<Subfolder>b</Subfolder>\n</Patient>\n</Patients>\n", 1,
     "ERROR: <Subfolder> at lines 3 and 4 of F is given twice in <Patient number=\"7\"> (line 2)" + kLost},
    {"a subfolder in a container", &kPatientsFileNames,
     kPatientsHead + "<IncludePeriods>\n<Subfolder>a</Subfolder>\n</IncludePeriods>\n</Patient>\n</Patients>\n", 0,
     "WARNING: <Subfolder> at line 4 of F stands in <IncludePeriods> (line 3) in <Patient number=\"7\"> (line 2), "
     "where it has no effect: it takes effect in <Patient>. It is passed over!"},
    // An unknown name is passed over with all it holds, and nothing else.
    {"a misspelt period", &kPatientsFileNames,
     kPatientsHead + kInclude + "<Peroid><Start>1</Start></Peroid>\n" + kTail, 0, ""},

    // "project.xml": settings read once, each where it takes effect.
    {"two SOPs", &kProjectFileNames, "<Project type=\"OnlineOptimizing\">\n<SOPs>1m</SOPs>\n<SOPs>2m</SOPs>\n</Project>",
     1, "ERROR: <SOPs> at lines 2 and 3 of F is given twice in <Project type=\"OnlineOptimizing\"> (line 1)" + kLost},
    {"two thresholds", &kProjectFileNames,
     kProjectHead + kSource + "<Thresholds>1</Thresholds>\n<Thresholds>2</Thresholds>\n"
                              "</DataSource>\n</DataSources>\n</Project>",
     1,
     "ERROR: <Thresholds> at lines 4 and 5 of F is given twice in <DataSource type=\"EEG\"> (line 3) in "
     "<DataSources> (line 2)" + kLost},
    {"a data source outside the data sources", &kProjectFileNames,
     "<Project type=\"OnlineOptimizing\">\n" + kSource + "</DataSource>\n</Project>", 1,
     "ERROR: <DataSource> at line 2 of F stands in <Project type=\"OnlineOptimizing\"> (line 1), but it belongs in "
     "<DataSources>!"},
    {"prediction parameters in a data source", &kProjectFileNames,
     kProjectHead + kSource + "<PredictionParameters/>\n</DataSource>\n</DataSources>\n</Project>", 0,
     "WARNING: <PredictionParameters> at line 4 of F stands in <DataSource type=\"EEG\"> (line 3) in <DataSources> "
     "(line 2), where it has no effect: it takes effect in <Project>. It is passed over!"},
    {"thresholds in the project", &kProjectFileNames,
     "<Project type=\"OnlineOptimizing\">\n<Thresholds>1</Thresholds>\n</Project>", 0,
     "WARNING: <Thresholds> at line 2 of F stands in <Project type=\"OnlineOptimizing\"> (line 1), where it has no "
     "effect: it takes effect in <DataSource>. It is passed over!"},
    {"a project in the project", &kProjectFileNames,
     "<Project type=\"OnlineOptimizing\">\n<DataSources>\n<Project/>\n</DataSources>\n</Project>", 0,
     "WARNING: <Project> at line 3 of F stands in <DataSources> (line 2), where it has no effect: it takes effect "
     "only as the root of the file. It is passed over!"},

    // "features.xml".
    {"two file extensions", &kFeaturesFileNames,
     kFeaturesHead + "<FileExtension>.a</FileExtension>\n<FileExtension>.b</FileExtension>\n"
                     "</Feature>\n</DataSource>\n</DataSources>",
     1,
     "ERROR: <FileExtension> at lines 4 and 5 of F is given twice in <Feature> (line 3) in <DataSource type=\"EEG\"> "
     "(line 2)" + kLost},
    {"a feature outside a data source", &kFeaturesFileNames, "<DataSources>\n<Feature/>\n</DataSources>", 0,
     "WARNING: <Feature> at line 2 of F stands in <DataSources> (line 1), where it has no effect: it takes effect in "
     "<DataSource>. It is passed over!"},
};

// Value-parameterised fixture; each kSlips entry becomes one test.
class LayoutSlips : public ::testing::TestWithParam<Slip> {};

// Runs in a child so that a slip which ends the run can be seen through its exit status and
// standard error.
TEST_P(LayoutSlips, EndTheRunOrWarnNamingWhereTheyAre) {
    const Slip& s = GetParam();
    const ChildResult r = RunInChild([&] {
        xml::Reader reader(s.xml, "F");
        // Stops on the first start tag, the root, so that Read takes the whole root element.
        while (xml::Advance(reader) && !xml::OnStartTag(reader)) {
        }
        // Read gathers the element with everything it holds; CheckLayout then walks the result and
        // reports the slips.
        const XmlElement root = s.file->Read(reader, "F");
        s.file->CheckLayout(root, {}, "F");
    });
    EXPECT_TRUE(r.exited);
    EXPECT_EQ(r.status, s.status) << r.err;
    // LogMessages pulls the log lines out of standard error; the run must log exactly the one
    // message, or nothing when the message is empty.
    EXPECT_EQ(LogMessages(r.err), s.message.empty() ? std::vector<std::string>{} : std::vector<std::string>{s.message});
}

// CaseName turns each slip's description into the test's name.
INSTANTIATE_TEST_SUITE_P(InTheThreeFiles, LayoutSlips, ::testing::ValuesIn(kSlips),
                         [](const ::testing::TestParamInfo<Slip>& info) { return CaseName(info.param.name); });

// The element read whole: what each child holds, where it stands, and nothing of what
// an unknown element holds.
TEST(LayoutSlips, AnElementIsReadWholeWithoutUnknownOnes) {
    // Start comes after End here, and its text has blanks around it; the misspelt Peroid holds a
    // Start and an End of its own, which must not reach the result.
    xml::Reader reader(kPatientsHead + kInclude + "<Period>\n<End>2</End><Start> 1 </Start>\n</Period>\n" +
                           "<Peroid><Start>3</Start><End>4</End></Peroid>\n" + kTail,
                       "F");
    // Stops on Patient rather than the root, so Read takes an inner element and must stop at that
    // element's own end.
    while (xml::Advance(reader) && xml::Name(reader) != "Patient") {
    }
    const XmlElement patient = kPatientsFileNames.Read(reader, "F");
    // After Read the reader stands on the end tag of the element it read.
    EXPECT_TRUE(xml::OnEndTag(reader));
    EXPECT_EQ(xml::Name(reader), "Patient");
    EXPECT_EQ(patient.Attribute("number"), "7");
    // The Patient holds only IncludePeriods.
    ASSERT_EQ(patient.children.size(), 1u);
    // children[0] is IncludePeriods, and its first child is the Periods group.
    const XmlElement& group = patient.children[0].children.at(0);
    EXPECT_EQ(group.Shown(), "<Periods format=\"timeStamps\">");
    // The group holds only the Period: the unknown Peroid is dropped, with its Start and End.
    ASSERT_EQ(group.children.size(), 1u);
    const XmlElement& period = group.children[0];
    // line is where the element's start tag stands.
    EXPECT_EQ(period.line, 5);
    // The text is kept as written, blanks included; trimming is left to whoever reads it.
    EXPECT_EQ(period.Child("Start")->text, " 1 ");
    EXPECT_EQ(period.Child("Start")->textLine, 6);
    // Child finds by name, whatever the order: End came before Start.
    EXPECT_EQ(period.Child("End")->text, "2");
}

}  // namespace

namespace docs {

// Joins the non-empty names as `<a>` conj `<b>` and skips empty entries; it gives an empty string
// when nothing is left. For example, {"A", "", "B"} with "or" gives "`<A>` or `<B>`".
std::string Names(std::span<const std::string_view> names, const char* conjunction) {
    std::string list;
    for (std::string_view n : names)
        if (!n.empty()) list += (list.empty() ? "`<" : std::string(" ") + conjunction + " `<") + std::string(n) + ">`";
    return list;
}

// The docs' table of a file's layout, as its description gives it.
std::string Table(std::span<const XmlElementNames> file) {
    // The header and separator rows of a Markdown table; the docs must match them character for
    // character.
    std::string table = "| Element | Stands in | How often there | Must hold | Elsewhere |\n|---|---|---|---|---|\n";
    // One row per element description, in the order of the span.
    for (const XmlElementNames& e : file) {
        // The root rows read "the root of the file" and "once". Other rows list their parents
        // joined by "or", and read "at most once" for Occurs::Once or "any number" otherwise. The
        // holds column stays empty or ends in ", once each". Refused misplacement reads "ends the
        // run", and anything else "a warning; passed over".
        const std::string holds = Names(e.holds, "and");
        table += "| `<" + std::string(e.element) + ">` | " +
                 (e.IsRoot() ? "the root of the file" : Names(e.parents, "or")) + " | " +
                 (e.IsRoot() ? "once" : e.occurs == Occurs::Once ? "at most once" : "any number") + " |" +
                 (holds.empty() ? "" : " " + holds + ", once each") + " | " +
                 (e.misplaced == Misplaced::Refused ? "ends the run" : "a warning; passed over") + " |\n";
    }
    return table;
}

}  // namespace docs

// docs/projects.md shows the layout that the walks and the checks follow.
TEST(ConfigurationNames, TheDocsShowTheLayoutOfEachFile) {
    // Reads the whole docs file from the source tree; the test stops if it cannot be opened.
    std::ifstream in(std::string(CALVORIN_SOURCE_DIR) + "/docs/projects.md");
    ASSERT_TRUE(in);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Each heading as it appears in the docs, paired with that file's element descriptions.
    const std::pair<const char*, std::span<const XmlElementNames>> files[] = {
        {"\"project.xml\":", configuration_names::kProjectFile},
        {"\"features.xml\":", configuration_names::kFeaturesFile},
        {"\"patients.xml\":", configuration_names::kPatientsFile},
    };
    for (const auto& [heading, file] : files) {
        // The heading must stand on a line of its own, followed by a blank line and the start of
        // the table's header.
        const std::string::size_type at = text.find("\n" + std::string(heading) + "\n\n| Element | Stands in");
        ASSERT_NE(at, std::string::npos) << heading;
        const std::string::size_type start = text.find('|', at);
        // The table runs from its first '|' up to and including the newline before the first blank
        // line, so it ends in "\n" just as docs::Table does.
        const std::string table = text.substr(start, text.find("\n\n", start) + 1 - start);
        EXPECT_EQ(table, docs::Table(file)) << heading;
    }
}

// A file given by mistake, or made to flood the reader, is not read into memory to its
// end: an element read whole holds at most so many known elements, at any depth.
TEST(LayoutSlips, AnElementOfMoreElementsThanAnyConfigurationEndsTheRun) {
    // Each period holds three elements: Period, Start and End.
    const std::string periods = "<Period><Start>1</Start><End>2</End></Period>\n";
    const std::string xml = kPatientsHead + kInclude + periods + periods + periods + kTail;
    // Each call reads the Patient in a child, with mostElements as the limit passed to Read.
    auto read = [&xml](int mostElements) {
        return RunInChild([&] {
            xml::Reader reader(xml, "F");
            while (xml::Advance(reader) && xml::Name(reader) != "Patient") {
            }
            kPatientsFileNames.Read(reader, "F", mostElements);
        });
    };
    // The container, the group, and three periods of three elements each.
    EXPECT_EQ(read(11).status, 0);
    ExpectError(read(10), "<Patient> at line 2 of F holds more than 10 elements, more than any configuration holds!");
}
