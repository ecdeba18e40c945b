#include "run/AnalysisFramework.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iomanip>
#include <limits>
#include <map>
#include <memory>
#include <new>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "base/Activity.h"
#include "config/AnalysisProject.h"
#include "config/ConfigurationNames.h"
#include "base/Log.h"
#include "evaluation/CombinedAlarms.h"
#include "input/MedianSmoother.h"
#include "run/PatientAnalyzer.h"
#include "base/TimeBounds.h"
#include "base/XmlReader.h"
#include "base/helpers.h"
#include "config/PredictionParameters.h"

void term(int) {
    if (g_termSignalsReceived < 1000000) g_termSignalsReceived = g_termSignalsReceived + 1;
}

namespace {

ProjectType ParseProjectType(const std::string& text, const std::string& projectFile) {
    const ProjectTypeRow* row = FindProjectType(text);
    if (row == nullptr)
        analyzeLog.error("This project type is not supported yet! " +
                         (text.empty() ? "<Project> in " + projectFile + " gives no type; the supported types are: "
                                       : "The type \"" + text + "\" in " + projectFile +
                                             " is none of the supported types: ") +
                         SupportedProjectTypes() + ".");
    return row->type;
}

void RejectUnusableConstraints(const std::string& projectFile) {
    const std::string type = "The project type \"" + ProjectTypeText(project.projectType) + "\" in " + projectFile;
    switch (ProjectTypeRowOf(project.projectType).constraints) {
        case AcceptedConstraints::Any:
            return;
        case AcceptedConstraints::SomeFPRmaxes:
            // Such a type sizes its best sets by the FPRmax values and stamps the
            // first of them into every evaluated combination.
            if (project.constraintType == constrainTFW)
                analyzeLog.error(type + " cannot be constrained by TFW: give its limits as FPRmaxs!");
            if (project.FPRmaxs.empty())
                analyzeLog.error(type + " cannot run without FPRmax values: give at least one in FPRmaxs!");
            return;
        case AcceptedConstraints::OneFPRmax:
            // The evaluation of such a type depends on the constraint value, and its
            // entire set holds one.
            if (project.constraintType == constrainTFW)
                analyzeLog.error(type + " cannot be constrained by TFW: give its limit as one FPRmax!");
            if (project.FPRmaxs.size() != 1)
                analyzeLog.error(type + " needs exactly one FPRmax value, but FPRmaxs holds " +
                                 ToString(project.FPRmaxs.size()) + "!");
            return;
    }
}

// The combined step shows a pair of thresholds of data sources 0 and 1 as one code
// made of each threshold times 10000 cut to 32 bits; a threshold beyond that cut
// would give no code at all.
void RejectUncodableThresholds(const std::string& projectFile) {
    if (!IsCombinedType(project.projectType)) return;
    for (size_t s = 0; s < project.dataSources.size() && s < 2; ++s) {
        const DataSource& ds = project.dataSources[s];
        for (double t : ds.thresholds) {
            if (FitsThresholdCode(t)) continue;
            std::ostringstream threshold;
            threshold << std::setprecision(12) << t;
            analyzeLog.error("The threshold " + threshold.str() + " of the data source \"" + ds.name + "\" (type \"" +
                             ds.type + "\") in " + projectFile + " cannot be combined by the project type \"" +
                             ProjectTypeText(project.projectType) +
                             "\": each threshold of the first two data sources times 10000 must lie above "
                             "-2147483649 and below 2147483648!");
        }
    }
}

// Settings in messages: "SOPs" in /p/project.xml.
std::string Setting(const std::string& name, const std::string& file) { return "\"" + name + "\" in " + file; }

// Without these a run would go on and write results that look complete but are not:
// below "/" for an empty results path, empty tables without SPHs or SOPs, for a data
// source without thresholds nothing at all, empty best sets without a constraint value,
// and with the offline types every alarm false when no time before a seizure is set
// apart.
void RejectMissingSettings(const std::string& projectFile, bool timeBeforeSeizureGiven) {
    if (!GivesResults(project.projectType) || project.dataSources.empty()) return;
    const ProjectTypeRow& row = ProjectTypeRowOf(project.projectType);
    const std::string type = "the project type \"" + ProjectTypeText(project.projectType) + "\" needs ";
    const std::string needs = " is missing or empty: " + type;
    if (row.needsTimeBeforeSeizure && !timeBeforeSeizureGiven)
        analyzeLog.error("The setting " + Setting("timeBeforeSeizure", projectFile) + needs +
                         "it for the time before each seizure (-1 for the SPH plus the SOP)!");
    if (row.constraints == AcceptedConstraints::Any && project.constraints == 0) {
        if (project.FPRmaxs.empty() && project.TFWmaxs.empty())
            analyzeLog.error("The settings \"FPRmaxs\" and \"TFWmaxs\" in " + projectFile +
                             " are missing or empty: " + type + "at least one FPRmax or TFWmax value!");
        const bool tfw = project.constraintType == constrainTFW;
        analyzeLog.error("The setting " + Setting(tfw ? "TFWmaxs" : "FPRmaxs", projectFile) + needs + "at least one " +
                         (tfw ? "TFWmax" : "FPRmax") + " value: the list written later decides!");
    }
    if (project.resultsPath.empty())
        analyzeLog.error("The setting " + Setting("ResultsPath", projectFile) + needs + "it for its results!");
    if (project.SPHs.empty()) analyzeLog.error("The setting " + Setting("SPHs", projectFile) + needs + "at least one SPH!");
    if (project.SOPs.empty()) analyzeLog.error("The setting " + Setting("SOPs", projectFile) + needs + "at least one SOP!");
    for (const DataSource& ds : project.dataSources)
        if (ds.thresholds.empty())
            analyzeLog.error("The setting " + Setting("Thresholds", projectFile) + " of the data source \"" + ds.name +
                             "\"" + needs + "at least one threshold!");
}

// The result files name every feature by its abbreviation, one word in a column, and
// a testing run reads them back by it.
void RejectUnusableAbbreviations(const std::string& featuresFile) {
    if (!GivesResults(project.projectType)) return;
    const std::string namedBy =
        ": the project type \"" + ProjectTypeText(project.projectType) + "\" names every feature by it";
    for (const DataSource& ds : project.dataSources) {
        const std::string ofType = " of the data source type \"" + ds.type + "\" in " + featuresFile;
        std::map<std::string, std::size_t> features;
        for (std::size_t f = 0; f < ds.featureSet.size(); ++f) {
            const std::string& abbreviation = ds.featureSet[f].getAbbreviation();
            const std::string feature = "Feature " + std::to_string(f + 1) + ofType;
            if (abbreviation.empty()) analyzeLog.error(feature + " has no \"Abbreviation\"" + namedBy + "!");
            if (abbreviation.find_first_of(" \t\r\n") != std::string::npos)
                // A line break is shown, so that the message stays on its line.
                analyzeLog.error(feature + " has the \"Abbreviation\" \"" +
                                 replace(replace(abbreviation, "\r", "\\r"), "\n", "\\n") +
                                 "\", which holds a blank, a tab or a line break" + namedBy + ", in one word!");
            const auto [earlier, isNew] = features.emplace(abbreviation, f);
            if (!isNew)
                analyzeLog.error("Features " + std::to_string(earlier->second + 1) + " and " + std::to_string(f + 1) +
                                 ofType + " have the same \"Abbreviation\" \"" + abbreviation +
                                 "\": their results could not be told apart!");
        }
    }
}

// In the offline types an alarm counts as correct only within timeBeforeSeizure before a
// seizure, and only when the seizure starts at least the SPH after it.
void WarnOfSPHsBeyondTimeBeforeSeizure(const std::string& projectFile) {
    if (!ProjectTypeRowOf(project.projectType).needsTimeBeforeSeizure || project.timeBeforeSeizure < 0) return;
    long shortest = 0;
    std::size_t beyond = 0;
    for (long sph : project.SPHs)
        if (sph > project.timeBeforeSeizure && (beyond++ == 0 || sph < shortest)) shortest = sph;
    if (beyond == 0) return;
    analyzeLog.warning("The setting " + Setting("timeBeforeSeizure", projectFile) + " gives " +
                       std::to_string(project.timeBeforeSeizure) + " seconds, shorter than " +
                       (beyond == 1 ? "the SPH of " + std::to_string(shortest) + " seconds"
                                    : std::to_string(beyond) + " SPHs (the shortest of them " +
                                          std::to_string(shortest) + " seconds)") +
                       " in \"SPHs\": with " + (beyond == 1 ? "that SPH" : "those SPHs") +
                       " no alarm in the time before a seizure can predict it!");
}

// "0/0" gives a NaN whose sign the stream would show.
std::string NonFinite(double value) { return std::isnan(value) ? "nan" : ToString(value); }

// A threshold or limit of "1/0" compares with nothing the way it was meant to.
vec<double> ReadFiniteValues(const std::string& text, const std::string& setting,
                             Negative negative = Negative::Allowed) {
    vec<double> values = ReadDoubleVector(text, setting, negative);
    for (double v : values)
        if (!std::isfinite(v))
            analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + NonFinite(v) +
                             ": thresholds and constraint values must be finite numbers!");
    return values;
}

