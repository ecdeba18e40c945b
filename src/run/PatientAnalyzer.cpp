#include "run/PatientAnalyzer.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <memory>
#include <optional>
#include <sstream>

#include "analyzers/AnalyzerFactory.h"
#include "base/Activity.h"
#include "base/Log.h"
#include "base/OutputFile.h"
#include "base/TextLines.h"
#include "base/XmlReader.h"
#include "base/helpers.h"
#include "config/AnalysisProject.h"
#include "config/ConfigurationNames.h"
#include "config/ProjectType.h"
#include "evaluation/PredictionResults.h"
#include "input/DataProcessor.h"
#include "input/DataReader.h"

namespace {

// A leading "/" is dropped (the folder lies below another one), and the text
// ends with "/" so that file names can follow it directly. Returns false for a
// text that names no folder: the element then counts as absent.
bool MakeSubfolder(std::string text, std::string& folder) {
    if (!text.empty() && text.front() == '/') text.erase(0, 1);
    if (text.empty()) return false;
    if (text.back() != '/') text += '/';
    folder = text;
    return true;
}

std::string Describe(const DataSource& ds) { return "data source \"" + ds.name + "\" (type \"" + ds.type + "\")"; }

// How the messages of running out of memory name a data source.
std::string Named(const DataSource& ds) { return "the data source \"" + ds.name + "\""; }

// Subtracted or summed, such a period would count negative time, and a seizure written
// with its start and end swapped would span whatever lies between them. A period whose
// start equals its end lasts one second and is fine.
void RejectInvertedPeriod(const TimePeriod& period, const std::string& source, const std::string& when = "") {
    if (period.endTime < period.startTime)
        analyzeLog.error(source + " holds a period that ends before it starts" + when + ": " +
                         std::to_string(period.startTime) + " " + std::to_string(period.endTime) + "!");
}

// Compared exactly: a group whose format is written otherwise would be dropped.
void RejectUnknownPeriodsFormat(const std::string& format, const std::string& number, const std::string& file) {
    if (format == "timeStrings" || format == "timeStamps" || format == "timeStampsFile") return;
    analyzeLog.error("The <Periods> format \"" + format + "\" of the patient \"" + number + "\" in " + file +
                     " is none of the accepted ones: \"timeStamps\", \"timeStrings\" or \"timeStampsFile\"!");
}

void RejectUnknownFeatureFilesType(const std::string& type, const std::string& number, const std::string& file) {
    if (type != "wildcard" && type != "list" && !type.empty())
        analyzeLog.error("The <FeatureFiles> type \"" + type + "\" of the patient \"" + number + "\" in " + file +
                         " is none of the accepted ones: \"wildcard\" for a file-name pattern, \"list\" (or no "
                         "type) for a list of file names!");
}

}  // namespace

