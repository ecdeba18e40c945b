// The cost of a feature file whose end was padded after a crash: one day of samples
// followed by megabytes of NUL bytes without a line feed, one last "line" as long
// as the padding. Times, in a child process each (best of --runs), working out the
// recording from the file (the search for its end, which passes the padding over
// with a warning) and reading the recording's data; the time should grow in
// proportion to the padding, not with its square.
//
//   padded_feature_file_bench [--data-dir DIR] [--runs N] [MB ...]   (default 1 8 32)
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "ChildTiming.h"
#include "SyntheticProject.h"
#include "config/AnalysisProject.h"
#include "input/DataReader.h"
#include "input/FeatureFile.h"

namespace {

constexpr time_t kStart = 1262304000;
constexpr time_t kStep = 60;
constexpr int kSamples = 1440;

std::string WritePaddedFile(const std::string& dir, long megabytes) {
    std::filesystem::create_directories(dir);
    const std::string path = dir + "/padded" + std::to_string(megabytes) + ".ft";
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (int i = 0; i < kSamples; ++i) out << kStart + i * kStep << '\t' << 50 + i % 7 << '\n';
    const std::string mebibyte(1 << 20, '\0');
    for (long m = 0; m < megabytes; ++m) out << mebibyte;
    return path;
}

vec<vec<std::string> > Recording(const std::string& path) { return vec<vec<std::string> >(1, vec<std::string>(1, path)); }

}  // namespace

int main(int argc, char** argv) {
    std::string dir = "/tmp/calvorin-padded-bench";
    int runs = 3;
    std::vector<long> sizes;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (i + 1 < argc && a == "--data-dir")
            dir = argv[++i];
        else if (i + 1 < argc && a == "--runs")
            runs = std::max(1, std::atoi(argv[++i]));
        else
            sizes.push_back(std::atol(argv[i]));
    }
    if (sizes.empty()) sizes = {1, 8, 32};
    // The data source of the reader benchmarks, with the one feature ".ft".
    SyntheticProject oneFeature;
    oneFeature.extensions = {".ft"};
    UseSyntheticDataSource(oneFeature, 0);
    std::printf("a day of samples at %ld s, then the padding; best of %d runs, wall time and peak memory\n",
                static_cast<long>(kStep), runs);
    for (long mb : sizes) {
        const std::string path = WritePaddedFile(dir, mb);
        const auto [ends, reads] = BestOfEach(
            runs,
            [&] {
                // The warnings about the padding go to standard error; keep them out of the table.
                std::freopen("/dev/null", "w", stderr);
                FeatureFiles files(Recording(path), 0);
                if (files.m_featureFiles.size() != 1 || files.m_featureFiles[0].period.endTime != kStart + (kSamples - 1) * kStep)
                    std::exit(1);
            },
            [&] {
                std::freopen("/dev/null", "w", stderr);
                vec<vec<std::string> > recordings = Recording(path);
                vec<TimePeriod> periods{TimePeriod(kStart, kStart + kSamples * kStep)};
                DataReader reader(recordings, periods, 0);
                while (reader.ReadNextBlock()) {
                }
            });
        if (!ends.ok || !reads.ok) {
            std::fprintf(stderr, "padding of %ld MB: a run failed\n", mb);
            return 1;
        }
        std::printf("padding of %3ld MB: end of the recording %.3f s (peak %.0f MB); reading its data %.3f s (peak %.0f MB)\n",
                    mb, ends.seconds, ends.peakKilobytes / 1024.0, reads.seconds, reads.peakKilobytes / 1024.0);
    }
    return 0;
}