// A limit that is not a number would let every value through the range test.
double ReadValueLimit(const std::string& text, const std::string& setting) {
    const double value = Interpret(text, setting);
    if (!std::isfinite(value))
        analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + NonFinite(value) +
                         ": the limits of the values must be finite numbers!");
    return value;
}

// Every value outside [minValue, maxValue] is a problem value, so without a value
// between them not one sample would be analysed.
void RejectEmptyValueRange(const DataSource& ds, const std::string& minValue, const std::string& maxValue,
                           const std::string& featuresFile) {
    if (ds.minValue < ds.maxValue || !ReadsFeatureData(project.projectType)) return;
    auto shown = [](const char* name, const std::string& text) {
        return std::string(name) + (text.empty() ? " not given (0)" : " \"" + text + "\"");
    };
    analyzeLog.error("The data source type \"" + ds.type + "\" in " + featuresFile + " has " +
                     shown("minValue", minValue) + " and " + shown("maxValue", maxValue) +
                     ": minValue must lie below maxValue, or every value of the data source \"" + ds.name +
                     "\" is a problem!");
}

void ReadDataSource(const XmlElement& element, const std::string& projectFile) {
    DataSource ds;
    ds.type = element.Attribute(InProject("DataSource", "type"));
    ds.name = element.Attribute(InProject("DataSource", "name"));
    const std::string ofSource = " of the data source \"" + ds.name + "\"";
    for (const XmlElement& child : element.children) {
        if (child.name == InProject("FilesPath")) {
            ds.filesPath = trim(child.text);
        } else if (child.name == InProject("Thresholds")) {
            ds.stayAboveBelowTime = ReadDuration(child.Attribute(InProject("Thresholds", "stayAboveBelowTime")),
                                                 Setting("stayAboveBelowTime", projectFile) + ofSource,
                                                 Negative::Refused);
            ds.thresholds = ReadFiniteValues(trim(child.text), Setting("Thresholds", projectFile) + ofSource);
        }
    }
    project.dataSources.push_back(ds);
}