// Patients are read and analysed one after the other, so a slip in a later one would
// otherwise be found only after the earlier ones took their time. Each child of the root
// is read whole and checked by the same layout as when its patient is read, one at a
// time. A file that is not well-formed ends the run here as it would in the walk.
void PatientAnalyzer::RejectWhatNoPatientCanMean(const std::string& patientsFile) {
    // Two patients of one number would write into the same result folders and read the
    // same alarms and sleep files, the second over the first.
    std::map<std::string, int> numbers;
    int position = 0;
    try {
        xml::Reader reader(patientsFile);
        if (!xml::Advance(reader) || !xml::OnStartTag(reader)) return;
        XmlElement root;
        root.name = xml::Name(reader);
        root.line = xml::Line(reader);
        while (xml::Advance(reader) && !xml::OnEndTag(reader)) {
            if (!xml::OnStartTag(reader)) continue;
            if (kPatientsFileNames.IndexOf(xml::Name(reader)) == XmlVocabulary::kNone) {
                XmlVocabulary::Skip(reader);
                continue;
            }
            const XmlElement child = kPatientsFileNames.Read(reader, patientsFile);
            // What stands in a patient is warned about when the patient is read.
            kPatientsFileNames.CheckLayout(child, {&root}, patientsFile, LayoutWarnings::InRoot);
            if (child.name != InPatients("Patient")) continue;
            const std::string number = trim(child.Attribute(InPatients("Patient", "number")));
            const auto [earlier, isNew] = numbers.emplace(number, ++position);
            if (!isNew)
                analyzeLog.error("The <Patient> elements " + std::to_string(earlier->second) + " and " +
                                 std::to_string(position) + " in " + patientsFile + " have the same number \"" +
                                 number + "\": the second would overwrite the results of the first!");
            for (const XmlElement& e : child.children) {
                if (e.name == InPatients("FeatureFiles"))
                    RejectUnknownFeatureFilesType(e.Attribute(InPatients("FeatureFiles", "type")), number,
                                                  patientsFile);
                for (const XmlElement& group : e.children)
                    if (group.name == InPatients("Periods"))
                        RejectUnknownPeriodsFormat(group.Attribute(InPatients("Periods", "format")), number,
                                                   patientsFile);
            }
        }
        if (position == 0)
            analyzeLog.error("Patients config file " + patientsFile +
                             " has no <Patient> in <Patients>: the project has nothing to analyse!");
    } catch (const xml::NotWellFormed& e) {
        analyzeLog.error("Patients config file " + std::string(e.what()));
    } catch (const std::exception&) {
        // A file that cannot be opened is reported by the walk over it.
        Activity::PassOnOutOfMemory();
    }
}

PatientAnalyzer::PatientAnalyzer(xml::Reader& reader, std::string patientsFile)
    : m_sPatientsFile(std::move(patientsFile)) {
    ReadPatientConfig(reader);
    DeterminePeriodsToUse();
    DoAnalysis();
}

// The results kept for the combined step live until the patient is done.
PatientAnalyzer::~PatientAnalyzer() {
    for (PredictionResults<Parameter>* r : m_results) delete r;
    m_results.clear();
}

void PatientAnalyzer::ReadPatientConfig(xml::Reader& reader) {
    if (xml::Name(reader) != InPatients("Patient"))
        analyzeLog.error("Coult not read patient config file - it did not start with a patient definition!");
    m_patient.number = trim(xml::Attribute(reader, InPatients("Patient", "number")));
    analyzeLog.SetPrefix("pat" + m_patient.number);
    const XmlElement patient = kPatientsFileNames.Read(reader, m_sPatientsFile);
    kPatientsFileNames.CheckLayout(patient, {}, m_sPatientsFile);

    vec<SourcedSeizure> seizures;
    for (const XmlElement& child : patient.children) {
        const std::string& name = child.name;
        if (name == InPatients("Subfolder") || name == InPatients("ResultsSubfolder")) {
            const std::string text = replace(trim(child.text), "%PatNr%", m_patient.number);
            MakeSubfolder(text, name == InPatients("Subfolder") ? m_patient.subfolder : m_patient.resultsSubfolder);
        } else if (name == InPatients("FeatureFiles")) {
            const std::string type = child.Attribute(InPatients("FeatureFiles", "type"));
            RejectUnknownFeatureFilesType(type, m_patient.number, m_sPatientsFile);
            ReadFeatureFiles(type, replace(trim(child.text), "%PatNr%", m_patient.number));
        } else if (name == InPatients("RealSeizurePeriods") || name == InPatients("ExcludePeriods") ||
                   name == InPatients("IncludePeriods")) {
            ReadPeriodsContainer(child, seizures);
        }
    }
    RejectOverlappingSeizures(std::move(seizures));
}

