// Cost per parameter of pruning n booked alarms (half correct, half false) against m
// seizures and inter-ictal periods; it should grow like (n + m) log m. Every
// parameter has alarms of its own, as in a real run.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "evaluation/Parameter.h"

namespace {

// Each iteration prunes sixteen parameters, each with its own alarm lists; the counter at the end
// divides the iteration time by this count.
constexpr int kParameters = 16;

// Draws count times uniformly from 0 to span inclusive and sorts them ascending; equal times may
// occur.
AlarmList SortedTimes(long count, long span, std::mt19937_64& rng) {
    std::uniform_int_distribution<long> at(0, span);
    AlarmList times;
    for (long k = 0; k < count; ++k) times.push_back(at(rng));
    std::sort(times.begin(), times.end());
    return times;
}

void BM_RemoveUnpredictableSeizuresAndFalseFalseAlarms(benchmark::State& state) {
    const long n = state.range(0), m = state.range(1);
    // Each inter-ictal period takes 21000 s of the time line, 20000 s of period and a 1000 s gap,
    // so times drawn over span cover all m periods; m = 1000 gives 21,000,000.
    const long span = m * 21000;
    std::mt19937_64 rng(7);
    vec<TimePeriod> seizures, leftAside, interIctal;
    for (long k = 0; k < m; ++k) {
        // Seizures last 120 s from a uniform start; every fourth (k = 0, 4, 8, ...) is set aside,
        // so m = 1000 gives 250 set aside and 750 seizures.
        const long s = std::uniform_int_distribution<long>(0, span)(rng);
        (k % 4 == 0 ? leftAside : seizures).push_back(TimePeriod(s, s + 120));
        interIctal.push_back(TimePeriod(k * 21000, k * 21000 + 19999));
    }
    vec<AlarmList> corrects, incorrects;
    for (int t = 0; t < kParameters; ++t) {
        // Half of n each: n = 10000 gives 5000 correct and 5000 false alarms per parameter, all
        // drawn in turn from the one generator.
        corrects.push_back(SortedTimes(n / 2, span, rng));
        incorrects.push_back(SortedTimes(n / 2, span, rng));
    }
    vec<Parameter> parameters(kParameters);
    for (Parameter& p : parameters) {
        p.SetSOP(1800);
        p.SetSPH(600);
    }
    for (auto _ : state) {
        // The generated lists are copied back outside the timing, so every iteration starts each
        // parameter from the same alarms.
        state.PauseTiming();
        for (int t = 0; t < kParameters; ++t) {
            parameters[t].corrects = corrects[t];
            parameters[t].incorrects = incorrects[t];
        }
        state.ResumeTiming();
        for (Parameter& p : parameters) p.RemoveUnpredictableSeizuresAndFalseFalseAlarms(seizures, leftAside, interIctal);
        benchmark::DoNotOptimize(parameters[0].corrects.data());
    }
    // Reports the time per parameter, that is the iteration time divided by kParameters.
    state.counters["per_parameter"] = benchmark::Counter(
        kParameters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_RemoveUnpredictableSeizuresAndFalseFalseAlarms)
    ->Args({10000, 1000})
    ->Args({100000, 10000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