// A parameter that its parent reads by name, given twice there, would be read once: the
// later would win without a word.
void RejectSecondParameter(std::map<std::string, const XmlElement*>& read, const XmlElement& parameter,
                           const XmlElement& parent, const std::string& projectFile) {
    const auto [earlier, isNew] = read.emplace(parameter.Attribute(InProject("Parameter", "name")), &parameter);
    if (!isNew) XmlVocabulary::RefuseSecond(parameter.Shown(), *earlier->second, parameter, {&parent}, projectFile);
}

// A name that nothing reads is passed over with a warning. The combined types read
// their values only once the data of both data sources is analysed, so a value that
// cannot be meant ends the run here.
void CheckPredictionParameter(const PredictionParameter& p, const std::string& projectFile) {
    if (!IsPredictionParameterName(p.name)) {
        analyzeLog.warning("Unrecognised parameter \"" + p.name + "\" in the PredictionParameters of " + projectFile +
                           "! The accepted names are " + PredictionParameterNames() + ".");
        return;
    }
    if (!IsCombinedType(project.projectType)) return;
    if (p.name != kCombinationWindowLength || !IsSOPWindow(p)) ReadCombinationDuration(p, projectFile);
}

void ReadPredictionParameters(const XmlElement& element, const std::string& projectFile) {
    std::map<std::string, const XmlElement*> read;
    for (const XmlElement& child : element.children) {
        if (child.name != InProject("Parameter")) continue;
        PredictionParameter p;
        p.name = child.Attribute(InProject("Parameter", "name"));
        p.value = child.text;
        if (IsPredictionParameterName(p.name)) RejectSecondParameter(read, child, element, projectFile);
        CheckPredictionParameter(p, projectFile);
        project.predictionParameters.push_back(p);
    }
}

