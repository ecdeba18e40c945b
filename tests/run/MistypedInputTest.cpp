// Ordinary mistakes in a project a user writes, each on a copy of the example project:
// every one ends with a message that names the file and what is wrong, never with
// results that look complete but are not; names that the program passes over warn
// without changing any result.
#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "support/ChildProcess.h"
#include "support/DemoCopy.h"
#include "support/LogMessages.h"
#include "support/ScratchDir.h"
#include "support/TimeZone.h"

namespace {

namespace fs = std::filesystem;

// One case of the table below: which demo file to damage and how, and what the run must then do.
// The parameterised test applies the device link first, then the rewrite, then the edit, so a
// rewrite may produce the very text that `from` is then looked up in. Fields with defaults may be
// left off; fields before them may not.
struct Mistake {
    // Printed by PrintTo in failure reports and turned into the test's name by CaseName at
    // instantiation, so two entries whose names map to the same test name would clash.
    const char* name;
    // Path of the damaged file below the copy's demo folder, in the form DemoCopy::File, Edit and
    // Rewrite are given it, for example "info/pat1.seizures" or "features/ecg/pat1/rec02.hr".
    const char* file;
    // DemoCopy::Edit replaces `from` by `to`; an empty `from` skips the edit, which is how
    // rewrite-only and device-only entries leave `to` unused.
    std::string from, to;
    // Expected exit status. With 1 the test also demands exactly one ERROR line, standing last on
    // both streams; with 0 and no sameResults it demands the ECG complete-periods result file
    // instead.
    int status;
    // Left empty when the run must print nothing to match; a "{working folder}" placeholder in it
    // is replaced with the canonical working folder before matching.
    std::string message;  // the line after the log's time and prefix, on standard error
    // The run writes every result file as the untouched copy does, and nothing on
    // standard error.
    bool sameResults = false;
    // The whole file rewritten, before the edit (which an empty `from` leaves out).
    std::string (*rewrite)(const std::string&) = nullptr;
    // In place of the file: a link to this device.
    const char* device = nullptr;
};

// gtest finds this overload by argument-dependent lookup in the same namespace and uses it
// whenever it prints a Mistake parameter, so a failure report names the case instead of dumping
// the struct's bytes.
void PrintTo(const Mistake& m, std::ostream* os) { *os << m.name; }

// File names as the program prints them in its messages. They must stay defined above kMistakes:
// namespace-scope objects of one file are initialised in order of definition, and the table
// concatenates these strings while it is being built.
const std::string kProject = DemoCopy::Shown("project.xml");
const std::string kFeatures = DemoCopy::Shown("features.xml");
const std::string kPatients = DemoCopy::Shown("patients.xml");
const std::string kSeizures = DemoCopy::Shown("info/pat1.seizures");
// Shared middle of the missing-setting errors; each use puts a blank before it and appends what
// the type needs, such as "it for its results!" or "at least one SOP!".
const std::string kNeeds = "is missing or empty: the project type \"OnlineOptimizing\" needs ";
// Opens a parenthesis and leaves it open: messages for list settings append kListForm and then
// ")!", others append ")!" directly, so one explanation closes correctly in both kinds of message.
const std::string kNumberForm =
    " (a number is written like 12, -0.5 or 2.5e-3, without a unit, and may be an expression such as 2*1.5 worked "
    "out from left to right";
// The same open-parenthesis form as kNumberForm, for settings read as durations; by its own units,
// 1h30m is 5400 seconds and 2*1h is 7200.
const std::string kDurationForm =
    " (a duration is a number of seconds or a number directly followed by one of the units s, m, h or d, and may be "
    "an expression such as 1h30m or 2*1h";
// Begins with a semicolon so it continues the explanation inside the parenthesis opened by
// kNumberForm or kDurationForm, before the closing ")!".
const std::string kListForm =
    "; the items of a list are separated by blanks or line breaks, and a range is written first:step:last";
// Tail for time stamps that are not plain integers; the quoted text before it is the whole
// offending value, such as "1262376900,1262376960" when a comma replaces the tab.
const std::string kNotWhole =
    " is not a whole number of seconds: a time stamp is written as digits with an optional sign and nothing else!";
// Tail for integers outside the signed 32-bit range: both 9999999999 and the millisecond stamp
// 1262338200000 exceed 2147483647.
const std::string kBeyond =
    " lies beyond the time stamps that can be read, whole seconds from -2147483648 to 2147483647!";
// Closes with ")!" itself, unlike kNumberForm, so it is appended last, after the reason a time
// string names no real time.
const std::string kTimeRanges =
    " (DD/MM/YYYY/hh:mm:ss: the day from 01 to the last of its month, the month from 01 to 12, the hour from 00 to "
    "23, the minute and the second from 00 to 59)!";
// The exact list printed after an unknown or absent project type; the lower-case type entry and
// the entry that moves the type onto <DataSources> both end with it.
const std::string kSupportedTypes =
    "OfflineOptimizing, OfflineTesting, OnlineOptimizing, OnlineOptimizingDovid, OnlineOptimizingQuandel, "
    "OnlineTesting, DiffOptimizing, CombinedOptimizingOr, CombinedOptimizingAnd, DirectCombinedOptimizingOr, "
    "DirectCombinedOptimizingAnd, AlarmTesting, CircadianPredictionOptimizing, VigilancePredictionOptimizing.";
// Anchor that Declaring and the external-DTD entry search for, and the first line of the file the
// no-patient entry writes from scratch; Replaced throws if a demo file lacks it.
const std::string kDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>";
const std::string kEntityRefused =
    "; is not read: write the text it stands for in its place (values read only the entities &amp;, &lt;, &gt;, "
    "&quot; and &apos; and character references such as &#233;)!";
// Starts with the closing quote of the entity's name, so a message is built as the text up to the
// name, the name itself, and then this string.
const std::string kDeclaresEntity =
    "\", and these files use none of their own: write the text it stands for in its place";
// Second ECG recording of patient 1: the text-line, decimal-comma, unreadable-value,
// trailing-column and sample-distance entries edit it, and their messages name it.
const std::string kHeartRate = DemoCopy::Shown("features/ecg/pat1/rec02.hr");
// Tail for values in feature files; the quoted text before it is the value up to its blank, tab or
// line end, such as "68.3631bpm" or "71,2631".
const std::string kFeatureNumberForm =
    " is not a number (numbers are written with a decimal point \".\" and end at a blank, a tab or the line end)!";
// Last ECG recording of patient 1; its final sample line is the anchor for entries that append to
// or alter the end of a feature file.
const std::string kLastHeartRate = DemoCopy::Shown("features/ecg/pat1/rec03.hr");

// The text with its one occurrence of `from` replaced.
std::string Replaced(std::string text, const std::string& from, const std::string& to) {
    // Only the first occurrence is replaced. When `from` is absent, find gives npos and
    // std::string::replace throws std::out_of_range, so a rewrite whose anchor is not in the demo
    // file stops the test with an exception instead of leaving the file as it was.
    return text.replace(text.find(from), from.size(), to);
}

// The file with a document type declaration behind its XML declaration.
std::string Declaring(const std::string& doctype, const std::string& text) {
    // The doctype goes on its own line straight after the XML declaration, which is the line the
    // entity entries expect the refusal to name.
    return Replaced(text, kDeclaration, kDeclaration + "\n" + doctype);
}

// The file without any white space between two tags.
std::string OnOneLine(const std::string& text) { return std::regex_replace(text, std::regex(R"(>\s+<)"), "><"); }

// The demo's project as a combined type, which needs one FPRmax, with its two
// prediction parameters.
std::string CombinedAnd(const std::string& text) {
    // Unlike Replaced, regex_replace changes every match and returns the text unchanged when
    // nothing matches.
    std::string combined = std::regex_replace(text, std::regex("type=\"OnlineOptimizing\""),
                                              "type=\"CombinedOptimizingAnd\"");
    // Cuts FPRmaxs to the single 0.03 and adds the block right after it, so the project reads
    // combinationWindowLength 5m (300 seconds) and minCombinationDistance 1m (60 seconds); the
    // combination entries then edit ">5m<" and ">1m</Parameter>" inside this block.
    return std::regex_replace(combined, std::regex("<FPRmaxs>0.03 0.15</FPRmaxs>"),
                              "<FPRmaxs>0.03</FPRmaxs>\n  <PredictionParameters>\n"
                              "    <Parameter name=\"combinationWindowLength\">5m</Parameter>\n"
                              "    <Parameter name=\"minCombinationDistance\">1m</Parameter>\n"
                              "  </PredictionParameters>");
}
// Setting names as the messages word them for the two prediction parameters that CombinedAnd adds,
// each followed by the project file's shown path.
const std::string kCombinedAnd = "\"combinationWindowLength\" of the PredictionParameters in " + kProject;
const std::string kMinDistance = "\"minCombinationDistance\" of the PredictionParameters in " + kProject;
// Tail when a single value is negative; kNoneNegative below serves settings read as lists or
// ranges, where one item among several is at fault.
const std::string kNotNegative = ", but it cannot be negative!";
const std::string kNoneNegative = ", but none can be negative!";
// Tail for expressions such as 0/0 that evaluate to nan; the message before it already quotes the
// text and says it gives nan.
const std::string kNoNumber = ", no number at all (0/0 and the like have no value)!";
// The demo's online type together with its timeBeforeSeizure of -1; the offline entries replace
// both in one edit, so the type and the value change together.
const std::string kOffline = "type=\"OnlineOptimizing\" timeBeforeSeizure=\"-1\"";
// Ends with a slash so a file name can follow directly, as "rec01.eng.txt" does in the
// block-length message.
const std::string kEEGFiles = DemoCopy::Shown("features/eeg/pat1/");

// More between two tags than any value holds: a value split by 10001 comments (10002
// pieces), and a value of 10000001 bytes split by one comment.
std::string CommentsInAValue(const std::string& text) {
    // Each empty comment is seven bytes, so the 10001 of them add 70007 bytes: far below the
    // 10000000-byte limit that ALongValue reaches, so only the count of pieces can trigger the
    // refusal.
    std::string comments;
    for (int i = 0; i < 10001; ++i) comments += "<!---->";
    // Inserted right after "10m", so the rest of the SOPs range still follows the comments; the
    // anchor "<SOPs>10m" must be in the file or Replaced throws.
    return Replaced(text, "<SOPs>10m", "<SOPs>10m" + comments);
}
std::string ALongValue(const std::string& text) {
    // 5000000 + 5000001 = 10000001 bytes, one more than the 10000000 in the expected message; each
    // half alone stays under that limit, so the refusal has to come from the text on both sides of
    // the comment taken together.
    return Replaced(text, "<Subfolder>pat%PatNr%",
                    "<Subfolder>" + std::string(5000000, 'a') + "<!---->" + std::string(5000001, 'a'));
}

// Fields are given by position, so an entry that needs `rewrite` must write out `sameResults` (as
// false) before it, and one that needs `device` must write both; fields left off take the defaults
// of Mistake. A lambda without captures converts to the `rewrite` function pointer. Message parts
// joined with + are the lines the run must print in that order, a warning before the error it
// leads to.
const Mistake kMistakes[] = {
    // Misspelt names: the warning, then the error of the setting that is now missing.
    {"ResultPath", "project.xml", "<ResultsPath>examples/demo/results</ResultsPath>",
     "<ResultPath>examples/demo/results</ResultPath>", 1,
     Warning("Unknown element <ResultPath> in " + kProject + " is passed over!") +
         Error("The setting \"ResultsPath\" in " + kProject + " " + kNeeds + "it for its results!")},
    {"SOP", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOP>10m:10m:30m</SOP>", 1,
     Warning("Unknown element <SOP> in " + kProject + " is passed over!") +
         Error("The setting \"SOPs\" in " + kProject + " " + kNeeds + "at least one SOP!")},
    {"Abbrevation", "features.xml", "<Abbreviation>hr</Abbreviation>", "<Abbrevation>hr</Abbrevation>", 1,
     Warning("Unknown element <Abbrevation> in " + kFeatures + " is passed over!") +
         Error("Feature 1 of the data source type \"ECG\" in " + kFeatures +
               " has no \"Abbreviation\": the project type \"OnlineOptimizing\" names every feature by it!")},
    {"timeAfterSiezure", "project.xml", "timeAfterSeizure=", "timeAfterSiezure=", 0,
     Warning("Unknown attribute timeAfterSiezure of <Project> in " + kProject + " is passed over!")},
    {"RealSiezurePeriods", "patients.xml", "RealSeizurePeriods>\n      <Periods format=\"timeStampsFile\">"
                                           "%InfoPath%/pat%PatNr%.seizures</Periods>\n    </RealSeizurePeriods",
     "RealSiezurePeriods>\n      <Periods format=\"timeStampsFile\">%InfoPath%/pat%PatNr%.seizures</Periods>\n"
     "    </RealSiezurePeriods",
     0, Warning("Unknown element <RealSiezurePeriods> in " + kPatients + " is passed over!")},

    // Settings without which the type gives no result.
    {"empty ResultsPath", "project.xml", "<ResultsPath>examples/demo/results</ResultsPath>",
     "<ResultsPath> </ResultsPath>", 1,
     Error("The setting \"ResultsPath\" in " + kProject + " " + kNeeds + "it for its results!")},
    {"no SPHs", "project.xml", "  <SPHs>1m 5m</SPHs>\n", "", 1,
     Error("The setting \"SPHs\" in " + kProject + " " + kNeeds + "at least one SPH!")},
    {"no thresholds", "project.xml", "<Thresholds direction=\"up\" stayAboveBelowTime=\"1\">80 85 90</Thresholds>",
     "<Thresholds direction=\"up\" stayAboveBelowTime=\"1\"></Thresholds>", 1,
     Error("The setting \"Thresholds\" in " + kProject + " of the data source \"Heart rate\" " + kNeeds +
           "at least one threshold!")},

    // Periods.
    {"a value missing in a periods file", "info/pat1.seizures", "1262376900\t1262376960\n", "1262376900\n", 0,
     Warning("Periods file " + kSeizures + " ends with a single value (1262537200), which is ignored!")},
    {"a seizure written end first", "info/pat1.seizures", "1262440800\t1262440920", "1262440920\t1262440800", 1,
     Error("Periods file " + kSeizures + " holds a period that ends before it starts: 1262440920 1262440800!")},
    {"an exclude period written end first", "patients.xml",
     "<Start>1262426400</Start>\n          <End>1262429999</End>",
     "<Start>1262429999</Start>\n          <End>1262426400</End>", 1,
     Error("Patients config file " + kPatients +
           " holds a period that ends before it starts: 1262429999 1262426400!")},
    {"a seizure that ends before it starts once widened", "patients.xml",
     "<Periods format=\"timeStampsFile\">", "<Periods format=\"timeStampsFile\" startOffset=\"100\">", 1,
     Error("Periods file " + kSeizures +
           " holds a period that ends before it starts once the offsets of its group are added: 1262338300 "
           "1262338290!")},

    // A line of text in a feature file: where it is.
    {"text in a feature file", "features/ecg/pat1/rec02.hr", "\n1262397660\t", "\nsensor off\n1262397660\t", 1,
     Error("Found an empty line! Line 122 of the file " + kHeartRate +
           " holds text where a time stamp belongs: \"sensor off\"")},

    // Mistakes that already end with a clear message.
    {"project type in lower case", "project.xml", "type=\"OnlineOptimizing\"", "type=\"onlineoptimizing\"", 1,
     Error("This project type is not supported yet! The type \"onlineoptimizing\" in " + kProject +
           " is none of the supported types: " + kSupportedTypes)},
    {"periods file missing", "patients.xml", "pat%PatNr%.seizures", "pat%PatNr%.seizure", 1,
     Error("Periods file examples/demo/info/pat1.seizure does not exist! Relative paths are looked up from the "
           "working folder {working folder}.")},
    {"everything excluded", "patients.xml", "<Start>1262426400</Start>\n          <End>1262429999</End>",
     "<Start>1262300000</Start>\n          <End>1262600000</End>", 1,
     Error("No valid period found! The include periods of the patient less its exclude periods leave no time to "
           "analyse: in " + kPatients + ", <IncludePeriods> holds <Periods format=\"timeStamps\"> with 1 period; "
           "<ExcludePeriods> holds <Periods format=\"timeStamps\"> with 1 period.")},
    // Every documented option runs on the demo: its feature extensions differ before their last ".".
    {"the smoothed series written to files", "project.xml", "name=\"writeToFile\">false", "name=\"writeToFile\">true",
     0, ""},
    {"window length misspelt", "project.xml", "name=\"windowLength\"", "name=\"windowlength\"", 1,
     Warning("Unrecognised Paramter \"windowlength\" for MedianSmoother! The accepted names are \"windowLength\" "
             "and \"writeToFile\".") +
         Error("The MedianSmoother in " + kProject + " has no \"windowLength\" parameter!")},

    // Periods files hold whole seconds (or time strings) and nothing else; an editor's
    // byte order mark before the first value is passed over.
    {"a byte order mark before a periods file", "info/pat1.seizures", "1262338200\t1262338290",
     "\xEF\xBB\xBF" "1262338200\t1262338290", 0, ""},
    {"commas in a periods file", "info/pat1.seizures", "1262376900\t1262376960", "1262376900,1262376960", 1,
     Error("Periods file " + kSeizures + ", line 2, the start of period 2: \"1262376900,1262376960\"" + kNotWhole)},
    {"a periods file that never ends", "info/pat1.seizures", "", "", 1,
     Error("Periods file " + kSeizures + ", line 1: the line is longer than 67108864 bytes, longer than any valid "
           "line!"),
     false, nullptr, "/dev/zero"},
    {"a comment line in a periods file", "info/pat1.seizures", "1262338200\t1262338290",
     "# onset\tend\n1262338200\t1262338290", 1,
     Error("Periods file " + kSeizures + ", line 1, the start of period 1: \"#\"" + kNotWhole)},
    {"letters O for zeros in a periods file", "info/pat1.seizures", "1262440800\t1262440920",
     "12624408OO\t1262440920", 1,
     Error("Periods file " + kSeizures + ", line 3, the start of period 3: \"12624408OO\"" + kNotWhole)},
    {"a decimal point in a periods file", "info/pat1.seizures", "1262488800\t1262488875",
     "1262488800\t1262488875.5", 1,
     Error("Periods file " + kSeizures + ", line 4, the end of period 4: \"1262488875.5\"" + kNotWhole)},
    // The layout of the XML files: comments, processing instructions and line breaks
    // between elements change nothing. The exclude period split in two around a
    // comment merges into the one it was.
    {"a comment between two periods", "patients.xml",
     "<Period>\n          <Start>1262426400</Start>\n          <End>1262429999</End>\n        </Period>",
     "<Period>\n          <Start>1262426400</Start>\n          <End>1262427999</End>\n        </Period>\n"
     "        <!-- the rest of the artefact -->\n"
     "        <Period>\n          <Start>1262428000</Start>\n          <End>1262429999</End>\n        </Period>",
     0, "", true},
    {"a processing instruction and a comment between two data sources", "project.xml",
     "</DataSource>\n    <DataSource type=\"ECG\"", "</DataSource><?editor fold?><!-- ECG --><DataSource type=\"ECG\"",
     0, "", true},
    {"a comment before the root of the feature definitions", "features.xml", "<DataSources>",
     "<!-- made by hand -->\n<DataSources>", 0, "", true},
    {"project.xml on one line", "project.xml", "", "", 0, "", true, OnOneLine},
    {"features.xml on one line", "features.xml", "", "", 0, "", true, OnOneLine},
    {"patients.xml on one line", "patients.xml", "", "", 0, "", true, OnOneLine},
    // An empty-element tag is an element without a value: it takes nothing that follows.
    {"an empty-element tag before the paths", "project.xml", "  <InfoPath>", "  <TFWmaxs/>\n  <InfoPath>", 0, "",
     true},
    {"FPRmaxs as an empty-element tag", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<FPRmaxs/>", 1,
     Error("The settings \"FPRmaxs\" and \"TFWmaxs\" in " + kProject +
           " are missing or empty: the project type \"OnlineOptimizing\" needs at least one FPRmax or TFWmax "
           "value!")},
    // The heart-rate files are all the files the pattern finds, with an extension or without.
    {"an empty-element tag in a feature", "features.xml", "<FileExtension>.hr</FileExtension>",
     "<FileExtension/>", 0, "", true},
    // More between two tags than any value holds, as in a padded or endless file.
    {"a value split by more comments than any value holds", "project.xml", "", "", 1,
     Error("Could not read the project file " + kProject + " - is the path correct? " + kProject +
           " is refused at line 7: more than 10000 pieces of text, comments and processing instructions stand "
           "between two tags, more than any value holds"),
     false, CommentsInAValue},
    {"a value longer than any value", "patients.xml", "", "", 1,
     Error("Patients config file " + kPatients + " is refused at line 4: more than 10000000 bytes of text stand "
           "between two tags, more than any value holds"),
     false, ALongValue},
    // Settings the type needs.
    {"offline without timeBeforeSeizure", "project.xml", "type=\"OnlineOptimizing\" timeBeforeSeizure=\"-1\"",
     "type=\"OfflineOptimizing\"", 1,
     Error("The setting \"timeBeforeSeizure\" in " + kProject +
           " is missing or empty: the project type \"OfflineOptimizing\" needs it for the time before each seizure "
           "(-1 for the SPH plus the SOP)!")},
    {"FPRmaxs misspelt", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<FPRmax>0.03 0.15</FPRmax>", 1,
     Warning("Unknown element <FPRmax> in " + kProject + " is passed over!") +
         Error("The settings \"FPRmaxs\" and \"TFWmaxs\" in " + kProject +
               " are missing or empty: the project type \"OnlineOptimizing\" needs at least one FPRmax or TFWmax "
               "value!")},
    {"TFWmaxs left empty after FPRmaxs", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>",
     "<FPRmaxs>0.03 0.15</FPRmaxs>\n  <TFWmaxs></TFWmaxs>", 1,
     Error("The setting \"TFWmaxs\" in " + kProject + " " + kNeeds +
           "at least one TFWmax value: the list written later decides!")},
    // Files that are not well-formed, and seizures that overlap: where.
    {"an end tag misspelt in project.xml", "project.xml", "1m 5m</SPHs>", "1m 5m</SPH>", 1,
     Error("Could not read the project file " + kProject + " - is the path correct? " + kProject +
           " is not well-formed XML at line 8: Opening and ending tag mismatch: SPHs line 8 and SPH")},
    {"an end tag misspelt in features.xml", "features.xml", "hr</Abbreviation>", "hr</Abbreviaton>", 1,
     Error("An error occurred while reading the data sources! " + kFeatures +
           " is not well-formed XML at line 15: Opening and ending tag mismatch: Abbreviation line 15 and "
           "Abbreviaton")},
    {"a seizure in patients.xml overlapping one of the periods file", "patients.xml", "</RealSeizurePeriods>",
     "  <Periods format=\"timeStamps\">\n        <Period>\n          <Start>1262440900</Start>\n"
     "          <End>1262441000</End>\n        </Period>\n      </Periods>\n    </RealSeizurePeriods>",
     1,
     Error("The seizure 1262440900 already happened! Seizures must not overlap, but the seizure 1262440900 "
           "1262441000 in Patients config file " + kPatients + " overlaps the seizure 1262440800 1262440920 in "
           "Periods file " + kSeizures + "!")},

    // Numbers and durations with text left over, or without a number: each item is read in
    // full or the run ends; the lenient reading took "80,85,90" as 80 and "1H" as 1 second.
    {"thresholds separated by commas", "project.xml", ">80 85 90<", ">80,85,90<", 1,
     Error("The setting \"Thresholds\" in " + kProject + " of the data source \"Heart rate\" is \"80,85,90\", which "
           "is read only up to \"80\", \",85,90\" is left over" + kNumberForm + kListForm + ")!")},
    {"SPHs separated by a comma", "project.xml", "<SPHs>1m 5m</SPHs>", "<SPHs>1m,5m</SPHs>", 1,
     Error("The setting \"SPHs\" in " + kProject + " is \"1m,5m\", which is read only up to \"1m\", \",5m\" is left "
           "over" + kDurationForm + kListForm + ")!")},
    {"SOPs with units in upper case", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>30 M 1H</SOPs>", 1,
     Error("The setting \"SOPs\" in " + kProject + " is \"30 M 1H\": its item \"M\" is not a duration" +
           kDurationForm + kListForm + ")!")},
    {"TFWmaxs with units", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<TFWmaxs>1h 3h</TFWmaxs>", 1,
     Error("The setting \"TFWmaxs\" in " + kProject + " is \"1h 3h\": its item \"1h\" is read only up to \"1\", "
           "\"h\" is left over" + kNumberForm + kListForm + ")!")},
    {"a duration attribute with a unit in upper case", "project.xml", "timeAfterSeizure=\"10m\"",
     "timeAfterSeizure=\"10M\"", 1,
     Error("The setting \"timeAfterSeizure\" in " + kProject + " is \"10M\", which is read only up to \"10\", "
           "\"M\" is left over" + kDurationForm + ")!")},
    {"a smoother window with a unit in upper case", "project.xml", ">3m<", ">3M<", 1,
     Error("The setting \"windowLength\" in " + kProject + " of the MedianSmoother is \"3M\", which is read only up "
           "to \"3\", \"M\" is left over" + kDurationForm + ")!")},
    {"columnsBefore in words", "features.xml", "<Feature columnsBefore=\"1\">", "<Feature columnsBefore=\"one\">", 1,
     Error("The setting \"columnsBefore\" in " + kFeatures + " of the data source type \"EEG\" is \"one\", which is "
           "not a number" + kNumberForm + ")!")},
    {"a value limit that is no number", "features.xml", "minValue=\"20\"", "minValue=\"0/0\"", 1,
     Error("The setting \"minValue\" in " + kFeatures + " of the data source type \"ECG\" is \"0/0\", which gives "
           "nan" + kNoNumber)},
    {"an offset with a unit", "patients.xml", "<Periods format=\"timeStampsFile\">",
     "<Periods format=\"timeStampsFile\" startOffset=\"5m\">", 1,
     Error("The setting \"startOffset\" of a <Periods> group in " + kPatients + " is \"5m\", which is not a whole "
           "number from -2147483648 to 2147483647 (digits with an optional sign, such as -300, without a unit)!")},

    // Feature files and the messages that point at the cause.
    {"a line before the first appended to a feature file", "features/ecg/pat1/rec03.hr", "1262562600\t68.3631\n",
     "1262562600\t68.3631\n1262476799\t68.3631\n", 0,
     Warning("File " + kLastHeartRate + " ends with a line that is not a complete sample later than its first "
             "(1262476800), \"1262476799\t68.3631\": passed over, the recording ends at 1262562600!")},
    {"an unreadable value in a feature file", "features/ecg/pat1/rec02.hr", "\n1262397660\t71.2631\n",
     "\n1262397660\tn/a\n", 0,
     Warning("Found a problem in file " + kHeartRate + "!") +
         Warning("There is a problem for time 1262397660 in file " + kHeartRate +
                 " (line \"1262397660\tn/a\", time=1262397660, lastTime=1262397600)")},
    // A number of a feature file ends at a blank, a tab or the line end: the lenient
    // reading took "71,2631" as 71. What stands after the value and a tab is not read.
    {"a decimal comma in a feature file", "features/ecg/pat1/rec02.hr", "\n1262397660\t71.2631\n",
     "\n1262397660\t71,2631\n", 1, Error("Feature file " + kHeartRate + ", line 122: \"71,2631\"" + kFeatureNumberForm)},
    {"a unit behind the last value of a feature file", "features/ecg/pat1/rec03.hr", "1262562600\t68.3631\n",
     "1262562600\t68.3631bpm\n", 1, Error("Feature file " + kLastHeartRate + ", line 1431: \"68.3631bpm\"" + kFeatureNumberForm)},
    {"a column after the value in a feature file", "features/ecg/pat1/rec02.hr", "\n1262397660\t71.2631\n",
     "\n1262397660\t71.2631\tchecked 1,5\n", 0, "", true},
    {"a header line in a feature file", "features/ecg/pat1/rec02.hr", "1262390400\t", "time\thr\n1262390400\t", 0,
     Warning("It was not possible to read enough information of file " + kHeartRate + "! Line 1 holds \"time\" "
             "where a time stamp belongs (whole seconds from 0 to 1099511627776): the first two lines that are not "
             "empty give the recording's start and its sample distance.")},
    {"a sample distance of 0 in a feature file", "features/ecg/pat1/rec02.hr", "\n1262390460\t", "\n1262390400\t", 1,
     Error("The time distance between the samples in file " + kHeartRate +
           " seems to be wrong - please have a look at the file format!")},
    {"no feature file matches", "patients.xml", ">rec*%FeatureFileExtension%<", ">rec9*%FeatureFileExtension%<", 1,
     Error("No data was found for the specified periods! The data source \"Scalp EEG\" (type \"EEG\") has no data in "
           "them: the pattern \"rec9*.eng.txt\" finds 0 files in the folder examples/demo/features/eeg/pat1/.")},
    {"no feature files given", "patients.xml",
     "    <FeatureFiles type=\"wildcard\">rec*%FeatureFileExtension%</FeatureFiles>\n", "", 1,
     Error("No data was found for the specified periods! The data source \"Scalp EEG\" (type \"EEG\") has no data in "
           "them: the patient has no <FeatureFiles> in " + kPatients +
           ", so nothing is read from the folder examples/demo/features/eeg/pat1/.")},
    // Durations and counts that cannot be negative; zero stays allowed. The lenient
    // reading took each of these into a run that ended with exit status 0.
    {"a negative timeAfterSeizure", "project.xml", "timeAfterSeizure=\"10m\"", "timeAfterSeizure=\"-10m\"", 1,
     Error("The setting \"timeAfterSeizure\" in " + kProject + " is \"-10m\", which gives -600 seconds" + kNotNegative)},
    {"a negative maximumGap", "project.xml", "maximumGap=\"2m\"", "maximumGap=\"-2m\"", 1,
     Error("The setting \"maximumGap\" in " + kProject + " is \"-2m\", which gives -120 seconds" + kNotNegative)},
    {"a negative stayAboveBelowTime", "project.xml", "stayAboveBelowTime=\"1\"", "stayAboveBelowTime=\"-5\"", 1,
     Error("The setting \"stayAboveBelowTime\" in " + kProject + " of the data source \"Heart rate\" is \"-5\", "
           "which gives -5 seconds" + kNotNegative)},
    {"a negative smoother window", "project.xml", ">3m<", ">-3m<", 1,
     Error("The setting \"windowLength\" in " + kProject + " of the MedianSmoother is \"-3m\", which gives -180 "
           "seconds" + kNotNegative)},
    {"a negative FPRmax", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<FPRmaxs>0.03 -0.15</FPRmaxs>", 1,
     Error("The setting \"FPRmaxs\" in " + kProject + " is \"0.03 -0.15\": its item \"-0.15\" gives -0.15" +
           kNoneNegative)},
    {"a negative TFWmax", "project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<TFWmaxs>-600</TFWmaxs>", 1,
     Error("The setting \"TFWmaxs\" in " + kProject + " is \"-600\", which gives -600" + kNotNegative)},
    {"a negative SOP", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>-30m</SOPs>", 1,
     Error("The setting \"SOPs\" in " + kProject + " is \"-30m\", which gives -1800 seconds" + kNotNegative)},
    {"a range of SOPs from below zero", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>-10m:10m:30m</SOPs>", 1,
     Error("The setting \"SOPs\" in " + kProject + " is \"-10m:10m:30m\": the range's first value \"-10m\" gives "
           "-600 seconds" + kNoneNegative)},
    {"a negative SPH", "project.xml", "<SPHs>1m 5m</SPHs>", "<SPHs>1m -1m</SPHs>", 1,
     Error("The setting \"SPHs\" in " + kProject + " is \"1m -1m\": its item \"-1m\" gives -60 seconds" +
           kNoneNegative)},
    {"a negative offline timeBeforeSeizure", "project.xml", kOffline,
     "type=\"OfflineOptimizing\" timeBeforeSeizure=\"-10m\"", 1,
     Error("The setting \"timeBeforeSeizure\" in " + kProject + " is \"-10m\", which gives -600 seconds, but it "
           "cannot be negative other than -1 (for the SPH plus the SOP)!")},
    {"a negative columnsBefore", "features.xml", "<Feature columnsBefore=\"1\">", "<Feature columnsBefore=\"-1\">", 1,
     Error("The setting \"columnsBefore\" in " + kFeatures + " of the data source type \"EEG\" is \"-1\", which "
           "gives -1, but it must be a whole number from 0 to 2147483647!")},
    {"columnsBefore not a whole number", "features.xml", "<Feature columnsBefore=\"1\">",
     "<Feature columnsBefore=\"0/0\">", 1,
     Error("The setting \"columnsBefore\" in " + kFeatures + " of the data source type \"EEG\" is \"0/0\", which "
           "gives nan" + kNoNumber)},
    {"a negative combination window", "project.xml", ">5m<", ">-5m<", 1,
     Error("The setting " + kCombinedAnd + " is \"-5m\", which gives -300 seconds" + kNotNegative), false,
     CombinedAnd},
    {"a negative minCombinationDistance", "project.xml", ">1m</Parameter>", ">-1m</Parameter>", 1,
     Error("The setting " + kMinDistance + " is \"-1m\", which gives -60 seconds" + kNotNegative), false,
     CombinedAnd},
    {"zero durations", "project.xml", "timeAfterSeizure=\"10m\" maximumGap=\"2m\"",
     "timeAfterSeizure=\"0\" maximumGap=\"0m\"", 0, ""},

    // Combined parameters are read as every duration is: "SOP" exactly, blanks around
    // it aside; the lenient reading took the first three as a window of 0, "10x" as 10
    // and "1e300" as the largest time.
    {"a combination window in words", "project.xml", ">5m<", ">abc<", 1,
     Error("The setting " + kCombinedAnd + " is \"abc\", which is not a duration" + kDurationForm + ")!"), false,
     CombinedAnd},
    {"a combination window of sop in lower case", "project.xml", ">5m<", ">sop<", 1,
     Error("The setting " + kCombinedAnd + " is \"sop\", which is not a duration" + kDurationForm + ")!"), false,
     CombinedAnd},
    {"a combination window with text left over", "project.xml", ">5m<", ">10x<", 1,
     Error("The setting " + kCombinedAnd + " is \"10x\", which is read only up to \"10\", \"x\" is left over" +
           kDurationForm + ")!"),
     false, CombinedAnd},
    {"a combination window beyond a hundred years", "project.xml", ">1m</Parameter>", ">1e300</Parameter>", 1,
     Error("The setting " + kMinDistance + " is \"1e300\", which gives 9223372036854775807 seconds: durations and "
           "offsets must lie between -3155760000 and 3155760000 seconds (100 years)!"),
     false, CombinedAnd},
    {"a misspelt prediction parameter", "project.xml", "name=\"minCombinationDistance\"",
     "name=\"minCombinationDistanse\"", 0,
     Warning("Unrecognised parameter \"minCombinationDistanse\" in the PredictionParameters of " + kProject +
             "! The accepted names are \"combinationWindowLength\" and \"minCombinationDistance\"."),
     false, CombinedAnd},

    // Value limits with no value between them.
    {"value limits the wrong way round", "features.xml", "minValue=\"20\" maxValue=\"250\"",
     "minValue=\"100\" maxValue=\"0\"", 1,
     Error("The data source type \"ECG\" in " + kFeatures + " has minValue \"100\" and maxValue \"0\": minValue must "
           "lie below maxValue, or every value of the data source \"Heart rate\" is a problem!")},
    {"no maxValue", "features.xml", "minValue=\"20\" maxValue=\"250\"", "minValue=\"20\"", 1,
     Error("The data source type \"ECG\" in " + kFeatures + " has minValue \"20\" and maxValue not given (0): "
           "minValue must lie below maxValue, or every value of the data source \"Heart rate\" is a problem!")},

    // Blocks too short to hold crossings, found when the first recording is read.
    {"a block length of one sample distance", "project.xml", "maximumBlockLength=\"1h\"",
     "maximumBlockLength=\"1m\"", 1,
     Error("The setting \"maximumBlockLength\" in " + kProject + " gives 60 seconds, shorter than two sample distances of "
           "the file " + kEEGFiles + "rec01.eng.txt, whose samples lie 60 seconds apart: it must be at least 120 "
           "seconds!")},

    // Required and unknown names.
    {"an empty smoother window", "project.xml", ">3m<", "><", 1,
     Error("The MedianSmoother in " + kProject + " has an empty \"windowLength\" parameter: a window length is "
           "required!")},
    {"a data processor in lower case", "project.xml", "name=\"MedianSmoother\"", "name=\"medianSmoother\"", 0,
     Warning("Unrecognised DataProcessor \"medianSmoother\" in " + kProject + " is passed over! The accepted name is "
             "\"MedianSmoother\".")},

    // Names that collide.
    {"an abbreviation with a blank", "features.xml", "<Abbreviation>variance</Abbreviation>",
     "<Abbreviation>var iance</Abbreviation>", 1,
     Error("Feature 2 of the data source type \"EEG\" in " + kFeatures + " has the \"Abbreviation\" \"var iance\", "
           "which holds a blank, a tab or a line break: the project type \"OnlineOptimizing\" names every feature by "
           "it, in one word!")},
    {"an abbreviation with a tab", "features.xml", "<Abbreviation>variance</Abbreviation>",
     "<Abbreviation>var\tiance</Abbreviation>", 1,
     Error("Feature 2 of the data source type \"EEG\" in " + kFeatures + " has the \"Abbreviation\" \"var\tiance\", "
           "which holds a blank, a tab or a line break: the project type \"OnlineOptimizing\" names every feature by "
           "it, in one word!")},
    {"an empty abbreviation", "features.xml", "<Abbreviation>hr</Abbreviation>", "<Abbreviation> </Abbreviation>", 1,
     Error("Feature 1 of the data source type \"ECG\" in " + kFeatures + " has no \"Abbreviation\": the project type "
           "\"OnlineOptimizing\" names every feature by it!")},
    {"two features with one abbreviation", "features.xml", "<Abbreviation>variance</Abbreviation>",
     "<Abbreviation>energy</Abbreviation>", 1,
     Error("Features 1 and 2 of the data source type \"EEG\" in " + kFeatures + " have the same \"Abbreviation\" "
           "\"energy\": their results could not be told apart!")},
    {"two patients with one number", "patients.xml", "</Patients>",
     "  <Patient number=\" 1\">\n    <ResultsSubfolder>again</ResultsSubfolder>\n  </Patient>\n</Patients>", 1,
     Error("The <Patient> elements 1 and 2 in " + kPatients + " have the same number \"1\": the second would "
           "overwrite the results of the first!")},
    {"FeatureFiles twice", "patients.xml", "    <RealSeizurePeriods>",
     "    <FeatureFiles type=\"wildcard\">rec01%FeatureFileExtension%</FeatureFiles>\n    <RealSeizurePeriods>", 1,
     Error("<FeatureFiles> at lines 6 and 7 of " + kPatients + " is given twice in <Patient number=\"1\"> (line 3): "
           "it is read once there, so one of them would be lost!")},

    // Formats, compared exactly.
    {"a periods format in other words", "patients.xml", "format=\"timeStampsFile\"", "format=\"TimeStampsFile\"", 1,
     Error("The <Periods> format \"TimeStampsFile\" of the patient \"1\" in " + kPatients + " is none of the accepted "
           "ones: \"timeStamps\", \"timeStrings\" or \"timeStampsFile\"!")},
    {"a periods format in lower case", "patients.xml", "<IncludePeriods>\n      <Periods format=\"timeStamps\">",
     "<IncludePeriods>\n      <Periods format=\"timestamps\">", 1,
     Error("The <Periods> format \"timestamps\" of the patient \"1\" in " + kPatients + " is none of the accepted "
           "ones: \"timeStamps\", \"timeStrings\" or \"timeStampsFile\"!")},
    {"a FeatureFiles type with a capital", "patients.xml", "type=\"wildcard\"", "type=\"Wildcard\"", 1,
     Error("The <FeatureFiles> type \"Wildcard\" of the patient \"1\" in " + kPatients + " is none of the accepted "
           "ones: \"wildcard\" for a file-name pattern, \"list\" (or no type) for a list of file names!")},

    // A range written downwards says so.
    {"a range written downwards", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>30m:10m:10m</SOPs>", 1,
     Error("The setting \"SOPs\" in " + kProject + " is the range \"30m:10m:10m\", which has its last value below "
           "its first: it would hold no value (a range is written first:step:last, from its smallest value up to its "
           "largest)!")},

    // A list is items, each a value or a range, in the order written.
    {"a range and an item in one list", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>10m:10m:20m 30m</SOPs>", 0,
     "", true},
    {"thresholds as two ranges", "project.xml", "stayAboveBelowTime=\"1\">80 85 90<", "stayAboveBelowTime=\"1\">80:5:80 85:5:90<",
     0, "", true},
    {"thresholds as a range of tenths", "project.xml", ">1.6 2 2.4<", ">1.6:0.4:2.4<", 0, "", true},
    {"a range that does not reach its end", "project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>10m:0:30m</SOPs>", 1,
     Error("The setting \"SOPs\" in " + kProject + " is the range \"10m:0:30m\", which never reaches its end: its "
           "step must be positive and large enough to change each value!")},

    // 0/0 has no value, wherever it stands: never read as 0 or as the end of a range.
    {"a post-ictal time that is no number", "project.xml", "timeAfterSeizure=\"10m\"", "timeAfterSeizure=\"0/0\"", 1,
     Error("The setting \"timeAfterSeizure\" in " + kProject + " is \"0/0\", which gives nan" + kNoNumber)},
    {"a hold time that is no number", "project.xml", "stayAboveBelowTime=\"1\"", "stayAboveBelowTime=\"0/0\"", 1,
     Error("The setting \"stayAboveBelowTime\" in " + kProject + " of the data source \"Heart rate\" is \"0/0\", "
           "which gives nan" + kNoNumber)},
    {"a window length that is no number", "project.xml", ">3m<", ">0/0<", 1,
     Error("The setting \"windowLength\" in " + kProject + " of the MedianSmoother is \"0/0\", which gives nan" +
           kNoNumber)},
    {"a range step that is no number", "project.xml", "80 85 90", "80:0/0:90", 1,
     Error("The setting \"Thresholds\" in " + kProject + " of the data source \"Heart rate\" is \"80:0/0:90\": the "
           "range's step \"0/0\" gives nan" + kNoNumber)},
    {"an SPH that is no number", "project.xml", "<SPHs>1m 5m</SPHs>", "<SPHs>1m 0/0m</SPHs>", 1,
     Error("The setting \"SPHs\" in " + kProject + " is \"1m 0/0m\": its item \"0/0m\" gives nan" + kNoNumber)},

    // Doubts that can be meant: a warning, and the run goes on.
    {"a hold time no block can meet", "project.xml", "stayAboveBelowTime=\"1\"", "stayAboveBelowTime=\"1h\"", 0,
     Warning("The setting \"stayAboveBelowTime\" in " + kProject + " of the data source \"Heart rate\" gives 3600 "
             "samples, but a block holds at most 61 samples of the file " + DemoCopy::Shown("features/ecg/pat1/rec01.hr") +
             " (\"maximumBlockLength\" 3600 seconds, samples 60 seconds apart): a crossing needs the sample before it "
             "and 3600 after it in one block, so no threshold can be crossed!")},
    {"an offline timeBeforeSeizure shorter than an SPH", "project.xml", kOffline,
     "type=\"OfflineOptimizing\" timeBeforeSeizure=\"2m\"", 0,
     Warning("The setting \"timeBeforeSeizure\" in " + kProject + " gives 120 seconds, shorter than the SPH of 300 "
             "seconds in \"SPHs\": with that SPH no alarm in the time before a seizure can predict it!")},

    {"a time string with a blank", "patients.xml",
     "<ExcludePeriods>\n      <Periods format=\"timeStamps\">\n        <Period>\n          <Start>1262426400</Start>",
     "<ExcludePeriods>\n      <Periods format=\"timeStrings\">\n        <Period>\n          <Start>02/01/2010 "
     "10:00:00</Start>",
     1,
     Error("Patients config file " + kPatients + ", line 21, <Start>: the time \"02/01/2010 10:00:00\" should be "
           "formatted like \"DD/MM/YYYY/hh:mm:ss\"!")},

    // Time stamps are read in full and within 32 bits, time strings name a real time:
    // neither is cut, clamped or rolled over into another time.
    {"a letter O for a zero in a time stamp", "patients.xml", "<Start>1262426400</Start>", "<Start>12624264O0</Start>",
     1, Error("Patients config file " + kPatients + ", line 21, <Start>: \"12624264O0\"" + kNotWhole)},
    {"a decimal point in a time stamp", "patients.xml", "<End>1262429999</End>", "<End>1262429999.5</End>", 1,
     Error("Patients config file " + kPatients + ", line 22, <End>: \"1262429999.5\"" + kNotWhole)},
    {"a time string in a timeStamps group", "patients.xml", "<Start>1262426400</Start>",
     "<Start>02/01/2010/10:00:00</Start>", 1,
     Error("Patients config file " + kPatients + ", line 21, <Start>: \"02/01/2010/10:00:00\"" + kNotWhole)},
    {"a time stamp beyond 2038", "patients.xml", "<End>1262563199</End>", "<End>9999999999</End>", 1,
     Error("Patients config file " + kPatients + ", line 14, <End>: \"9999999999\"" + kBeyond)},
    {"seizures in milliseconds", "info/pat1.seizures", "1262338200\t1262338290", "1262338200000\t1262338290000", 1,
     Error("Periods file " + kSeizures + ", line 1, the start of period 1: \"1262338200000\"" + kBeyond)},
    {"a time string written month first", "patients.xml",
     "<ExcludePeriods>\n      <Periods format=\"timeStamps\">\n        <Period>\n          <Start>1262426400</Start>\n"
     "          <End>1262429999</End>",
     "<ExcludePeriods>\n      <Periods format=\"timeStrings\">\n        <Period>\n          "
     "<Start>01/02/2010/10:00:00</Start>\n          <End>02/13/2010/10:59:59</End>",
     1,
     Error("Patients config file " + kPatients + ", line 22, <End>: the time \"02/13/2010/10:59:59\" names no real "
           "time: there is no month 13" + kTimeRanges)},
    {"the 31st of February", "info/pat1.seizures", "1262338200\t1262338290",
     "01/01/2010/09:30:00\t01/01/2010/09:31:30\n31/02/2010/10:00:00 31/02/2010/10:01:00", 1,
     Error("Periods file " + kSeizures + ", line 2, the start of period 2: the time \"31/02/2010/10:00:00\" names no "
           "real time: the month 02 of 2010 has no day 31" + kTimeRanges)},
    {"periods out of order", "info/pat1.seizures", "1262440800\t1262440920\n1262488800\t1262488875",
     "1262488800\t1262488875\n1262440800\t1262440920", 1,
     Error("Periods have to be sorted, " + kSeizures + " isn't! (line 4: period 4, 1262440800 1262440920, does not "
           "start after the period before it, 1262488800 1262488875)")},

    // Entities: the files declare none of their own, and nothing outside the document
    // is loaded through one.
    {"an entity declared for a value", "project.xml", "", "", 1,
     Error("Could not read the project file " + kProject + " - is the path correct? " + kProject +
           " is refused at line 2: it declares the entity \"x" + kDeclaresEntity),
     false,
     [](const std::string& text) {
         // The entity stands for empty text, so expanding it would leave the SOPs as the demo has
         // them; the expected refusal names the declaration at the doctype's line, not the use of
         // the entity.
         return Declaring("<!DOCTYPE Project [ <!ENTITY x \"\"> ]>",
                          Replaced(text, "<SOPs>10m:10m:30m</SOPs>", "<SOPs>10m:10m:30m&x;</SOPs>"));
     }},
    {"an entity declared for an attribute", "project.xml", "", "", 1,
     Error("Could not read the project file " + kProject + " - is the path correct? " + kProject +
           " is refused at line 2: it declares the entity \"hr" + kDeclaresEntity),
     false,
     [](const std::string& text) {
         // Here the entity would supply the data source's type attribute; the refusal again names
         // the declaration, "hr", so an entity in an attribute meets the same end as one in
         // element text.
         return Declaring("<!DOCTYPE Project [ <!ENTITY hr \"ECG\"> ]>",
                          Replaced(text, "type=\"ECG\"", "type=\"&hr;\""));
     }},
    {"an external entity", "patients.xml", "", "", 1,
     Error("Patients config file " + kPatients + " is refused at line 2: it declares the entity \"seizures" +
           kDeclaresEntity),
     false,
     [](const std::string& text) {
         // An external entity whose system identifier names the real seizures file, put where the
         // periods file path stood; the expected message is the same declaration refusal, so the
         // run ends before anything is read through the entity.
         return Declaring("<!DOCTYPE Patients [ <!ENTITY seizures SYSTEM \"info/pat1.seizures\"> ]>",
                          Replaced(text, "%InfoPath%/pat%PatNr%.seizures", "&seizures;"));
     }},
    {"an external DTD", "features.xml", kDeclaration,
     kDeclaration + "\n<!DOCTYPE DataSources SYSTEM \"http://example.invalid/features.dtd\">", 0, "", true},

    // Data sources: each has a type, and a type of its own.
    {"a data source without a type", "project.xml", "<DataSource type=\"EEG\"", "<DataSource tpye=\"EEG\"", 1,
     Warning("Unknown attribute tpye of <DataSource> in " + kProject + " is passed over!") +
         Error("The data source \"Scalp EEG\" in " + kProject + " has no type: give it the type of its definition in " +
               kFeatures + ", one of \"EEG\", \"ECG\"!")},
    {"two data sources of one type", "project.xml", "type=\"ECG\" name=\"Heart rate\"",
     "type=\"EEG\" name=\"Heart rate\"", 1,
     Error("The data source \"Scalp EEG\" and the data source \"Heart rate\" in " + kProject + " have the same type "
           "\"EEG\": their results would go into one folder named after it, the later over the earlier. Give each "
           "data source a type of its own, each with its definition in " + kFeatures + "!")},

    // The layout: every element where it takes effect, once and whole, or the run ends
    // (or, for a setting that only has no effect there, a warning). The reading by
    // position took a neighbour's end, lost or re-typed the periods, kept the later of two
    // settings, and ended a run that analysed nothing with exit status 0.
    {"an exclude period without its end", "patients.xml", "<Start>1262426400</Start>\n          <End>1262429999</End>",
     "<Start>1262426400</Start>", 1,
     Error("<Period> at line 20 of " + kPatients + " in <Periods format=\"timeStamps\"> (line 19) in <ExcludePeriods> "
           "(line 18) in <Patient number=\"1\"> (line 3) has no <End>: it must hold <Start> and <End>, once each!")},
    {"a period without its group", "patients.xml", "    </ExcludePeriods>",
     "      <Period><Start>1262500000</Start><End>1262503599</End></Period>\n    </ExcludePeriods>", 1,
     Error("<Period> at line 25 of " + kPatients + " stands in <ExcludePeriods> (line 18) in <Patient number=\"1\"> "
           "(line 3), but it belongs in <Periods>!")},
    {"a stray start in a group", "patients.xml", "      </Periods>\n    </ExcludePeriods>",
     "        <Start>1262500000</Start>\n      </Periods>\n    </ExcludePeriods>", 1,
     Error("<Start> at line 24 of " + kPatients + " stands in <Periods format=\"timeStamps\"> (line 19) in "
           "<ExcludePeriods> (line 18) in <Patient number=\"1\"> (line 3), but it belongs in <Period>!")},
    {"seizures in the include periods", "patients.xml", "      </Periods>\n    </IncludePeriods>",
     "      </Periods>\n      <RealSeizurePeriods/>\n    </IncludePeriods>", 1,
     Error("<RealSeizurePeriods> at line 17 of " + kPatients + " stands in <IncludePeriods> (line 10) in <Patient "
           "number=\"1\"> (line 3), but it belongs in <Patient>!")},
    {"prediction parameters in a data source", "project.xml", "<FilesPath>examples/demo/features/ecg</FilesPath>",
     "<FilesPath>examples/demo/features/ecg</FilesPath>\n      <PredictionParameters/>", 0,
     Warning("<PredictionParameters> at line 16 of " + kProject + " stands in <DataSource type=\"ECG\"> (line 14) in "
             "<DataSources> (line 9), where it has no effect: it takes effect in <Project>. It is passed over!")},
    {"a data source outside the data sources", "project.xml", "  <DataProcessors>",
     "  <DataSource type=\"MEG\" name=\"Other\"/>\n  <DataProcessors>", 1,
     Error("<DataSource> at line 19 of " + kProject + " stands in <Project type=\"OnlineOptimizing\"> (line 3), but it "
           "belongs in <DataSources>!")},
    {"two file extensions in a feature", "features.xml", "<FileExtension>.hr</FileExtension>",
     "<FileExtension>.hr</FileExtension>\n      <FileExtension>.eng.txt</FileExtension>", 1,
     Error("<FileExtension> at lines 16 and 17 of " + kFeatures + " is given twice in <Feature columnsBefore=\"0\"> "
           "(line 14) in <DataSource type=\"ECG\"> (line 13): it is read once there, so one of them would be lost!")},
    {"two SOPs", "project.xml", "<SPHs>1m 5m</SPHs>", "<SPHs>1m 5m</SPHs>\n  <SOPs>1h</SOPs>", 1,
     Error("<SOPs> at lines 7 and 9 of " + kProject + " is given twice in <Project type=\"OnlineOptimizing\"> "
           "(line 3): it is read once there, so one of them would be lost!")},
    {"two window lengths", "project.xml", "name=\"windowLength\">3m</Parameter>",
     "name=\"windowLength\">3m</Parameter>\n      <Parameter name=\"windowLength\">5m</Parameter>", 1,
     Error("<Parameter name=\"windowLength\"> at lines 21 and 22 of " + kProject + " is given twice in <DataProcessor "
           "name=\"MedianSmoother\"> (line 20): it is read once there, so one of them would be lost!")},
    {"no data source", "project.xml", "", "", 1,
     Error(kProject + " has no <DataSource> in <DataSources>: the project has nothing to analyse!"), false,
     [](const std::string& text) {
         // [\s\S]* matches across line breaks, which "." does not in ECMAScript regular
         // expressions, and it is greedy, so everything from the first <DataSources> to the last
         // </DataSources> becomes one empty-element tag.
         return std::regex_replace(text, std::regex("<DataSources>[\\s\\S]*</DataSources>"), "<DataSources/>");
     }},
    {"no patient", "patients.xml", "", "", 1,
     Error("Patients config file " + kPatients + " has no <Patient> in <Patients>: the project has nothing to "
           "analyse!"),
     false, [](const std::string&) { return kDeclaration + "\n<Patients/>\n"; }},
    {"the project type written on the data sources", "project.xml", "", "", 1,
     Warning("Unknown attribute type of <DataSources> in " + kProject + " is passed over!") +
         Error("This project type is not supported yet! <Project> in " + kProject + " gives no type; the supported "
               "types are: " + kSupportedTypes),
     false,
     [](const std::string& text) {
         // The inner Replaced removes the type attribute with its trailing blank, leaving
         // <Project> without a type; the outer one puts the same attribute on <DataSources>, where
         // it draws the unknown-attribute warning before the run ends on the missing type.
         return Replaced(Replaced(text, "type=\"OnlineOptimizing\" ", ""), "<DataSources>",
                         "<DataSources type=\"OnlineOptimizing\">");
     }},

    // A message with the parser's text of two lines stays one line, the last of the run.
    {"a file that is not UTF-8", "project.xml", "name=\"Scalp EEG\"", "name=\"Scalp \xE9" "EG\"", 1,
     Error("Could not read the project file " + kProject + " - is the path correct? " + kProject +
           " is not well-formed XML at line 10: Input is not proper UTF-8, indicate encoding ! Bytes: 0xE9 0x45 0x47 "
           "0x22")},
};

// Every result file below the two copies' results folders holds the same, and each
// folder holds the same files.
void ExpectSameResults(const DemoCopy& plain, const DemoCopy& changed) {
    // Both copies must have run: recursive_directory_iterator throws
    // std::filesystem::filesystem_error when the plain results folder does not exist.
    const fs::path plainResults = plain.Folder() / "results";
    const fs::path changedResults = changed.Folder() / "results";
    // Counts the plain copy's regular files so the second walk can tell whether the changed copy
    // holds the same number.
    int files = 0;
    for (const auto& entry : fs::recursive_directory_iterator(plainResults)) {
        // Folders are skipped: only file contents are compared, so a folder that is empty in one
        // copy alone goes unnoticed.
        if (!entry.is_regular_file()) continue;
        // The path below the results folder, such as pat1/ECG/completePeriods.txt, names the
        // counterpart in the changed copy.
        const fs::path relative = fs::relative(entry.path(), plainResults);
        // Contents must be equal byte for byte, so a single differing digit fails; the streamed
        // relative path tells which file differs.
        EXPECT_EQ(ScratchDir::Read(entry.path().string()), ScratchDir::Read((changedResults / relative).string()))
            << relative;
        ++files;
    }
    int changedFiles = 0;
    // is_regular_file() converts to 0 or 1, so this counts regular files just as the first walk
    // does.
    for (const auto& entry : fs::recursive_directory_iterator(changedResults)) changedFiles += entry.is_regular_file();
    // A result file that only the changed run wrote is invisible to the first walk; equal counts
    // catch it.
    EXPECT_EQ(changedFiles, files);
    // Two empty results folders would pass every check above, so at least one file is demanded.
    EXPECT_GT(files, 0);
}

// The untouched copy, run once.
const DemoCopy& PlainRun() {
    // Function-local statics are initialised once, on the first call, and C++ makes that
    // initialisation thread-safe; `plain` is declared first, so it exists before its Run is called
    // below.
    static const DemoCopy plain;
    // The demo is analysed only here, while `status` is initialised, so every test that compares
    // against the untouched copy shares this one run.
    static const int status = plain.Run().status;
    // Runs on every call, so each test that compares against the plain run fails too when that
    // single run did not end with status 0.
    EXPECT_EQ(status, 0);
    return plain;
}

// Fixture without state of its own; each parameter is one entry of kMistakes.
class MistypedInput : public ::testing::TestWithParam<Mistake> {};

// Each case works on a fresh DemoCopy, so no damage carries over to another case; only PlainRun's
// copy is shared.
TEST_P(MistypedInput, EndsWithItsMessage) {
    const Mistake& m = GetParam();
    DemoCopy demo;
    // For the device entry the file becomes a symbolic link; create_symlink throws when the name
    // already exists, so the file is removed first. Reading /dev/zero never reaches a line end,
    // which is what drives the run into its line-length limit.
    if (m.device != nullptr) {
        fs::remove(demo.File(m.file));
        fs::create_symlink(m.device, demo.File(m.file));
    }
    // The rewrite precedes the edit, as the struct's comment says, so an entry may rewrite the
    // whole file and then edit text the rewrite produced.
    if (m.rewrite != nullptr) demo.Rewrite(m.file, m.rewrite);
    // Every rewrite-only and device-only entry leaves `from` empty and relies on this check to
    // skip the edit.
    if (!m.from.empty()) demo.Edit(m.file, m.from, m.to);
    const ChildResult r = demo.Run();
    // The robustness test reports a false `exited` as a signal, so a crash fails here before the
    // status is compared.
    EXPECT_TRUE(r.exited) << r.err;
    // Standard error is streamed on failure because that is where the expected message should
    // stand, so a wrong status shows what the program said instead.
    EXPECT_EQ(r.status, m.status) << r.err;
    // Each message stands on standard error in this order.
    const std::string workingFolder = fs::canonical(demo.Folder().parent_path().parent_path()).string();
    // Only the missing-periods-file entry carries the placeholder; for the other messages
    // regex_replace returns them unchanged.
    ExpectLinesInOrder(r.err, std::regex_replace(m.message, std::regex("\\{working folder\\}"), workingFolder));
    // Entries that claim the same results also claim no warning at all, so standard error must be
    // empty, and every result file must equal the untouched copy's.
    if (m.sameResults) {
        EXPECT_EQ(r.err, "");
        ExpectSameResults(PlainRun(), demo);
    } else if (m.status == 0) {
        EXPECT_TRUE(fs::exists(demo.Folder() / "results/pat1/ECG/completePeriods.txt"));
    } else {
        // find and rfind agree only when " ERROR: " occurs at most once; two errors, found say at
        // 40 and 200, make them differ. No error at all also passes here but fails the last-line
        // check below.
        EXPECT_EQ(r.err.find(" ERROR: "), r.err.rfind(" ERROR: ")) << r.err;
        // The error is the last line of the run, on both streams.
        for (const std::string* stream : {&r.err, &r.out}) {
            // Starting at size() - 2 skips the final newline, so rfind finds the newline before
            // the last line. For "a\nb ERROR: x\n" (13 bytes) it searches back from 11, finds the
            // newline at 1, and the search for " ERROR: " from there finds it at 3. With no
            // earlier newline the whole stream is searched.
            const std::string::size_type lastLine = stream->rfind('\n', stream->size() - 2);
            EXPECT_NE(stream->find(" ERROR: ", lastLine == std::string::npos ? 0 : lastLine), std::string::npos)
                << *stream;
        }
    }
}

// Each table entry becomes one test named by CaseName from its `name`; gtest reports an error when
// two parameters get the same test name.
INSTANTIATE_TEST_SUITE_P(OnTheDemo, MistypedInput, ::testing::ValuesIn(kMistakes),
                         [](const ::testing::TestParamInfo<Mistake>& info) { return CaseName(info.param.name); });

// A seizure far from every recording (here with a slip in its year) is named for each
// data source, in time stamps and as times; the run goes on without it.
TEST(MistypedInput, ASeizureOutsideEveryRecordingIsNamed) {
    // The expected warning prints each time stamp also as a time string; fixing the zone makes
    // those conversions the same on every machine.
    SetZone("UTC");
    DemoCopy demo;
    // Lowering both stamps of the first seizure by 100000000 seconds, 1262338200 to 1162338200,
    // moves it far before every recording while it keeps its 90-second length.
    demo.Edit("info/pat1.seizures", "1262338200\t1262338290", "1162338200\t1162338290");
    const ChildResult r = demo.Run();
    // A seizure outside every recording only draws a warning, so the run must still succeed.
    EXPECT_EQ(r.status, 0) << r.err;
    std::string expected;
    // One warning per data source, the EEG source before the ECG one; both quote the same span of
    // recordings, so the loop changes only the source's name.
    for (const char* source : {"Scalp EEG", "Heart rate"})
        expected += Warning("The seizure 1162338200 to 1162338290 (31/10/2006/23:43:20 to 31/10/2006/23:44:50) of the "
                            "patient \"1\" lies outside every recording of the data source \"" + std::string(source) +
                            "\", which span 1262304000 to 1262562600 (01/01/2010/00:00:00 to 03/01/2010/23:50:00), by "
                            "more than its time before and after it: it takes no part in the analysis!");
    ExpectLinesInOrder(r.err, expected);
}

// A slip in the names of a later patient ends the run before the first patient's data is
// read: patients are analysed one after the other, and it would otherwise be found only
// once the earlier ones are done.
TEST(MistypedInput, ALaterPatientsNamesAreCheckedBeforeAnyDataIsRead) {
    // Each slip is applied only inside a second patient appended after the first, so patient 1
    // stays valid and only the slip in patient 2 can end the run.
    const struct {
        const char *from, *to, *message;
    } kSlips[] = {
        {"format=\"timeStamps\"", "format=\"timestamps\"",
         "The <Periods> format \"timestamps\" of the patient \"2\" in {patients} is none of the accepted ones: "
         "\"timeStamps\", \"timeStrings\" or \"timeStampsFile\"!"},
        // A container in another one is refused before what stands behind it.
        {"<Periods format=\"timeStamps\">", "<ExcludePeriods></ExcludePeriods><Periods format=\"timestamps\">",
         "<ExcludePeriods> at line 35 of {patients} stands in <IncludePeriods> (line 34) in <Patient number=\"2\"> "
         "(line 27), but it belongs in <Patient>!"},
        {"type=\"wildcard\"", "type=\"Wildcard\"",
         "The <FeatureFiles> type \"Wildcard\" of the patient \"2\" in {patients} is none of the accepted ones: "
         "\"wildcard\" for a file-name pattern, \"list\" (or no type) for a list of file names!"},
        {"    <RealSeizurePeriods>",
         "    <FeatureFiles>rec01%FeatureFileExtension%</FeatureFiles>\n    <RealSeizurePeriods>",
         "<FeatureFiles> at lines 30 and 31 of {patients} is given twice in <Patient number=\"2\"> (line 27): it is "
         "read once there, so one of them would be lost!"},
        {"    <IncludePeriods>", "    <Patient number=\"3\"/>\n    <IncludePeriods>",
         "<Patient> at line 34 of {patients} stands in <Patient number=\"2\"> (line 27), but it belongs in "
         "<Patients>!"},
        {"<End>1262563199</End>", "",
         "<Period> at line 36 of {patients} in <Periods format=\"timeStamps\"> (line 35) in <IncludePeriods> (line 34) "
         "in <Patient number=\"2\"> (line 27) has no <End>: it must hold <Start> and <End>, once each!"},
    };
    for (const auto& slip : kSlips) {
        // A fresh copy for each slip, so slips never accumulate in one patients file.
        DemoCopy demo;
        // The copy's own patients.xml is read, edited as text and written back whole.
        const std::string patients = ScratchDir::Read(demo.File("patients.xml"));
        // Everything from patient 1's opening tag up to </Patients> is taken as the block to copy.
        const std::string::size_type first = patients.find("  <Patient number=\"1\">");
        const std::string::size_type end = patients.find("</Patients>");
        // Without patient 1 there is no block to copy, so the case stops here rather than building
        // a substring from npos.
        ASSERT_NE(first, std::string::npos);
        // The block is copied before any change, so both the renumbering and the slip apply to the
        // copy alone.
        std::string second = patients.substr(first, end - first);
        // 10 is the length of number="1", so exactly that attribute becomes number="2" in the
        // copy.
        second.replace(second.find("number=\"1\""), 10, "number=\"2\"");
        // The slip replaces its first occurrence in the copy; for the <End> slip `to` is empty,
        // which deletes that element.
        second.replace(second.find(slip.from), std::string(slip.from).size(), slip.to);
        // The copy goes right before </Patients>, after the unchanged original, so patient 2 is
        // the later patient the test's name speaks of.
        ScratchDir::Write(demo.File("patients.xml"), patients.substr(0, end) + second + patients.substr(end));

        const ChildResult r = demo.Run();
        // Status 1 together with the single expected message below shows that the slip in the
        // later patient ended the whole run.
        EXPECT_EQ(r.status, 1) << r.err;
        // The one line on standard error, before the first patient's prefix.
        const std::string message =
            std::regex_replace(std::string(slip.message), std::regex("\\{patients\\}"), kPatients);
        // Exactly one log message, the error: any warning or second error would make the vector
        // longer.
        EXPECT_EQ(LogMessages(r.err), std::vector<std::string>{"ERROR: " + message}) << r.err;
        // The error must carry the " Init. " prefix, the same one the argument check of MainTest
        // expects.
        EXPECT_NE(r.err.find(" Init. ERROR: "), std::string::npos) << r.err;
        // No results folder means the run stopped before writing anything for patient 1.
        EXPECT_FALSE(fs::exists(demo.Folder() / "results")) << slip.to;
    }
}

// Names the program passes over, and a value left alone at the end of a periods file,
// change nothing the run writes.
TEST(MistypedInput, PassedOverNamesLeaveEveryResultFileUnchanged) {
    DemoCopy plain;
    // The untouched copy runs here, not through PlainRun, and must succeed before any comparison
    // means anything.
    ASSERT_EQ(plain.Run().status, 0);

    DemoCopy marked;
    // Four names the program does not know go into the copy, one in each XML file plus a second in
    // project.xml: two attributes and two elements, each expected to draw one of the warnings
    // checked below.
    marked.Edit("project.xml", "<DataSource type=\"EEG\" name=\"Scalp EEG\">",
                "<DataSource type=\"EEG\" name=\"Scalp EEG\" montage=\"bipolar\">");
    marked.Edit("project.xml", "  <InfoPath>", "  <Comment>made by hand</Comment>\n  <InfoPath>");
    marked.Edit("features.xml", "<Feature columnsBefore=\"1\">", "<Feature columnsBefore=\"1\" unit=\"uV2\">");
    marked.Edit("patients.xml", "    <IncludePeriods>", "    <Note>scalp and ECG</Note>\n    <IncludePeriods>");
    // Appends a lone time stamp after the last seizure period, giving the file an odd count of
    // values; only the complete pairs before it are kept.
    marked.Edit("info/pat1.seizures", "1262537100\t1262537200\n", "1262537100\t1262537200\n1262600000\n");
    const ChildResult r = marked.Run();
    // With a failed run there are no results to compare, so the test stops here and shows the
    // program's standard error.
    ASSERT_EQ(r.status, 0) << r.err;
    // Each warning is looked up by its opening words, which are enough to tell which added name it
    // answers.
    for (const char* warning :
         {"Unknown attribute montage of <DataSource> in", "Unknown element <Comment> in",
          "Unknown attribute unit of <Feature> in", "Unknown element <Note> in", "ends with a single value"})
        EXPECT_NE(r.err.find(warning), std::string::npos) << warning << "\n" << r.err;

    // The plain copy here is this test's own run, not PlainRun's, so both runs come from the same
    // test.
    ExpectSameResults(plain, marked);
}

// Numbers and durations written in other forms that read in full, and lines at the end
// of feature files that are passed over, give the same result files as the demo.
TEST(MistypedInput, ValuesWrittenOtherwiseGiveTheSameResults) {
    // Every value is written in another form that reads to exactly the demo's value, so any
    // reading that differs shows up as a changed result file.
    DemoCopy written;
    // 2*5m is 600 seconds, the demo's 10m.
    written.Edit("project.xml", "timeAfterSeizure=\"10m\"", "timeAfterSeizure=\"2*5m\"");
    // The terms must add up to the demo's 2m, 120 seconds, for the result files to match.
    written.Edit("project.xml", "maximumGap=\"2m\"", "maximumGap=\"90 30 m\"");  // a blank before the unit: 30 seconds
    // 1h30m-30m gives 5400 - 1800 = 3600 seconds, the demo's 1h.
    written.Edit("project.xml", "maximumBlockLength=\"1h\"", "maximumBlockLength=\"1h30m-30m\"");
    // 3/100 gives 0.03, and the line break separates the two list items as a blank would.
    written.Edit("project.xml", "<FPRmaxs>0.03 0.15</FPRmaxs>", "<FPRmaxs>3/100\n    0.15</FPRmaxs>");
    // 2*5m, 1200 and 0.5h give 600, 1200 and 1800 seconds, the same three SOPs that the range
    // 10m:10m:30m yields.
    written.Edit("project.xml", "<SOPs>10m:10m:30m</SOPs>", "<SOPs>2*5m 1200 0.5h</SOPs>");
    // A bare number is seconds: 180 is the demo's 3m smoother window.
    written.Edit("project.xml", ">3m<", ">180<");
    // 4*5 = 20 and 1e3/4 = 250, the demo's value limits.
    written.Edit("features.xml", "minValue=\"20\" maxValue=\"250\"", "minValue=\"4*5\" maxValue=\"1e3/4\"");
    // 0.5+0.5 = 1, the demo's column count, so an expression is accepted where a whole number is
    // needed as long as its result is whole.
    written.Edit("features.xml", "<Feature columnsBefore=\"1\">", "<Feature columnsBefore=\"0.5+0.5\">");
    // Blanks around a value are passed over, and -0 and +0 both give the offset 0, so the seizure
    // periods stay as they are.
    written.Edit("patients.xml", "<Periods format=\"timeStampsFile\">",
                 "<Periods format=\"timeStampsFile\" startOffset=\" -0 \" endOffset=\"+0\">");
    // A byte order mark before the first line of a feature file, which must leave its first time
    // stamp and so the recording's start unchanged.
    written.Edit("features/ecg/pat1/rec01.hr", "1262304000\t69.6001\n", "\xEF\xBB\xBF" "1262304000\t69.6001\n");
    // Appends a time stamp without a value and an empty line; the first warning checked below
    // names 1262476260 and keeps the recording's end at 1262476200.
    written.Edit("features/ecg/pat1/rec02.hr", "1262476200\t67.1915\n", "1262476200\t67.1915\n1262476260\n\n");
    // Appends a sample stamped 1262476800, the recording's own first time and so not later than
    // it; the line is passed over although it holds a value.
    written.Edit("features/ecg/pat1/rec03.hr", "1262562600\t68.3631\n", "1262562600\t68.3631\n1262476800\t0\n");
    const ChildResult r = written.Run();
    // A failed run has nothing to compare, so the test stops here and prints the program's
    // standard error.
    ASSERT_EQ(r.status, 0) << r.err;
    // Each warning is matched with its " WARNING: " prefix and trailing newline, so the whole
    // message text must agree, not only its start.
    EXPECT_NE(r.err.find(" WARNING: File " + kHeartRate + " ends with a line that is not a complete sample later than "
                         "its first (1262390400), \"1262476260\": passed over, the recording ends at 1262476200!\n"),
              std::string::npos)
        << r.err;
    // The quoted line is the appended one with value 0, and the recording still ends at its real
    // last sample, 1262562600.
    EXPECT_NE(r.err.find(" WARNING: File " + kLastHeartRate + " ends with a line that is not a complete sample later "
                         "than its first (1262476800), \"1262476800\t0\": passed over, the recording ends at "
                         "1262562600!\n"),
              std::string::npos)
        << r.err;

    // Compared with the shared plain run, so all the rewritten values above must leave every
    // result file byte for byte as the demo gives it.
    ExpectSameResults(PlainRun(), written);
}

}  // namespace
