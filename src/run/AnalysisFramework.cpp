#include "run/AnalysisFramework.h"

#include <libxml++/exceptions/exception.h>
#include <libxml++/parsers/textreader.h>

#include <cmath>
#include <memory>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "input/MedianSmoother.h"
#include "run/PatientAnalyzer.h"
#include "base/TimeBounds.h"
#include "base/XmlReader.h"
#include "base/helpers.h"

void term(int) {
    if (g_termSignalsReceived < 1000000) g_termSignalsReceived = g_termSignalsReceived + 1;
}

namespace {

ProjectType ParseProjectType(const std::string& text) {
    const ProjectTypeRow* row = FindProjectType(text);
    if (row == nullptr) analyzeLog.error("This project type is not supported yet!");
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
    }
}

// Settings in messages: "SOPs" in /p/project.xml.
std::string Setting(const std::string& name, const std::string& file) { return "\"" + name + "\" in " + file; }

// A duration or offset beyond 100 years can only be a slip ("1/0" reads as the
// largest time), and the sums of the analysis would leave the range of time_t.
void CheckDuration(time_t value, const std::string& text, const std::string& setting) {
    if (!IsDuration(value))
        analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + std::to_string(value) +
                         " seconds: durations and offsets must lie between -" + std::to_string(kLongestDuration) +
                         " and " + std::to_string(kLongestDuration) + " seconds (100 years)!");
}

time_t ReadDuration(const std::string& text, const std::string& setting) {
    const time_t value = InterpretTime(text);
    CheckDuration(value, text, setting);
    return value;
}

vec<long> ReadDurations(const std::string& text, const std::string& setting) {
    vec<long> values = ReadTimeVector(text, setting);
    for (long v : values) CheckDuration(v, text, setting);
    return values;
}

// A threshold or limit of "1/0" compares with nothing the way it was meant to.
vec<double> ReadFiniteValues(const std::string& text, const std::string& setting) {
    vec<double> values = ReadDoubleVector(text, setting);
    for (double v : values)
        if (!std::isfinite(v))
            analyzeLog.error("The setting " + setting + " is \"" + text + "\", which gives " + ToString(v) +
                             ": thresholds and constraint values must be finite numbers!");
    return values;
}

void ReadDataSource(xmlpp::TextReader& reader, const std::string& projectFile) {
    DataSource ds;
    ds.type = xml::Attribute(reader, "type");
    ds.name = xml::Attribute(reader, "name");
    const std::string ofSource = " of the data source \"" + ds.name + "\"";
    while (xml::Advance(reader) && xml::Name(reader) != "DataSource") {
        const std::string name = xml::Name(reader);
        if (name == "FilesPath") {
            ds.filesPath = trim(xml::ReadValue(reader));
        } else if (name == "Thresholds") {
            ds.stayAboveBelowTime = ReadDuration(xml::Attribute(reader, "stayAboveBelowTime"),
                                                 Setting("stayAboveBelowTime", projectFile) + ofSource);
            xml::Advance(reader);
            ds.thresholds = ReadFiniteValues(trim(xml::Value(reader)), Setting("Thresholds", projectFile) + ofSource);
            xml::SkipTo(reader, "Thresholds");
        }
    }
    project.dataSources.push_back(ds);
}

// The reader stands on the DataSources start tag; one node is expected before
// each DataSource start tag.
void ReadDataSources(xmlpp::TextReader& reader, const std::string& projectFile) {
    while (xml::Advance(reader) && xml::Name(reader) != "DataSources") {
        if (xml::Advance(reader) && xml::Name(reader) == "DataSource") ReadDataSource(reader, projectFile);
        if (xml::Name(reader) == "DataSources") break;
    }
}