void ReadMedianSmoother(const XmlElement& element, const std::string& projectFile) {
    bool writeToFile = true;
    bool haveWindowLength = false;
    time_t windowLength = 0;
    std::map<std::string, const XmlElement*> read;
    for (const XmlElement& child : element.children) {
        if (child.name != InProject("Parameter")) continue;
        const std::string name = child.Attribute(InProject("Parameter", "name"));
        if (name == "windowLength") {
            RejectSecondParameter(read, child, element, projectFile);
            const std::string text = trim(child.text);
            // Without a window the smoother would let every block through unchanged.
            if (text.empty())
                analyzeLog.error("The MedianSmoother in " + projectFile +
                                 " has an empty \"windowLength\" parameter: a window length is required!");
            windowLength =
                ReadDuration(text, Setting("windowLength", projectFile) + " of the MedianSmoother", Negative::Refused);
            haveWindowLength = true;
        } else if (name == "writeToFile") {
            RejectSecondParameter(read, child, element, projectFile);
            writeToFile = child.text == "true";
        } else {
            analyzeLog.warning("Unrecognised Paramter \"" + name +
                               "\" for MedianSmoother! The accepted names are \"windowLength\" and \"writeToFile\".");
        }
    }
    if (!haveWindowLength)
        analyzeLog.error("The MedianSmoother in " + projectFile + " has no \"windowLength\" parameter!");
    // Every processor writes into the same output block and a smoother writes one
    // set of ".med" files, so a second smoother could only overwrite the first.
    for (const auto& p : project.dataProcessors)
        if (dynamic_cast<MedianSmoother*>(p.get()) != nullptr)
            analyzeLog.error("Only one MedianSmoother can be used, but " + projectFile +
                             " defines more: smoothers cannot be chained!");
    project.dataProcessors.push_back(std::make_shared<MedianSmoother>(windowLength, writeToFile, ".med", "median"));
}

void ReadDataProcessors(const XmlElement& element, const std::string& projectFile) {
    for (const XmlElement& child : element.children) {
        if (child.name != InProject("DataProcessor")) continue;
        const std::string processor = child.Attribute(InProject("DataProcessor", "name"));
        if (processor == "MedianSmoother")
            ReadMedianSmoother(child, projectFile);
        else
            analyzeLog.warning("Unrecognised DataProcessor \"" + processor + "\" in " + projectFile +
                               " is passed over! The accepted name is \"MedianSmoother\".");
    }
}

// Every result slot is counted by an int (the sizes of the tables, the indices of
// their loops) and indexed by a 32-bit number; a table of more slots could never
// be filled in memory anyway.
constexpr std::uint64_t kMostSlots = std::numeric_limits<int>::max();

// One dimension of a table: its count and how the message names it.
struct Dimension {
    std::uint64_t count;
    std::string shown;
};

