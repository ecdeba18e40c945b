#include <csignal>
#include <new>
#include <stdexcept>

#include "run/AnalysisFramework.h"
#include "base/Activity.h"
#include "base/Log.h"
#include "base/OutputFile.h"

int main(int argc, char** argv) {
    Activity::EndTerminationByOutOfMemory();
    std::signal(SIGTERM, term);
    try {
        if (argc != 2) analyzeLog.error("Please specify the project path as first parameter!");
        af.Start(argv[1]);
        analyzeLog.ReportCancellations();
        // Files the run could not write were reported as they failed; the exit status
        // tells it too.
        ReportUnwrittenFiles();
    } catch (const std::bad_alloc&) {
        Activity::OutOfMemory();
    } catch (const std::length_error&) {
        Activity::OutOfMemory();
    }
    return 0;
}
