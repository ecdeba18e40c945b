// Cost per parameter of computing FPR and TFW: n false alarms against m inter-ictal
// periods. The sweep should grow like n + m for alarms in time order; the
// window-by-window subtraction, run for comparison at the smaller size, like n · m.
// Every parameter has alarms of its own, as in a real run: replaying one list over
// and over lets the processor learn its branches and flatters the small sizes.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <random>

#include "evaluation/Parameter.h"
#include "evaluation/PredictionResults.h"
#include "base/helpers.h"

namespace {

constexpr long kSOP = 1800;
constexpr long kSPH = 600;
constexpr long kPeriodLength = 20000;
constexpr long kGap = 1000;

constexpr int kParameters = 16;

// m inter-ictal periods with gaps between them.
vec<TimePeriod> MakePeriods(long m) {
    vec<TimePeriod> periods;
    for (long k = 0; k < m; ++k) {
        const long start = k * (kPeriodLength + kGap);
        periods.push_back(TimePeriod(start, start + kPeriodLength - 1));
    }
    return periods;
}

// n false alarms in time order spread over m periods, so that their density stays
// the same when both grow.
AlarmList MakeAlarms(long n, long m, unsigned seed) {
    std::mt19937_64 rng(seed);
    std::uniform_int_distribution<long> at(0, m * (kPeriodLength + kGap));
    AlarmList alarms;
    for (long k = 0; k < n; ++k) alarms.push_back(at(rng));
    std::sort(alarms.begin(), alarms.end());
    return alarms;
}

// Reports the time per parameter rather than per iteration.
void PerParameter(benchmark::State& state, int parameters) {
    state.counters["per_parameter"] = benchmark::Counter(
        parameters, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    state.counters["alarms"] = static_cast<double>(state.range(0));
    state.counters["periods"] = static_cast<double>(state.range(1));
}

void BM_CalcFPRsTFWs(benchmark::State& state) {
    project.SOPs = {kSOP};
    project.SPHs = {kSPH};
    PredictionResults<Parameter> results;
    results.Resize(1, 1, 1, 1, kParameters);
    results.interIctalPeriods[0][0] = MakePeriods(state.range(1));
    vec<Parameter*>& parameters = results.parameterSet[0][0][0][0];
    for (int t = 0; t < kParameters; ++t) {
        parameters[t]->SetSOP(kSOP);
        parameters[t]->SetSPH(kSPH);
        parameters[t]->incorrects = MakeAlarms(state.range(0), state.range(1), 42 + t);
    }
    for (auto _ : state) {
        // Each parameter is evaluated once per run; clearing keeps the list's memory.
        for (Parameter* p : parameters) p->falseAlarmTimes.clear();
        results.CalcFPRsTFWs(0);
        benchmark::DoNotOptimize(parameters[0]->FPR);
    }
    PerParameter(state, kParameters);
}
BENCHMARK(BM_CalcFPRsTFWs)->Args({10000, 1000})->Args({100000, 10000})->Unit(benchmark::kMicrosecond);

void BM_SubtractWindowByWindow(benchmark::State& state) {
    const vec<TimePeriod> periods = MakePeriods(state.range(1));
    vec<TimePeriod> windows;
    for (long a : MakeAlarms(state.range(0), state.range(1), 42)) windows.push_back(TimePeriod(a, a + kSOP + kSPH));
    for (auto _ : state) {
        vec<TimePeriod> rest = periods;
        SubtractPeriods(rest, windows);
        benchmark::DoNotOptimize(SumPeriods(rest));
    }
    PerParameter(state, 1);
}
BENCHMARK(BM_SubtractWindowByWindow)->Args({10000, 1000})->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