// Ends the run when the table of these dimensions holds more than kMostSlots slots.
void RejectTable(const std::string& whose, const std::vector<Dimension>& dimensions, const std::string& projectFile) {
    std::uint64_t slots = 1;
    bool overflow = false;
    std::string product;
    for (const Dimension& d : dimensions) {
        overflow = overflow || __builtin_mul_overflow(slots, d.count, &slots);
        product += (product.empty() ? "" : " x ") + d.shown;
    }
    if (!overflow && slots <= kMostSlots) return;
    analyzeLog.error(whose + " would need " + (overflow ? "more than 18446744073709551615" : std::to_string(slots)) +
                     " result slots (" + product + " in " + projectFile + "), more than the " +
                     std::to_string(kMostSlots) + " that can be held!");
}

// The tables of the results and the prediction systems are sized before any data is
// read, from these counts alone; a count beyond an int would wrap around, and a
// table that size would end the run only once memory ran out.
void RejectUnholdableSizes(const std::string& projectFile) {
    const ProjectTypeRow& row = ProjectTypeRowOf(project.projectType);
    if (!GivesResults(row.type)) return;
    auto counted = [](std::uint64_t n, const std::string& what) {
        return Dimension{n, std::to_string(n) + " " + what};
    };
    const Dimension H = counted(project.SPHs.size(), "\"SPHs\"");
    const Dimension O = counted(project.SOPs.size(), "\"SOPs\"");
    const Dimension C = counted(static_cast<std::uint64_t>(std::max(project.constraints, 0)),
                                project.constraintType == constrainTFW ? "\"TFWmaxs\"" : "\"FPRmaxs\"");
    for (const DataSource& ds : project.dataSources) {
        const std::string whose = "The data source \"" + ds.name + "\"";
        const std::uint64_t T = ds.thresholds.size();
        const Dimension F = counted(ds.featureSet.size(), ds.featureSet.size() == 1 ? "feature" : "features");
        // The entire set: a slot per threshold, or per ordered pair of thresholds.
        if (row.slot == ThresholdSlot::Pair)
            RejectTable(whose, {F, H, O, {T, std::to_string(T)}, counted(T, "pairs of \"Thresholds\"")}, projectFile);
        else
            RejectTable(whose, {F, H, O, counted(T, "\"Thresholds\"")}, projectFile);
        RejectTable(whose, {F, H, O, C}, projectFile);
    }
    // The best features, and the period tables of every data source.
    RejectTable("The project", {H, O, C}, projectFile);
    RejectTable("The project", {H, O}, projectFile);
    // The combined step: every pair of a threshold of data source 0 and one of data
    // source 1, for every SPH, SOP and constraint value.
    if (row.combined && !row.direct && project.dataSources.size() >= 2) {
        const DataSource& first = project.dataSources[0];
        const DataSource& second = project.dataSources[1];
        RejectTable("The combination of the data sources \"" + first.name + "\" and \"" + second.name + "\"",
                    {H, O, C, counted(first.thresholds.size(), "\"Thresholds\" of \"" + first.name + "\""),
                     counted(second.thresholds.size(), "\"Thresholds\" of \"" + second.name + "\"")},
                    projectFile);
    }
}

// How messages name a data source of "project.xml": by its name, or by its place
// when it has none.
std::string NameOf(const DataSource& ds, std::size_t index) {
    return ds.name.empty() ? "data source " + std::to_string(index + 1) + " (it has no name)"
                           : "data source \"" + ds.name + "\"";
}

// The types that the definitions of features.xml give, as written, for the message
// that a data source names none of them.
std::string DefinedTypes(const XmlElement& definitions) {
    std::string types;
    for (const XmlElement& d : definitions.children)
        if (d.name == InFeatures("DataSource"))
            types += (types.empty() ? "\"" : ", \"") + d.Attribute(InFeatures("DataSource", "type")) + "\"";
    return types.empty() ? "none" : types;
}