// The prediction systems take one seizure after another and cannot place one that
// starts before the previous one has ended; their own message could not say where the
// two were written.
void PatientAnalyzer::RejectOverlappingSeizures(vec<SourcedSeizure> seizures) {
    std::stable_sort(seizures.begin(), seizures.end(), [](const SourcedSeizure& a, const SourcedSeizure& b) {
        const TimePeriod &p = a.period, &q = b.period;
        return p.startTime != q.startTime ? p.startTime < q.startTime : p.endTime < q.endTime;
    });
    auto text = [](const SourcedSeizure& s) {
        return std::to_string(s.period.startTime) + " " + std::to_string(s.period.endTime) + " in " + s.source;
    };
    for (size_t i = 1; i < seizures.size(); ++i)
        if (seizures[i].period.startTime <= seizures[i - 1].period.endTime)
            analyzeLog.error("The seizure " + std::to_string(seizures[i].period.startTime) +
                             " already happened! Seizures must not overlap, but the seizure " + text(seizures[i]) +
                             " overlaps the seizure " + text(seizures[i - 1]) + "!");
}

void PatientAnalyzer::ReadPeriodsContainer(const XmlElement& element, vec<SourcedSeizure>& seizures) {
    const std::string& container = element.name;
    for (const XmlElement& periods : element.children) {
        if (periods.name != InPatients("Periods")) continue;
        const std::string format = periods.Attribute(InPatients("Periods", "format"));
        const std::string ofGroup = " of a <Periods> group in " + m_sPatientsFile;
        const int startOffset =
            StringToInt(periods.Attribute(InPatients("Periods", "startOffset")), "\"startOffset\"" + ofGroup);
        const int endOffset =
            StringToInt(periods.Attribute(InPatients("Periods", "endOffset")), "\"endOffset\"" + ofGroup);
        vec<TimePeriod> group;
        std::string source = "Patients config file " + m_sPatientsFile;
        std::string shown = "<Periods format=\"" + format + "\">";  // for the message when no time is left
        if (format == "timeStrings") {
            ReadPeriodsXML(periods, group, true);
        } else if (format == "timeStamps") {
            ReadPeriodsXML(periods, group, false);
        } else if (format == "timeStampsFile") {
            const std::string name = trim(periods.text);
            source = "Periods file " + PeriodsFileName(name);
            shown += " (" + PeriodsFileName(name) + ")";
            ReadPeriodsFile(name, group);
        } else {
            RejectUnknownPeriodsFormat(format, m_patient.number, m_sPatientsFile);
        }
        AddPeriodsOffset(group, startOffset, endOffset);
        for (const TimePeriod& period : group)
            RejectInvertedPeriod(period, source, " once the offsets of its group are added");
        if (container == InPatients("RealSeizurePeriods")) {
            m_patient.realSeizures.insert(m_patient.realSeizures.end(), group.begin(), group.end());
            if (startOffset != 0 || endOffset != 0) source += " once the offsets of its group are added";
            for (const TimePeriod& period : group) seizures.push_back({period, source});
        } else {
            const bool exclude = container == InPatients("ExcludePeriods");
            std::string& groups = exclude ? m_sExcludeGroups : m_sIncludeGroups;
            groups += (groups.empty() ? "" : ", ") + shown + " with " + std::to_string(group.size()) +
                      (group.size() == 1 ? " period" : " periods");
            MergeNormalizePeriods(exclude ? m_patient.excludePeriods : m_patient.includePeriods, group);
        }
    }
    if (container == InPatients("RealSeizurePeriods")) SortPeriods(m_patient.realSeizures);
}