// The node right after the start tag and the one right after the end tag are
// passed over unseen.
void ReadPredictionParameters(xmlpp::TextReader& reader) {
    xml::Advance(reader);
    while (xml::Advance(reader) && xml::Name(reader) != "PredictionParameters") {
        if (xml::Name(reader) == "Parameter") {
            PredictionParameter p;
            p.name = xml::Attribute(reader, "name");
            p.value = xml::ReadValue(reader);
            project.predictionParameters.push_back(p);
        }
    }
    xml::Advance(reader);
}

// The reader stands on a DataProcessor start tag named "MedianSmoother" and is
// left on its end tag.
void ReadMedianSmoother(xmlpp::TextReader& reader, const std::string& projectFile) {
    bool writeToFile = true;
    bool haveWindowLength = false;
    time_t windowLength = 0;
    while (xml::Advance(reader) && xml::Name(reader) != "DataProcessor") {
        if (xml::Name(reader) != "Parameter") continue;
        const std::string name = xml::Attribute(reader, "name");
        if (name == "windowLength") {
            windowLength = ReadDuration(trim(xml::ReadValue(reader)), Setting("windowLength", projectFile) +
                                                                          " of the MedianSmoother");
            haveWindowLength = true;
        } else if (name == "writeToFile") {
            writeToFile = xml::ReadValue(reader) == "true";
        } else {
            analyzeLog.warning("Unrecognised Paramter \"" + name + "\" for MedianSmoother!");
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

// The reader stands on the DataProcessors start tag and is left on its end tag
// (or at the end of the document), so that the root's later children are read.
void ReadDataProcessors(xmlpp::TextReader& reader, const std::string& projectFile) {
    if (!xml::Advance(reader)) return;
    while (xml::Name(reader) != "DataProcessors") {
        // At least one node stands before every DataProcessor start tag.
        std::string name;
        do {
            if (!xml::Advance(reader)) return;
            name = xml::Name(reader);
        } while (name != "DataProcessor" && name != "DataProcessors");
        if (name == "DataProcessors") return;
        if (xml::Attribute(reader, "name") == "MedianSmoother") ReadMedianSmoother(reader, projectFile);
        if (!xml::SkipTo(reader, "DataProcessor")) return;
        if (!xml::Advance(reader)) return;
    }
}

}  // namespace

void AnalysisFramework::Start(std::string projectPath) {
    m_sProjectPath = projectPath;
    const std::string projectFile = projectPath + "/project.xml";
    try {
        xmlpp::TextReader reader(projectFile);
        ReadProjectConfig(reader);
        // A fault behind the root's end tag must still end the run.
        while (xml::Advance(reader)) {
        }
        RejectUnusableConstraints(projectFile);
        ReadDataSourceDefinitions();
    } catch (...) {
        analyzeLog.error("Could not read the project file " + projectFile + " - is the path correct?");
    }

    const std::string patientsFile = m_sProjectPath + "/patients.xml";
    std::unique_ptr<xmlpp::TextReader> reader;
    try {
        reader = std::make_unique<xmlpp::TextReader>(patientsFile);
    } catch (const std::exception&) {
        analyzeLog.error("Patients config file " + patientsFile + " could not be opened!");
    }
    // The reader parses ahead, so a fault further on may be thrown by any call on
    // it, the look at a node's name or attribute included.
    try {
        bool haveFirstNode = false;
        try {
            haveFirstNode = xml::Advance(*reader);
        } catch (const xmlpp::exception&) {
            if (!xml::IsBlankFile(patientsFile)) throw;
        }
        if (!haveFirstNode || xml::Name(*reader) != "Patients")
            analyzeLog.error("Patients config file " + patientsFile + " does not start with a Patients definition!");
        while (xml::Advance(*reader)) {
            if (xml::Name(*reader) == "Patient") {
                // Reads, works out and analyses the patient; freed before the next one.
                PatientAnalyzer patient(*reader, patientsFile);
            }
        }
    } catch (const xmlpp::exception& e) {
        analyzeLog.error("Patients config file " + patientsFile + " is not well-formed XML: " + xml::Reason(e));
    }
}

void AnalysisFramework::ReadProjectConfig(xmlpp::TextReader& reader) {
    const std::string projectFile = m_sProjectPath + "/project.xml";
    while (xml::Advance(reader) && xml::Attribute(reader, "type").empty()) {
    }
    project.projectType = ParseProjectType(trim(xml::Attribute(reader, "type")));
    auto duration = [&reader, &projectFile](const char* name) {
        return ReadDuration(trim(xml::Attribute(reader, name)), Setting(name, projectFile));
    };
    project.timeBeforeSeizure = duration("timeBeforeSeizure");
    project.timeAfterSeizure = duration("timeAfterSeizure");
    project.maximumGap = duration("maximumGap");
    project.maximumBlockLength = duration("maximumBlockLength");
    project.saveExhaustiveResults = StringToInt(trim(xml::Attribute(reader, "saveExhaustiveResults"))) != 0;
    project.saveBreakthroughs = StringToInt(trim(xml::Attribute(reader, "saveBreakthroughs"))) != 0;

    while (xml::Advance(reader) && xml::Name(reader) != "Project") {
        const std::string name = xml::Name(reader);
        if (name == "DataSources") {
            ReadDataSources(reader, projectFile);
        } else if (name == "ResultsPath") {
            project.resultsPath = trim(xml::ReadValue(reader));
        } else if (name == "InfoPath") {
            project.infoPath = trim(xml::ReadValue(reader));
        } else if (name == "FPRmaxs") {
            project.FPRmaxs = ReadFiniteValues(trim(xml::ReadValue(reader)), Setting(name, projectFile));
            project.constraintType = constrainFPR;
            project.constraints = static_cast<int>(project.FPRmaxs.size());
        } else if (name == "TFWmaxs") {
            project.TFWmaxs = ReadFiniteValues(trim(xml::ReadValue(reader)), Setting(name, projectFile));
            project.constraintType = constrainTFW;
            project.constraints = static_cast<int>(project.TFWmaxs.size());
        } else if (name == "SOPs") {
            project.SOPs = ReadDurations(trim(xml::ReadValue(reader)), Setting(name, projectFile));
        } else if (name == "SPHs") {
            project.SPHs = ReadDurations(trim(xml::ReadValue(reader)), Setting(name, projectFile));
        } else if (name == "PredictionParameters") {
            ReadPredictionParameters(reader);
        } else if (name == "DataProcessors") {
            ReadDataProcessors(reader, projectFile);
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
    try {
        int featuresRead = 0;
        for (DataSource& ds : project.dataSources) {
            xmlpp::TextReader reader(file);
            bool haveFirstNode = false;
            try {
                haveFirstNode = xml::Advance(reader);
            } catch (const xmlpp::exception&) {
                if (!xml::IsBlankFile(file)) throw;
            }
            if (!haveFirstNode || xml::Name(reader) != "DataSources")
                analyzeLog.error("DataSource config file " + file + " does not start with a DataSources definition!");
            if (!xml::Advance(reader) || !xml::Advance(reader) || xml::Name(reader) != "DataSource")
                analyzeLog.error("DataSource config file " + file +
                                 " does not continue with a DataSource definition!");

            // The first node of any kind whose type matches holds the definition.
            while (xml::Attribute(reader, "type") != ds.type)
                if (!xml::Advance(reader)) break;
            ds.maxValue = Interpret(trim(xml::Attribute(reader, "maxValue")));
            ds.minValue = Interpret(trim(xml::Attribute(reader, "minValue")));
            while (xml::Advance(reader) && xml::Name(reader) != "DataSource") {
                if (xml::Name(reader) == "Feature") ds.featureSet.push_back(Feature(reader, featuresRead++));
            }
            // A file that is cut short or broken behind the definition used still ends the run.
            while (xml::Advance(reader)) {
            }
        }
    } catch (...) {
        analyzeLog.error("An error occured while reading the data sources!");
    }
}