// Each data source writes its results into a folder named after its type, so two of one
// type would write into the same files, the later one over the earlier one's.
void RejectSharedTypes(const std::string& projectFile, const std::string& featuresFile) {
    const vec<DataSource>& sources = project.dataSources;
    for (std::size_t j = 1; j < sources.size(); ++j)
        for (std::size_t i = 0; i < j; ++i)
            if (sources[i].type == sources[j].type)
                analyzeLog.error("The " + NameOf(sources[i], i) + " and the " + NameOf(sources[j], j) + " in " +
                                 projectFile + " have the same type \"" + sources[j].type +
                                 "\": their results would go into one folder named after it, the later over the "
                                 "earlier. Give each data source a type of its own, each with its definition in " +
                                 featuresFile + "!");
}

// A reader of the configuration file; one that cannot be opened ends the run with
// the message.
std::unique_ptr<xml::Reader> OpenReader(const std::string& file, const std::string& unopened) {
    try {
        return std::make_unique<xml::Reader>(file);
    } catch (const std::exception&) {
        Activity::PassOnOutOfMemory();
        analyzeLog.error(unopened);
    }
}

// Moves the reader onto the file's first node; false when it has none. libxml2
// takes a file of nothing but white space for a fault, which it is not here.
bool AdvanceToFirstNode(xml::Reader& reader, const std::string& file) {
    try {
        return xml::Advance(reader);
    } catch (const xml::NotWellFormed&) {
        if (!xml::IsBlankFile(file)) throw;
        return false;
    }
}

}  // namespace

void AnalysisFramework::Start(std::string projectPath) try {
    m_sProjectPath = projectPath;
    const std::string projectFile = projectPath + "/project.xml";
    project.projectFile = projectFile;
    const std::string featuresFile = projectPath + "/features.xml";
    {
        Activity reading("reading " + projectFile);
        // A misspelt name is passed over as if it were not there; say so before its
        // absence shows.
        kProjectFileNames.WarnOfUnknownNames(projectFile);
        try {
            xml::Reader reader(projectFile);
            ReadProjectConfig(reader);
            // A fault behind the root's end tag must still end the run.
            while (xml::Advance(reader)) {
            }
            // Without one, the run would write nothing and pass for a success.
            if (project.dataSources.empty())
                analyzeLog.error(projectFile + " has no <DataSource> in <DataSources>: the project has nothing to "
                                 "analyse!");
            RejectUnusableConstraints(projectFile);
            RejectMissingSettings(projectFile, m_bTimeBeforeSeizureGiven);
            WarnOfSPHsBeyondTimeBeforeSeizure(projectFile);
            kFeaturesFileNames.WarnOfUnknownNames(featuresFile);
            RejectUncodableThresholds(projectFile);
            ReadDataSourceDefinitions();
            RejectSharedTypes(projectFile, featuresFile);
            RejectUnusableAbbreviations(featuresFile);
            RejectUnholdableSizes(projectFile);
        } catch (const xml::NotWellFormed& e) {
            analyzeLog.error("Could not read the project file " + projectFile + " - is the path correct? " + e.what());
        } catch (...) {
            Activity::PassOnOutOfMemory();
            analyzeLog.error("Could not read the project file " + projectFile + " - is the path correct?" +
                             LookedUpFrom(projectFile));
        }
    }

    const std::string patientsFile = m_sProjectPath + "/patients.xml";
    Activity reading("reading " + patientsFile);
    kPatientsFileNames.WarnOfUnknownNames(patientsFile);
    const std::unique_ptr<xml::Reader> reader = OpenReader(
        patientsFile, "Patients config file " + patientsFile + " could not be opened!" + LookedUpFrom(patientsFile));
    // The reader parses ahead, so a fault further on may be thrown by any call on
    // it, the look at a node's name or attribute included.
    try {
        if (!AdvanceToFirstNode(*reader, patientsFile) || xml::Name(*reader) != InPatients("Patients"))
            analyzeLog.error("Patients config file " + patientsFile + " does not start with a Patients definition!");
        PatientAnalyzer::RejectWhatNoPatientCanMean(patientsFile);
        // The root's children up to its end tag, then whatever follows, so that a fault
        // there still ends the run.
        while (xml::Advance(*reader) && !xml::OnEndTag(*reader)) {
            if (!xml::OnStartTag(*reader)) continue;
            if (xml::Name(*reader) == InPatients("Patient")) {
                // Reads, works out and analyses the patient; freed before the next one.
                PatientAnalyzer patient(*reader, patientsFile);
            } else {
                XmlVocabulary::Skip(*reader);
            }
        }
        while (xml::Advance(*reader)) {
        }
    } catch (const xml::NotWellFormed& e) {
        analyzeLog.error("Patients config file " + std::string(e.what()));
    }
} catch (const std::bad_alloc&) {
    // Here, with every table of the run freed, the message finds room.
    Activity::OutOfMemory();
} catch (const std::length_error&) {
    Activity::OutOfMemory();
}