void PatientAnalyzer::ReadFeatureFiles(const std::string& type, const std::string& text) {
    m_sFeatureFilesType = type;
    m_sFeatureFilesText = text;
    for (const DataSource& ds : project.dataSources) {
        m_featureFiles.push_back({});
        vec<vec<std::string> >& recordings = m_featureFiles.back();
        if (ds.featureSet.empty())
            analyzeLog.error("The " + Describe(ds) + " has no features in \"features.xml\", so its feature files \"" +
                             text + "\" cannot be read!");
        const std::string folder = ds.filesPath + "/" + m_patient.subfolder;

        if (type == "wildcard") {
            if (!ReadsFeatureData(project.projectType)) continue;
            std::string firstPattern;
            for (size_t j = 0; j < ds.featureSet.size(); ++j) {
                const std::string pattern =
                    replace(text, "%FeatureFileExtension%", ds.featureSet[j].m_sFileExtension);
                const vec<std::string> files = ListDirectory(folder, pattern, true);
                if (j == 0) {
                    firstPattern = pattern;
                    for (const std::string& f : files) recordings.push_back(vec<std::string>{f});
                    continue;
                }
                // Files are paired by their position in the sorted listings.
                if (files.size() != recordings.size())
                    analyzeLog.error("The feature files of the " + Describe(ds) + " do not pair up: the pattern \"" +
                                     firstPattern + "\" finds " + ToString(recordings.size()) + " files in " +
                                     folder + ", the pattern \"" + pattern + "\" finds " +
                                     ToString(files.size()) + "!");
                for (size_t k = 0; k < files.size(); ++k) recordings[k].push_back(files[k]);
            }
        } else {
            std::istringstream names(text);
            std::string fileName;
            while (names >> fileName) {
                vec<std::string> recording;
                for (const Feature& f : ds.featureSet)
                    recording.push_back(folder + replace(fileName, "%FeatureAbbr%", f.m_sAbbreviation));
                recordings.push_back(recording);
            }
        }
    }
}

void PatientAnalyzer::ReadPeriodsXML(const XmlElement& group, vec<TimePeriod>& periods, bool asString) {
    // The value of a <Start> or <End>, read in full.
    auto readTime = [asString, this](const XmlElement& element) -> time_t {
        const std::string where = "Patients config file " + m_sPatientsFile + ", line " +
                                  std::to_string(element.textLine) + ", <" + element.name + ">";
        return ReadPeriodTime(trim(element.text), asString, where);
    };
    for (const XmlElement& element : group.children) {
        if (element.name != InPatients("Period")) continue;
        // The layout holds each of them once in every period.
        const XmlElement* start = element.Child(InPatients("Start"));
        const XmlElement* end = element.Child(InPatients("End"));
        if (start == nullptr || end == nullptr) continue;
        TimePeriod period;
        period.startTime = readTime(*start);
        period.endTime = readTime(*end);
        RejectInvertedPeriod(period, "Patients config file " + m_sPatientsFile);
        periods.push_back(period);
    }
}

std::string PatientAnalyzer::DescribeSearch(int s) const {
    const DataSource& ds = project.dataSources[s];
    const std::string folder = ds.filesPath + "/" + m_patient.subfolder;
    const std::string searched = "The " + Describe(ds) + " has no data in them: ";
    // Once <FeatureFiles> is read, every data source has its list of recordings, empty or not.
    if (m_featureFiles.empty())
        return searched + "the patient has no <FeatureFiles> in " + m_sPatientsFile + ", so nothing is read from the folder " +
               folder + ".";
    const std::size_t found = static_cast<std::size_t>(s) < m_featureFiles.size() ? m_featureFiles[s].size() : 0;
    if (m_sFeatureFilesType == "wildcard") {
        const std::string pattern = ds.featureSet.empty() ? m_sFeatureFilesText
                                                          : replace(m_sFeatureFilesText, "%FeatureFileExtension%",
                                                                    ds.featureSet[0].m_sFileExtension);
        return searched + "the pattern \"" + pattern + "\" finds " + std::to_string(found) +
               (found == 1 ? " file" : " files") + " in the folder " + folder + ".";
    }
    return searched + "the list \"" + m_sFeatureFilesText + "\" names " + std::to_string(found) +
           (found == 1 ? " recording" : " recordings") + " in the folder " + folder + ".";
}

std::string PatientAnalyzer::PeriodsFileName(const std::string& name) const {
    return replace(replace(name, "%PatNr%", m_patient.number), "%InfoPath%", project.infoPath);
}

