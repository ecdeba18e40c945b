#include <csignal>

#include "run/AnalysisFramework.h"
#include "base/Log.h"
#include "base/OutputFile.h"

int main(int argc, char** argv) {
    std::signal(SIGTERM, term);
    if (argc != 2) analyzeLog.error("Please specify the project path as first parameter!");
    af.Start(argv[1]);
    analyzeLog.ReportCancellations();
    // Files the run could not write were reported as they failed; the exit status
    // tells it too.
    ReportUnwrittenFiles();
    return 0;
}