void AnalysisFramework::ReadProjectConfig(xml::Reader& reader) {
    const std::string projectFile = m_sProjectPath + "/project.xml";
    // Only the root's own type is the project's: a type further in belongs to its element.
    while (xml::Advance(reader) && !xml::OnStartTag(reader)) {
    }
    const std::string rootName = xml::Name(reader);
    if (rootName != InProject("Project"))
        analyzeLog.error("This project type is not supported yet! " + projectFile + " does not start with <Project>" +
                         (rootName.empty() ? "" : " but with <" + rootName + ">") +
                         ", whose attribute \"type\" names the project type; the supported types are: " +
                         SupportedProjectTypes() + ".");
    const XmlElement root = kProjectFileNames.Read(reader, projectFile);
    project.projectType = ParseProjectType(trim(root.Attribute(InProject("Project", "type"))), projectFile);
    kProjectFileNames.CheckLayout(root, {}, projectFile);
    const std::string timeBeforeSeizure = trim(root.Attribute(InProject("Project", "timeBeforeSeizure")));
    m_bTimeBeforeSeizureGiven = !timeBeforeSeizure.empty();
    auto duration = [&root, &projectFile](const char* name, Negative negative) {
        return ReadDuration(trim(root.Attribute(name)), Setting(name, projectFile), negative);
    };
    project.timeBeforeSeizure = duration(InProject("Project", "timeBeforeSeizure"), Negative::Allowed);
    // Below 0 only -1 has a meaning: the SPH plus the SOP under evaluation.
    if (ProjectTypeRowOf(project.projectType).needsTimeBeforeSeizure && project.timeBeforeSeizure < -1)
        analyzeLog.error("The setting " + Setting("timeBeforeSeizure", projectFile) + " is \"" + timeBeforeSeizure +
                         "\", which gives " + std::to_string(project.timeBeforeSeizure) +
                         " seconds, but it cannot be negative other than -1 (for the SPH plus the SOP)!");
    project.timeAfterSeizure = duration(InProject("Project", "timeAfterSeizure"), Negative::Refused);
    project.maximumGap = duration(InProject("Project", "maximumGap"), Negative::Refused);
    // Checked below for the types that read feature data; the others do not use it.
    project.maximumBlockLength = duration(InProject("Project", "maximumBlockLength"), Negative::Allowed);
    project.saveExhaustiveResults =
        StringToInt(trim(root.Attribute(InProject("Project", "saveExhaustiveResults")))) != 0;
    project.saveBreakthroughs = StringToInt(trim(root.Attribute(InProject("Project", "saveBreakthroughs")))) != 0;

    // In file order: of FPRmaxs and TFWmaxs the later decides.
    for (const XmlElement& child : root.children) {
        const std::string& name = child.name;
        const std::string value = trim(child.text);
        if (name == InProject("DataSources")) {
            for (const XmlElement& ds : child.children)
                if (ds.name == InProject("DataSource")) ReadDataSource(ds, projectFile);
        } else if (name == InProject("ResultsPath")) {
            project.resultsPath = value;
        } else if (name == InProject("InfoPath")) {
            project.infoPath = value;
        } else if (name == InProject("FPRmaxs")) {
            project.FPRmaxs = ReadFiniteValues(value, Setting(name, projectFile), Negative::Refused);
            project.constraintType = constrainFPR;
            project.constraints = static_cast<int>(project.FPRmaxs.size());
        } else if (name == InProject("TFWmaxs")) {
            project.TFWmaxs = ReadFiniteValues(value, Setting(name, projectFile), Negative::Refused);
            project.constraintType = constrainTFW;
            project.constraints = static_cast<int>(project.TFWmaxs.size());
        } else if (name == InProject("SOPs")) {
            project.SOPs = ReadDurations(value, Setting(name, projectFile), Negative::Refused);
        } else if (name == InProject("SPHs")) {
            project.SPHs = ReadDurations(value, Setting(name, projectFile), Negative::Refused);
        } else if (name == InProject("PredictionParameters")) {
            ReadPredictionParameters(child, projectFile);
        } else if (name == InProject("DataProcessors")) {
            ReadDataProcessors(child, projectFile);
        }
    }

    // The data reader cuts the data into blocks of at most this length.
    if (project.maximumBlockLength <= 0 && ReadsFeatureData(project.projectType))
        analyzeLog.error("The project file " + projectFile +
                         " needs a \"maximumBlockLength\" of more than 0 seconds!");
}