void PatientAnalyzer::ReadPeriodsFile(std::string filename, vec<TimePeriod>& periods) {
    filename = PeriodsFileName(filename);
    Activity reading("reading the periods file " + filename);
    TextLines in(filename, "Periods file");
    if (!in.IsOpen()) analyzeLog.error("Periods file " + filename + " does not exist!" + LookedUpFrom(filename));
    // The values are taken two at a time, whatever the lines: a value missing on one line
    // pairs every later value with the wrong partner, which only a last value left alone shows.
    // A start with a "/" makes both values time strings; every other value must be whole
    // seconds, so that a comma, a comment or a mistyped digit is not taken for a time.
    std::string_view token;
    while (in.NextFileToken(token)) {
        const std::string number = std::to_string(periods.size() + 1);
        const bool timeStrings = token.find('/') != std::string_view::npos;
        const long startLine = in.LineNumber();
        TimePeriod period;
        period.startTime = ReadPeriodTime(token, timeStrings, in.Where() + ", the start of period " + number);
        const std::string startWord(token);
        if (!in.NextFileToken(token)) {
            analyzeLog.warning("Periods file " + filename + " ends with a single value (" + startWord +
                               "), which is ignored!");
            break;
        }
        period.endTime = ReadPeriodTime(token, timeStrings, in.Where() + ", the end of period " + number);
        RejectInvertedPeriod(period, "Periods file " + filename);
        if (!periods.empty() && !(periods.back().startTime < period.startTime))
            analyzeLog.error("Periods have to be sorted, " + filename + " isn't! (line " + std::to_string(startLine) +
                             ": period " + number + ", " + std::to_string(period.startTime) + " " +
                             std::to_string(period.endTime) + ", does not start after the period before it, " +
                             std::to_string(periods.back().startTime) + " " + std::to_string(periods.back().endTime) +
                             ")");
        periods.push_back(period);
    }
    if (in.ReadFailed()) analyzeLog.error("Periods file " + filename + " could not be read!");
}

void PatientAnalyzer::DeterminePeriodsToUse() {
    vec<TimePeriod>& toUse = m_patient.periodsToUse;
    toUse.clear();
    for (const TimePeriod& include : m_patient.includePeriods) {
        time_t current = include.startTime;
        bool coveredToTheEnd = false;
        for (const TimePeriod& exclude : m_patient.excludePeriods) {
            if (exclude.startTime > include.endTime) break;
            if (exclude.endTime < include.startTime) continue;
            if (exclude.startTime > current) toUse.push_back(TimePeriod(current, exclude.startTime - 1));
            if (exclude.endTime >= include.endTime) {
                coveredToTheEnd = true;
                break;
            }
            current = exclude.endTime + 1;
        }
        if (!coveredToTheEnd) toUse.push_back(TimePeriod(current, include.endTime));
    }
    // A negative sum can only come from a period that ends before it starts.
    if (SumPeriods(toUse) <= 0)
        analyzeLog.error("No valid period found! The include periods of the patient less its exclude periods leave "
                         "no time to analyse: in " + m_sPatientsFile + ", <IncludePeriods> holds " +
                         (m_sIncludeGroups.empty() ? "no <Periods> group" : m_sIncludeGroups) +
                         "; <ExcludePeriods> holds " +
                         (m_sExcludeGroups.empty() ? "no <Periods> group" : m_sExcludeGroups) + ".");
}

