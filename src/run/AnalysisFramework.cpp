#include "run/AnalysisFramework.h"

#include <libxml++/exceptions/exception.h>
#include <libxml++/parsers/textreader.h>

#include <memory>

#include "config/AnalysisProject.h"
#include "base/Log.h"
#include "input/MedianSmoother.h"
#include "run/PatientAnalyzer.h"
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

void ReadDataSource(xmlpp::TextReader& reader) {
    DataSource ds;
    ds.type = xml::Attribute(reader, "type");
    ds.name = xml::Attribute(reader, "name");
    while (xml::Advance(reader) && xml::Name(reader) != "DataSource") {
        const std::string name = xml::Name(reader);
        if (name == "FilesPath") {
            ds.filesPath = trim(xml::ReadValue(reader));
        } else if (name == "Thresholds") {
            ds.stayAboveBelowTime = InterpretTime(xml::Attribute(reader, "stayAboveBelowTime"));
            xml::Advance(reader);
            ds.thresholds = ReadDoubleVector(trim(xml::Value(reader)));
            xml::SkipTo(reader, "Thresholds");
        }
    }
    project.dataSources.push_back(ds);
}

// The reader stands on the DataSources start tag; one node is expected before
// each DataSource start tag.
void ReadDataSources(xmlpp::TextReader& reader) {
    while (xml::Advance(reader) && xml::Name(reader) != "DataSources") {
        if (xml::Advance(reader) && xml::Name(reader) == "DataSource") ReadDataSource(reader);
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
            windowLength = InterpretTime(trim(xml::ReadValue(reader)));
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
    const std::string notWellFormed = "Patients config file " + patientsFile + " is not well-formed XML: ";
    bool haveFirstNode = false;
    try {
        haveFirstNode = xml::Advance(*reader);
    } catch (const xmlpp::exception& e) {
        if (!xml::IsBlankFile(patientsFile)) analyzeLog.error(notWellFormed + xml::Reason(e));
    }
    if (!haveFirstNode || xml::Name(*reader) != "Patients")
        analyzeLog.error("Patients config file " + patientsFile + " does not start with a Patients definition!");
    try {
        while (xml::Advance(*reader)) {
            if (xml::Name(*reader) == "Patient") {
                // Reads, works out and analyses the patient; freed before the next one.
                PatientAnalyzer patient(*reader);
            }
        }
    } catch (const xmlpp::exception& e) {
        analyzeLog.error(notWellFormed + xml::Reason(e));
    }
}

void AnalysisFramework::ReadProjectConfig(xmlpp::TextReader& reader) {
    const std::string projectFile = m_sProjectPath + "/project.xml";
    while (xml::Advance(reader) && xml::Attribute(reader, "type").empty()) {
    }
    project.projectType = ParseProjectType(trim(xml::Attribute(reader, "type")));
    project.timeBeforeSeizure = InterpretTime(trim(xml::Attribute(reader, "timeBeforeSeizure")));
    project.timeAfterSeizure = InterpretTime(trim(xml::Attribute(reader, "timeAfterSeizure")));
    project.maximumGap = InterpretTime(trim(xml::Attribute(reader, "maximumGap")));
    project.maximumBlockLength = InterpretTime(trim(xml::Attribute(reader, "maximumBlockLength")));
    project.saveExhaustiveResults = StringToInt(trim(xml::Attribute(reader, "saveExhaustiveResults"))) != 0;
    project.saveBreakthroughs = StringToInt(trim(xml::Attribute(reader, "saveBreakthroughs"))) != 0;

    while (xml::Advance(reader) && xml::Name(reader) != "Project") {
        const std::string name = xml::Name(reader);
        if (name == "DataSources") {
            ReadDataSources(reader);
        } else if (name == "ResultsPath") {
            project.resultsPath = trim(xml::ReadValue(reader));
        } else if (name == "InfoPath") {
            project.infoPath = trim(xml::ReadValue(reader));
        } else if (name == "FPRmaxs") {
            project.FPRmaxs = ReadDoubleVector(trim(xml::ReadValue(reader)));
            project.constraintType = constrainFPR;
            project.constraints = static_cast<int>(project.FPRmaxs.size());
        } else if (name == "TFWmaxs") {
            project.TFWmaxs = ReadDoubleVector(trim(xml::ReadValue(reader)));
            project.constraintType = constrainTFW;
            project.constraints = static_cast<int>(project.TFWmaxs.size());
        } else if (name == "SOPs") {
            project.SOPs = ReadTimeVector(trim(xml::ReadValue(reader)));
        } else if (name == "SPHs") {
            project.SPHs = ReadTimeVector(trim(xml::ReadValue(reader)));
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