void AnalysisFramework::ReadDataSourceDefinitions() {
    if (project.dataSources.empty()) return;
    const std::string file = m_sProjectPath + "/features.xml";
    const std::string failed = "An error occurred while reading the data sources!";
    Activity reading("reading " + file);
    try {
        const std::unique_ptr<xml::Reader> opened =
            OpenReader(file, failed + " " + file + " could not be opened!" + LookedUpFrom(file));
        xml::Reader& reader = *opened;
        if (!AdvanceToFirstNode(reader, file) || xml::Name(reader) != InFeatures("DataSources"))
            analyzeLog.error("DataSource config file " + file + " does not start with a DataSources definition!");
        const XmlElement definitions = kFeaturesFileNames.Read(reader, file);
        // A file that is cut short or broken behind the definitions still ends the run.
        while (xml::Advance(reader)) {
        }
        if (definitions.Child(InFeatures("DataSource")) == nullptr)
            analyzeLog.error("DataSource config file " + file + " does not continue with a DataSource definition!");
        kFeaturesFileNames.CheckLayout(definitions, {}, file);

        for (std::size_t s = 0; s < project.dataSources.size(); ++s) {
            DataSource& ds = project.dataSources[s];
            // An empty type would match a definition without a type.
            if (ds.type.empty())
                analyzeLog.error("The " + NameOf(ds, s) + " in " + m_sProjectPath + "/project.xml has no type: give it "
                                 "the type of its definition in " + file + ", one of " + DefinedTypes(definitions) +
                                 "!");
            // The first definition of the type is the one.
            const XmlElement* definition = nullptr;
            for (const XmlElement& d : definitions.children)
                if (d.name == InFeatures("DataSource") && d.Attribute(InFeatures("DataSource", "type")) == ds.type) {
                    definition = &d;
                    break;
                }
            const std::string ofType = " of the data source type \"" + ds.type + "\"";
            const std::string maxValue =
                definition == nullptr ? "" : trim(definition->Attribute(InFeatures("DataSource", "maxValue")));
            const std::string minValue =
                definition == nullptr ? "" : trim(definition->Attribute(InFeatures("DataSource", "minValue")));
            ds.maxValue = ReadValueLimit(maxValue, Setting("maxValue", file) + ofType);
            ds.minValue = ReadValueLimit(minValue, Setting("minValue", file) + ofType);
            if (definition == nullptr) continue;
            for (const XmlElement& feature : definition->children)
                if (feature.name == InFeatures("Feature")) ds.featureSet.push_back(Feature(feature, file + ofType));
            RejectEmptyValueRange(ds, minValue, maxValue, file);
        }
    } catch (const xml::NotWellFormed& e) {
        analyzeLog.error(failed + " " + e.what());
    } catch (...) {
        Activity::PassOnOutOfMemory();
        analyzeLog.error(failed);
    }
}
