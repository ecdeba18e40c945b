// Time of each step of a combined run: the analysis of data source 0, that of data
// source 1 and the combined step, for every combined project type, on a synthetic
// project that online_optimizing_bench wrote (its "typical" one by default). Both
// data sources read its feature files; the second has thresholds of its own, half
// way between those of the first. The AND types join within the SOP. Each run is a
// child process; the best of several runs of each step is shown.
//
//   combined_step_bench [--project DIR] [--runs N]
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "base/XmlReader.h"
#include "config/AnalysisProject.h"
#include "run/AnalysisFramework.h"
#include "run/PatientAnalyzer.h"

namespace {

constexpr int kSteps = 3;
const char* const kStepNames[kSteps] = {"data source 0", "data source 1", "combined step"};
const char* const kTypes[] = {"CombinedOptimizingOr", "CombinedOptimizingAnd", "DirectCombinedOptimizingOr",
                              "DirectCombinedOptimizingAnd"};

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteFile(const std::string& path, const std::string& text) { std::ofstream(path, std::ios::binary) << text; }

// The project of `from` with a second data source "PSI" on the same files, a
// single FPRmax and the combination window of the AND types, into `to`.
bool WriteTwoSourceProject(const std::string& from, const std::string& to) {
    std::string project = ReadFile(from + "/project.xml");
    std::string features = ReadFile(from + "/features.xml");
    std::smatch source, thresholds, definition;
    const std::regex sourceRe(R"(    <DataSource type="SIM"[\s\S]*?</DataSource>\n)");
    const std::regex thresholdsRe(R"(>([^<]*)</Thresholds>)");
    const std::regex definitionRe(R"(  <DataSource type="SIM"[\s\S]*?</DataSource>\n)");
    if (!std::regex_search(project, source, sourceRe) || !std::regex_search(features, definition, definitionRe))
        return false;
    const std::string first = source.str();
    if (!std::regex_search(first, thresholds, thresholdsRe)) return false;
    std::istringstream in(thresholds[1].str());
    std::vector<double> levels{std::istream_iterator<double>(in), {}};
    std::ostringstream between;
    for (size_t k = 0; k < levels.size(); ++k)
        between << (k ? " " : "") << (k + 1 < levels.size() ? (levels[k] + levels[k + 1]) / 2 : levels[k] + 1);
    std::string second = std::regex_replace(first, std::regex(R"(type="SIM" name="[^"]*")"),
                                            R"(type="PSI" name="Second")");
    second = std::regex_replace(second, thresholdsRe, ">" + between.str() + "</Thresholds>");
    project.replace(source.position(), first.size(), first + second);
    project = std::regex_replace(project, std::regex("<FPRmaxs>[^<]*</FPRmaxs>"),
                                 "<FPRmaxs>0.15</FPRmaxs>\n  <PredictionParameters>\n"
                                 "    <Parameter name=\"combinationWindowLength\">SOP</Parameter>\n"
                                 "  </PredictionParameters>");
    project = std::regex_replace(project, std::regex("<ResultsPath>[^<]*</ResultsPath>"),
                                 "<ResultsPath>" + to + "/results</ResultsPath>");
    features.insert(definition.position() + definition.length(),
                    std::regex_replace(definition.str(), std::regex(R"(type="SIM")"), R"(type="PSI")"));
    std::filesystem::create_directories(to);
    WriteFile(to + "/project.xml", project);
    WriteFile(to + "/features.xml", features);
    WriteFile(to + "/patients.xml", ReadFile(from + "/patients.xml"));
    return true;
}

// The first patient of the project, read and with its periods to use, not analysed.
struct SteppedPatient : PatientAnalyzer {
    explicit SteppedPatient(const std::string& patientsFile) {
        xml::Reader reader(patientsFile);
        while (xml::Advance(reader) && xml::Name(reader) != "Patient") {
        }
        ReadPatientConfig(reader);
        DeterminePeriodsToUse();
    }
};

// One run of the project in a child with its log silenced: the seconds of each step.
bool TimeSteps(const std::string& dir, double (&seconds)[kSteps]) {
    int fds[2];
    if (pipe(fds) != 0) return false;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const int null = open("/dev/null", O_WRONLY);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDERR_FILENO);
        af.m_sProjectPath = dir;
        {
            xml::Reader reader(dir + "/project.xml");
            af.ReadProjectConfig(reader);
        }
        af.ReadDataSourceDefinitions();
        SteppedPatient patient(dir + "/patients.xml");
        const ProjectTypeRow& row = ProjectTypeRowOf(project.projectType);
        double taken[kSteps];
        for (int step = 0; step < kSteps; ++step) {
            const auto start = std::chrono::steady_clock::now();
            if (step < 2)
                AnalyzeDataSource(patient, row, step);
            else
                CombineDataSources(patient, row);
            taken[step] = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        }
        const bool written = write(fds[1], taken, sizeof taken) == static_cast<ssize_t>(sizeof taken);
        std::_Exit(written ? 0 : 1);
    }
    close(fds[1]);
    const bool read = ::read(fds[0], seconds, sizeof seconds) == static_cast<ssize_t>(sizeof seconds);
    close(fds[0]);
    int status = 0;
    return waitpid(pid, &status, 0) == pid && WIFEXITED(status) && WEXITSTATUS(status) == 0 && read;
}

}  // namespace

int main(int argc, char** argv) {
    std::string from = "/tmp/calvorin-online-bench/typical";
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--project") from = argv[++i];
        else if (i + 1 < argc && a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--project DIR] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    const std::string dir = from + "-combined";
    if (!WriteTwoSourceProject(from, dir)) {
        std::fprintf(stderr, "%s holds no project of online_optimizing_bench; run that first\n", from.c_str());
        return 1;
    }
    std::printf("%s read twice; best of %d runs each\n", from.c_str(), runs);
    const std::string projectFile = dir + "/project.xml";
    const std::string project = ReadFile(projectFile);
    for (const char* type : kTypes) {
        WriteFile(projectFile, std::regex_replace(project, std::regex(R"(<Project type="[A-Za-z]*")"),
                                                  std::string("<Project type=\"") + type + "\""));
        double best[kSteps] = {};
        for (int run = 0; run < runs; ++run) {
            double seconds[kSteps];
            if (!TimeSteps(dir, seconds)) {
                std::fprintf(stderr, "%s: a run failed\n", type);
                return 1;
            }
            for (int step = 0; step < kSteps; ++step) best[step] = run ? std::min(best[step], seconds[step]) : seconds[step];
        }
        std::printf("%s:", type);
        for (int step = 0; step < kSteps; ++step) std::printf("  %s %.3f s", kStepNames[step], best[step]);
        std::printf("  (combined / faster source = %.3f)\n", best[2] / std::min(best[0], best[1]));
    }
    return 0;
}