namespace {

// Where the analyzer of a project type that this build cannot analyse yet would be
// created, the run ends instead of pretending to have succeeded.
[[noreturn]] void AnalyzerNotAvailable() {
    analyzeLog.error("The analysis of the project type " + ProjectTypeText(project.projectType) +
                     " is not available in this build yet!");
}

std::string Span(time_t start, time_t end) {
    return std::to_string(start) + " to " + std::to_string(end) + " (" + TimeToString(start) + " to " +
           TimeToString(end) + ")";
}

// A seizure whose time before it (the longest SPH plus the longest SOP, or the offline
// types' timeBeforeSeizure) and post-ictal time lie outside the span of every recording
// of the data source takes no part in its analysis: a typo in its year, or a date
// written month first, would otherwise drop it without a word. One in a gap between
// two recordings, or shortly after the last, still predicts alarms before it.
void WarnOfSeizuresOutsideRecordings(const Patient& patient, const DataReader& reader, int s) {
    const vec<FeatureFile>& recordings = reader.m_featureFiles.m_featureFiles;
    if (recordings.empty()) return;  // "No data was found" says more
    const time_t first = recordings[0].period.startTime;
    const time_t last = recordings.back().period.endTime;
    time_t before = std::max<time_t>(0, project.timeBeforeSeizure);
    if (!project.SPHs.empty() && !project.SOPs.empty())
        before = std::max(before, *std::max_element(project.SPHs.begin(), project.SPHs.end()) +
                                      *std::max_element(project.SOPs.begin(), project.SOPs.end()));
    for (const TimePeriod& seizure : patient.realSeizures) {
        if (seizure.startTime - before <= last && seizure.endTime + project.timeAfterSeizure >= first) continue;
        analyzeLog.warning("The seizure " + Span(seizure.startTime, seizure.endTime) + " of the patient \"" +
                           patient.number + "\" lies outside every recording of the data source \"" +
                           project.dataSources[s].name + "\", which span " + Span(first, last) +
                           ", by more than its time before and after it: it takes no part in the analysis!");
    }
}

}  // namespace

// One data source, driven as the row of the project type says. The results object
// is freed after the analyzer, or kept until the patient is done: of a combined
// type, only those of the two data sources that the combined step reads, and only
// what it reads of them.
void AnalyzeDataSource(PatientAnalyzer& pa, const ProjectTypeRow& row, int s) {
    Activity evaluating("evaluating " + Named(project.dataSources[s]));
    std::unique_ptr<BasePredictionResults> owned = CreateResults(row.type);
    BasePredictionResults* r = owned.get();
    pa.InitResults(r, s);
    PredictionResults<Parameter>* kept = nullptr;
    if (row.keepsResults && !(row.combined && s >= 2)) {
        kept = static_cast<PredictionResults<Parameter>*>(owned.release());
        pa.m_results.push_back(kept);
    }
    if (row.driving == Driving::StartAndFinish) {
        // No data is read: the complete periods are the periods to use.
        r->completePeriods = pa.m_patient.periodsToUse;
        ToFile(r->completePeriods, r->dir + "completePeriods.txt", false);
    }
    std::unique_ptr<PredictionAnalyzer> analyzer = CreateAnalyzer(row.type, pa.m_patient, *r);
    if (!analyzer) AnalyzerNotAvailable();
    if (row.driving == Driving::DataLoop) {
        pa.DataReaderLoop(analyzer.get(), r, s);
    } else {
        analyzer->StartAnalysis();
        analyzer->FinishAnalysis();
    }
    analyzer.reset();
    if (kept != nullptr && row.combined) KeepOnlyWhatCombiningReads(row.type, *kept);
}

// The combined step over the kept results of the first two data sources: a data
// source "comb" stands in the project while it runs.
void CombineDataSources(PatientAnalyzer& pa, const ProjectTypeRow& row) {
    Activity combining("combining " + Named(project.dataSources[0]) + " and " + Named(project.dataSources[1]));
    DataSource comb;
    comb.type = "comb";
    comb.name = row.direct ? "Directly Combined SIM+PSI" : "Combined SIM+PSI";
    comb.featureSet.push_back(Feature());
    const size_t pairs =
        row.direct ? 1 : project.dataSources[0].thresholds.size() * project.dataSources[1].thresholds.size();
    for (size_t k = 0; k < pairs; ++k) comb.thresholds.push_back(static_cast<double>(k));
    project.dataSources.push_back(comb);

    PredictionResults<Parameter> combined;
    combined.source = static_cast<int>(project.dataSources.size()) - 1;
    combined.dir = project.resultsPath + "/" + pa.m_patient.resultsSubfolder + "comb" + "/";
    EnsureDirectory(combined.dir);
    std::unique_ptr<PredictionAnalyzer> analyzer =
        CreateCombiningAnalyzer(row.type, pa.m_patient, *pa.m_results[0], *pa.m_results[1], combined);
    if (!analyzer) AnalyzerNotAvailable();
    analyzer->StartAnalysis();
    analyzer->FinishAnalysis();
    project.dataSources.pop_back();
}

