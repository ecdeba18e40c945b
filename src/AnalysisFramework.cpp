/*
 * Opens a project directory: Start keeps the path, reads path/project.xml through an XML text
 * reader, then the data-source definitions, and logs an error if any step throws.
 */
#include "AnalysisFramework.h"

#include <libxml++/libxml++.h>
#include <libxml++/parsers/textreader.h>

#include "AnalysisProject.h"
#include "Log.h"

void term(int) {
    // Stops counting at 1000000, so the counter cannot overflow however many calls arrive.
    if (g_termSignalsReceived < 1000000) g_termSignalsReceived = g_termSignalsReceived + 1;
}

void AnalysisFramework::Start(std::string projectPath) {
    m_sProjectPath = projectPath;
    std::string projectFile = projectPath + "/project.xml";
    try {
        xmlpp::TextReader reader(projectFile);
        ReadProjectConfig(reader);
        ReadDataSourceDefinitions();
    } catch (...) {
        analyzeLog.error("Could not read the project file " + projectFile + " - is the path correct?");
    }
    // Logged on every call, whether or not the project file could be read.
    analyzeLog.error("Reading \"patients.xml\" is not available in this build yet.");
}

void AnalysisFramework::ReadProjectConfig(xmlpp::TextReader&) {
    analyzeLog.error("Reading \"project.xml\" is not available in this build yet.");
}

void AnalysisFramework::ReadDataSourceDefinitions() {}
