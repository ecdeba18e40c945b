// Time and peak memory of a whole "OnlineOptimizing" run on a synthetic project,
// next to reading and smoothing the same files alone (warm page cache), for a
// typical and a large project; and of an "OnlineTesting" run of the same project
// on the best thresholds that the optimizing run stored. Generated data live under
// /tmp (or --data-dir) and are reused while the options stay the same.
//
//   online_optimizing_bench [--data-dir DIR] [--only typical|large] [--runs N]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

#include "run/AnalysisFramework.h"
#include "config/AnalysisProject.h"
#include "ChildTiming.h"
#include "SyntheticProject.h"
#include "base/helpers/FeatureLine.h"
#include "base/helpers/LineReader.h"

namespace {

struct Size {
    const char* name;
    int features, thresholds, days, seizures;
    time_t sampleDistance;
    const char* SPHs;
    const char* SOPs;
};

const Size kSizes[] = {
    {"typical", 10, 20, 7, 20, 5, "1m 5m 10m", "10m 20m 30m 60m"},
    {"large", 30, 50, 28, 60, 2, "1m 2m 5m 10m 15m", "5m 10m 15m 20m 30m 45m 60m 90m"},
};

// Seizures of the patient must not overlap (the prediction systems stop the run on
// a seizure that starts before the previous one ended): the first seed whose
// seizures lie apart.
std::uint64_t SeedWithSeparateSeizures(SyntheticProjectOptions o) {
    o.writeFiles = false;
    for (o.seed = 1;; ++o.seed) {
        const std::vector<time_t> onsets = WriteSyntheticProject(o).seizureOnsets;
        bool apart = true;
        for (size_t k = 1; k < onsets.size(); ++k) apart = apart && onsets[k] > onsets[k - 1] + 120;
        if (apart) return o.seed;
    }
}

SyntheticProjectOptions Options(const Size& s, const std::string& dir) {
    SyntheticProjectOptions o;
    o.dir = dir;
    o.features = s.features;
    o.days = s.days;
    o.sampleDistance = s.sampleDistance;
    o.seizures = s.seizures;
    o.hoursPerRecording = 24;
    o.gapBetweenRecordings = 600;
    o.smootherWindow = 60;
    o.seed = SeedWithSeparateSeizures(o);
    return o;
}

// Levels at the quantiles (k + 0.5) / count of the values of the first feature's
// first recording; the features share one distribution.
std::string QuantileThresholds(const SyntheticProject& p, int count) {
    std::vector<double> values;
    LineReader file;
    file.Open(p.recordings[0][0]);
    std::string_view line;
    while (file.Next(line)) {
        time_t t;
        double v;
        if (!line.empty() && featureline::ReadFeatureLine(line, 0, t, v) == featureline::LineStatus::Ok)
            values.push_back(v);
    }
    std::sort(values.begin(), values.end());
    std::ostringstream out;
    for (int k = 0; k < count; ++k) {
        const size_t i = static_cast<size_t>((k + 0.5) / count * static_cast<double>(values.size()));
        out << (k ? " " : "") << values[std::min(i, values.size() - 1)];
    }
    return out.str();
}

std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A copy of the project's configuration beside it whose type is "OnlineTesting":
// it reads its data and the stored best thresholds where the original does.
std::string WriteTestingProject(const std::string& dir) {
    const std::string testing = dir + "-testing";
    std::filesystem::create_directories(testing);
    for (const char* name : {"features.xml", "patients.xml"})
        std::filesystem::copy_file(dir + "/" + name, testing + "/" + name,
                                   std::filesystem::copy_options::overwrite_existing);
    std::string project = ReadText(dir + "/project.xml");
    const std::string from = "type=\"OnlineOptimizing\"";
    project.replace(project.find(from), from.size(), "type=\"OnlineTesting\"");
    synthetic::WriteText(testing + "/project.xml", project);
    return testing;
}

}  // namespace

int main(int argc, char** argv) {
    std::string dataDir = "/tmp/calvorin-online-bench";
    std::string only;
    int runs = 3;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--data-dir") dataDir = argv[++i];
        else if (i + 1 < argc && a == "--only") only = argv[++i];
        else if (i + 1 < argc && a == "--runs") runs = std::max(1, std::atoi(argv[++i]));
        else {
            std::fprintf(stderr, "usage: %s [--data-dir DIR] [--only typical|large] [--runs N]\n", argv[0]);
            return 2;
        }
    }
    std::printf("%ld cores; best of %d runs each\n", sysconf(_SC_NPROCESSORS_ONLN), runs);
    for (const Size& s : kSizes) {
        if (!only.empty() && only != s.name) continue;
        const std::string dir = dataDir + "/" + s.name;
        const SyntheticProject p = PrepareSyntheticProject(Options(s, dir));
        WriteSyntheticProjectFile(dir, {0, 60, s.SPHs, s.SOPs, QuantileThresholds(p, s.thresholds)});
        const std::string testingDir = WriteTestingProject(dir);
        WarmCache(p);
        // The optimizing run comes first in every turn: it stores the best
        // thresholds that the testing run reads.
        const std::vector<Measure> m = BestOfEach(runs, {[&] {
                                                             UseSyntheticDataSource(p, 0);
                                                             ReadAndSmooth(p, 60);
                                                         },
                                                         [&] { af.Start(dir); }, [&] { af.Start(testingDir); }});
        const Measure &read = m[0], &whole = m[1], &testing = m[2];
        if (!read.ok || !whole.ok || !testing.ok) {
            std::fprintf(stderr, "%s: a run failed\n", s.name);
            return 1;
        }
        auto values = [](const std::string& list) { return 1 + std::count(list.begin(), list.end(), ' '); };
        const long systems = static_cast<long>(s.features) * s.thresholds * values(s.SPHs) * values(s.SOPs);
        std::printf("%s: %d features x %d thresholds x %ld SPH x %ld SOP (%ld combinations), %d days at %ld s, "
                    "%d seizures, %.0f MB of text\n",
                    s.name, s.features, s.thresholds, static_cast<long>(values(s.SPHs)),
                    static_cast<long>(values(s.SOPs)), systems, s.days, static_cast<long>(s.sampleDistance), s.seizures,
                    static_cast<double>(p.bytes) / 1e6);
        std::printf("  reading and smoothing alone: %.2f s, peak %.0f MB\n", read.seconds, read.peakKilobytes / 1024.0);
        std::printf("  whole OnlineOptimizing run:  %.2f s, peak %.0f MB\n", whole.seconds,
                    whole.peakKilobytes / 1024.0);
        std::printf("  reading is %.0f%% of the run; run / reading = %.2f (target <= 2)\n",
                    100.0 * read.seconds / whole.seconds, whole.seconds / read.seconds);
        std::printf("  whole OnlineTesting run:     %.2f s, peak %.0f MB; testing / optimizing = %.2f (target <= 1.1)\n",
                    testing.seconds, testing.peakKilobytes / 1024.0, testing.seconds / whole.seconds);
    }
    return 0;
}
