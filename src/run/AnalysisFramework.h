// The start and the end of a run: reads the project folder's configuration and
// analyses one patient after another.
#pragma once

#include <string>

#include "config/AnalysisProject.h"

namespace xml {
class Reader;
}

class AnalysisFramework {
public:
    virtual ~AnalysisFramework() = default;

    void Start(std::string projectPath);
    void ReadProjectConfig(xml::Reader& reader);
    void ReadDataSourceDefinitions();

    std::string m_sProjectPath;

private:
    // Whether "project.xml" gives a timeBeforeSeizure: 0 is a time of its own, so an
    // absent one shows only here.
    bool m_bTimeBeforeSeizureGiven = false;
};

extern AnalysisFramework af;

// The SIGTERM handler: notes the signal; the log reports it and the run goes on.
void term(int sig);