void PatientAnalyzer::DoAnalysis() {
    const ProjectTypeRow& row = ProjectTypeRowOf(project.projectType);
    for (size_t i = 0; i < project.dataSources.size(); ++i) {
        const int s = static_cast<int>(i);
        analyzeLog.log("Now analyzing " + project.dataSources[s].name);
        if (row.driving != Driving::None) AnalyzeDataSource(*this, row, s);
    }
    if (row.combined && project.dataSources.size() >= 2) CombineDataSources(*this, row);
    analyzeLog.log("Finished to finish!, enough for this patient.");
}

void PatientAnalyzer::InitResults(BasePredictionResults* r, int s) {
    r->source = s;
    r->dir = project.resultsPath + "/" + m_patient.resultsSubfolder + project.dataSources[s].type + "/";
    CheckEarlierResults(project.projectType, r->dir);
    // Its presence says that the run finished the data source: one left by an earlier
    // run must not stand beside this run's files should it end before.
    RemoveEarlierFile(r->dir + "completePeriods.txt");
    EnsureDirectory(r->dir);
    EnsureDirectory(r->dir + "median");
    ToFile(m_patient.periodsToUse, r->dir + "periodsToUse.txt", false);
}

void PatientAnalyzer::DataReaderLoop(PredictionAnalyzer* analyzer, BasePredictionResults* pr, int s) {
    std::optional<Activity> reading(std::in_place, "reading the data of " + Named(project.dataSources[s]));
    vec<vec<std::string> > noRecordings;
    m_pDataReader = new DataReader(static_cast<size_t>(s) < m_featureFiles.size() ? m_featureFiles[s] : noRecordings,
                                   m_patient.periodsToUse, s);
    DataReader& reader = *m_pDataReader;
    WarnOfSeizuresOutsideRecordings(m_patient, reader, s);
    {
        Activity sizing("sizing the results of " + Named(project.dataSources[s]));
        analyzer->StartAnalysis();
    }

    DataBlock output;
    DataBlock previousOutput;
    while (reader.ReadNextBlock()) {
        DataBlock& current = reader.m_currentDataBlock;
        DataBlock& last = reader.m_lastDataBlock;
        output.CopyInformationFrom(current);
        m_patient.sampleDistance = current.sampleDistance;
        // Without a processor the analyzer gets the values as read.
        if (project.dataProcessors.empty()) output.data = current.data;
        for (const auto& processor : project.dataProcessors)
            processor->ProcessDataBlock(m_patient, current, last, output, pr->dir);

        if (!reader.AreBlocksConnected(last, output)) {
            if (!pr->completePeriods.empty()) pr->completePeriods.back().endTime = last.endTime;
            pr->completePeriods.push_back(TimePeriod(output.startTime, -1));
        }
        analyzer->AnalyzeNewBlock(output, previousOutput);
        previousOutput.TakeOver(output);
    }
    if (pr->completePeriods.empty())
        analyzeLog.error("No data was found for the specified periods! " + DescribeSearch(s));
    pr->completePeriods.back().endTime = reader.m_lastDataBlock.endTime;
    for (const auto& processor : project.dataProcessors) processor->CloseFiles();

    reading.reset();
    analyzer->FinishAnalysis();
    ToFile(pr->completePeriods, pr->dir + "completePeriods.txt", false);
    delete m_pDataReader;
    m_pDataReader = nullptr;
}
