// The median smoother alone, on values already in memory: 30 columns in blocks of an
// hour at 2 s (1800 samples), each block continuing the window of the one before, as
// the data loop feeds it on the large project. Windows of 5, 30 (the projects' 60 s),
// 64 and 65 samples (either side of the longest window slid by rank) and 600 (the
// difference optimizer's 1200 s). The figure to read is the time per sample of a
// column ("ns_per_sample").
#include <benchmark/benchmark.h>

#include <cmath>
#include <fstream>
#include <iostream>
#include <random>

#include "config/Patient.h"
#include "input/MedianSmoother.h"

namespace {

constexpr int kColumns = 30;
constexpr int kBlockSamples = 1800;
constexpr int kBlocks = 48;
constexpr time_t kSampleDistance = 2;

// A wandering level with noise, in steps of a thousandth: equal values occur, as in
// feature files written with a few digits.
std::vector<DataBlock> MakeBlocks() {
    std::mt19937 random(3);
    std::normal_distribution<double> noise(0.0, 1.0);
    std::vector<DataBlock> blocks(kBlocks);
    std::vector<double> level(kColumns, 10.0);
    for (int b = 0; b < kBlocks; ++b) {
        DataBlock& block = blocks[static_cast<std::size_t>(b)];
        block.startTime = 1000000 + static_cast<time_t>(b) * kBlockSamples * kSampleDistance;
        block.endTime = block.startTime + (kBlockSamples - 1) * kSampleDistance;
        block.sampleDistance = kSampleDistance;
        block.startOfPeriod = b == 0;
        block.data.resize(kColumns);
        for (int f = 0; f < kColumns; ++f) {
            block.fileNames.push_back("rec");
            double& l = level[static_cast<std::size_t>(f)];
            for (int k = 0; k < kBlockSamples; ++k) {
                l += 0.01 * noise(random);
                block.data[static_cast<std::uint32_t>(f)].push_back(std::round((l + noise(random)) * 1000) / 1000);
            }
        }
    }
    return blocks;
}

void Smooth(benchmark::State& state) {
    std::vector<DataBlock> blocks = MakeBlocks();
    const time_t window = state.range(0) * kSampleDistance;
    std::ofstream sink("/dev/null");
    std::streambuf* const old = std::cout.rdbuf(sink.rdbuf());  // the log line of every block
    DataBlock result, none;
    for (auto _ : state) {
        MedianSmoother smoother(window, false, ".med", "median");
        DataBlock* previous = &none;
        for (DataBlock& block : blocks) {
            result.CopyInformationFrom(block);
            for (vec<double>& column : result.data) column.clear();
            smoother.ProcessDataBlock(Patient(), block, *previous, result, "");
            benchmark::DoNotOptimize(result.data[0].data());
            previous = &block;
        }
    }
    std::cout.rdbuf(old);
    const double samples = static_cast<double>(kColumns) * kBlockSamples * kBlocks;
    state.counters["ns_per_sample"] =
        benchmark::Counter(samples * static_cast<double>(state.iterations()) / 1e9,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

BENCHMARK(Smooth)->ArgName("windowSamples")->Arg(5)->Arg(30)->Arg(64)->Arg(65)->Arg(600)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
