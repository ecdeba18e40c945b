// Time and peak memory of whole "CircadianPredictionOptimizing" and
// "VigilancePredictionOptimizing" runs next to an "OnlineOptimizing" run on the same
// files. The pair optimizers evaluate T * T threshold pairs where the online
// optimizer evaluates T thresholds; the target is at most 2 T times the online run's
// wall time and peak memory. The project is the typical one of
// online_optimizing_bench (run that first: it writes the project); the vigilance run
// sleeps from 23:00 to 07:00 UTC every night of it.
//
//   pair_optimizing_bench [--project DIR] [--runs N]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "ChildTiming.h"
#include "run/AnalysisFramework.h"

namespace {

namespace fs = std::filesystem;

std::string ReadText(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the project's configuration for one type, with its own results folder.
std::string PrepareRun(const fs::path& project, const fs::path& scratch, const std::string& type) {
    const fs::path dir = scratch / type;
    fs::create_directories(dir / "results");
    fs::copy_file(project / "features.xml", dir / "features.xml");
    fs::copy_file(project / "patients.xml", dir / "patients.xml");
    std::string config = ReadText(project / "project.xml");
    config = std::regex_replace(config, std::regex("<Project type=\"[A-Za-z]*\""), "<Project type=\"" + type + "\"");
    config = std::regex_replace(config, std::regex("<ResultsPath>[^<]*</ResultsPath>"),
                                "<ResultsPath>" + (dir / "results").string() + "</ResultsPath>");
    std::ofstream(dir / "project.xml") << config;
    return dir.string();
}

}  // namespace

int main(int argc, char** argv) {
    fs::path project = "/tmp/calvorin-online-bench/typical";
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--project") project = argv[++i];
        else if (i + 1 < argc && a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--project DIR] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    const std::string config = ReadText(project / "project.xml");
    const std::string patients = ReadText(project / "patients.xml");
    std::smatch thresholds, include;
    if (!std::regex_search(config, thresholds, std::regex("<Thresholds[^>]*>([^<]*)</Thresholds>")) ||
        !std::regex_search(patients, include,
                           std::regex(R"(<IncludePeriods>[\s\S]*?<Start>([0-9]+)</Start>[\s\S]*?<End>([0-9]+)</End>)"))) {
        std::fprintf(stderr, "%s holds no project with thresholds and an include period; run online_optimizing_bench "
                     "first\n", project.c_str());
        return 1;
    }
    std::istringstream list(thresholds[1].str());
    const long T = std::distance(std::istream_iterator<std::string>(list), std::istream_iterator<std::string>());

    // The day test reads the clock of the process.
    setenv("TZ", "UTC", 1);
    tzset();
    const fs::path scratch = fs::temp_directory_path() / ("calvorin-pair-bench-" + std::to_string(getpid()));
    const std::vector<std::string> types = {"OnlineOptimizing", "CircadianPredictionOptimizing",
                                            "VigilancePredictionOptimizing"};
    std::vector<std::string> dirs;
    for (const std::string& type : types) dirs.push_back(PrepareRun(project, scratch, type));
    {
        const time_t first = std::stol(include[1].str()), last = std::stol(include[2].str());
        fs::create_directories(scratch / types[2] / "results/sleep");
        std::ofstream sleep(scratch / types[2] / "results/sleep/pat1.sleep");
        for (time_t midnight = first - first % 86400; midnight <= last; midnight += 86400)
            sleep << midnight - 3600 << " " << midnight + 7 * 3600 - 1 << "\n";
    }

    std::vector<std::function<void()> > fns;
    for (const std::string& dir : dirs) fns.push_back([dir] { af.Start(dir); });
    const std::vector<Measure> best = BestOfEach(runs, fns);
    fs::remove_all(scratch);
    if (!best[0].ok) {
        std::fprintf(stderr, "a run failed\n");
        return 1;
    }
    std::printf("%s, T = %ld thresholds; best of %d runs each; target: at most 2 T = %ld times the online run\n",
                project.c_str(), T, runs, 2 * T);
    for (std::size_t k = 0; k < types.size(); ++k)
        std::printf("  %-30s %7.2f s (x %5.2f)  peak %6.0f MB (x %5.2f)\n", types[k].c_str(), best[k].seconds,
                    best[k].seconds / best[0].seconds, best[k].peakKilobytes / 1024.0,
                    static_cast<double>(best[k].peakKilobytes) / static_cast<double>(best[0].peakKilobytes));
    return 0;
}
