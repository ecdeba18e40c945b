// Speed of reading feature text: the data reader feeding the median smoother (a
// pass-through window and a 60-sample window) against a bare parse of the same
// files with the same number parser. Then the peak memory of reading a recording
// and a ten times longer one. Generated data live under /tmp (or --data-dir) and
// are reused while the options stay the same.
//
//   reader_bench [--data-dir DIR] [--features N] [--days N] [--sample-distance S] [benchmark flags]
#include <benchmark/benchmark.h>

#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iostream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "config/AnalysisProject.h"
#include "SyntheticProject.h"
#include "base/helpers/FeatureLine.h"
#include "base/helpers/LineReader.h"

extern char** environ;

namespace {

SyntheticProjectOptions g_options;
SyntheticProject g_data;

// The log writes a line or two per block; keep them out of the report.
class QuietLog {
public:
    QuietLog() : m_old(std::cout.rdbuf(m_sink.rdbuf())) {}
    ~QuietLog() { std::cout.rdbuf(m_old); }

private:
    std::ofstream m_sink{"/dev/null"};
    std::streambuf* m_old;
};

// Every line read and parsed, time and value summed: what reading costs at the least.
void BareParse(benchmark::State& state) {
    LineReader file;
    for (auto _ : state) {
        long long timeSum = 0;
        double valueSum = 0;
        for (const auto& recording : g_data.recordings)
            for (const std::string& path : recording) {
                file.Open(path);
                std::string_view line;
                while (file.Next(line)) {
                    time_t t;
                    double v;
                    if (!line.empty() && featureline::ReadFeatureLine(line, 0, t, v) == featureline::LineStatus::Ok) {
                        timeSum += t;
                        valueSum += v;
                    }
                }
            }
        benchmark::DoNotOptimize(timeSum);
        benchmark::DoNotOptimize(valueSum);
    }
}

void ReaderAndSmoother(benchmark::State& state) {
    QuietLog quiet;
    for (auto _ : state) benchmark::DoNotOptimize(ReadAndSmooth(g_data, state.range(0) * g_options.sampleDistance));
}

// Other work on the machine slows single runs down: every run is repeated, the
// repetitions of the three are interleaved, and the fastest of each counts, in
// processor time of the reading thread (reading from the page cache included).
double Fastest(const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); }

BENCHMARK(BareParse)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("fastest", Fastest)
    ->ReportAggregatesOnly(true);
BENCHMARK(ReaderAndSmoother)
    ->ArgName("windowSamples")
    ->Arg(0)
    ->Arg(60)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Repetitions(15)
    ->ComputeStatistics("fastest", Fastest)
    ->ReportAggregatesOnly(true);

// Keeps the fastest time of each benchmark for the summary.
class KeepingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "fastest")
                seconds[r.run_name.function_name + "/" + r.run_name.args] = r.GetAdjustedCPUTime() / 1e3;
        ConsoleReporter::ReportRuns(runs);
    }
    std::map<std::string, double> seconds;
};

// Peak resident memory of reading one data set in a child process of this program.
long PeakKilobytes(const SyntheticProjectOptions& o) {
    const std::string self = "/proc/self/exe";
    std::vector<std::string> args = {"reader_bench", "--measure-memory", o.dir, std::to_string(o.days),
                                     std::to_string(o.features), std::to_string(o.sampleDistance)};
    std::vector<char*> argv;
    for (std::string& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid;
    if (posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv.data(), environ) != 0) return -1;
    int status = 0;
    struct rusage usage {};
    if (wait4(pid, &status, 0, &usage) != pid || !WIFEXITED(status) || WEXITSTATUS(status) != 0) return -1;
    return usage.ru_maxrss;
}

SyntheticProjectOptions MemoryOptions(const std::string& dir, int days, int features, time_t sampleDistance) {
    SyntheticProjectOptions o;
    o.dir = dir;
    o.days = days;
    o.features = features;
    o.sampleDistance = sampleDistance;
    o.hoursPerRecording = days * 24;  // one recording
    o.seizures = 2;
    return o;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc == 6 && std::string(argv[1]) == "--measure-memory") {
        g_options = MemoryOptions(argv[2], std::atoi(argv[3]), std::atoi(argv[4]), std::atoll(argv[5]));
        g_options.writeFiles = false;
        g_data = WriteSyntheticProject(g_options);
        UseSyntheticDataSource(g_data, 2 * g_options.sampleDistance);
        QuietLog quiet;
        return ReadAndSmooth(g_data, 60 * g_options.sampleDistance) > 0 ? 0 : 1;
    }

    std::string dataDir = "/tmp/calvorin-reader-bench";
    std::vector<char*> rest{argv[0]};
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--data-dir") dataDir = argv[++i];
        else if (i + 1 < argc && a == "--features") g_options.features = std::atoi(argv[++i]);
        else if (i + 1 < argc && a == "--days") g_options.days = std::atoi(argv[++i]);
        else if (i + 1 < argc && a == "--sample-distance") g_options.sampleDistance = std::atoll(argv[++i]);
        else rest.push_back(argv[i]);
    }
    g_options.dir = dataDir + "/speed";
    g_data = PrepareSyntheticProject(g_options);
    UseSyntheticDataSource(g_data, 2 * g_options.sampleDistance);

    WarmCache(g_data);
    std::printf("%zu recordings of %d features, %.1f MB of feature text, %ld cores\n", g_data.recordings.size(),
                g_options.features, static_cast<double>(g_data.bytes) / 1e6, sysconf(_SC_NPROCESSORS_ONLN));

    std::string interleave = "--benchmark_enable_random_interleaving=true";
    rest.insert(rest.begin() + 1, interleave.data());
    int benchArgc = static_cast<int>(rest.size());
    benchmark::Initialize(&benchArgc, rest.data());
    KeepingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    const double mb = static_cast<double>(g_data.bytes) / 1e6;
    const double bare = reporter.seconds["BareParse/"];
    const double pass = reporter.seconds["ReaderAndSmoother/windowSamples:0"];
    const double median = reporter.seconds["ReaderAndSmoother/windowSamples:60"];
    if (bare > 0 && pass > 0 && median > 0)
        std::printf("\nfastest of 15 in processor time: bare parse %.0f MB/s; reader + pass-through smoother %.0f MB/s (%.2f of bare, "
                    "target >= 0.50); reader + 60-sample median %.0f MB/s (%.2f of bare, target >= 0.33)\n",
                    mb / bare, mb / pass, bare / pass, mb / median, bare / median);

    // Memory: a recording of 2 days and one of 20 days, 60-sample median.
    const SyntheticProjectOptions shortSet = MemoryOptions(dataDir + "/memory-short", 2, g_options.features, g_options.sampleDistance);
    const SyntheticProjectOptions longSet = MemoryOptions(dataDir + "/memory-long", 20, g_options.features, g_options.sampleDistance);
    const SyntheticProject shortData = PrepareSyntheticProject(shortSet);
    const SyntheticProject longData = PrepareSyntheticProject(longSet);
    const long shortPeak = PeakKilobytes(shortSet);
    const long longPeak = PeakKilobytes(longSet);
    std::printf("peak memory: %.1f MB of text read with %ld kB, %.1f MB (10x longer) with %ld kB: %+.1f%% (target within 10%%)\n",
                static_cast<double>(shortData.bytes) / 1e6, shortPeak, static_cast<double>(longData.bytes) / 1e6, longPeak,
                100.0 * static_cast<double>(longPeak - shortPeak) / static_cast<double>(shortPeak));
    benchmark::Shutdown();
    return 0;
}
