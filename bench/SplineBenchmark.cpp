// One call of each spline module's computation: building the interpolator from n points
// and evaluating it at ascending query points, one or ten per interval. Construction is
// linear in n and a query needs a search only when it leaves the previous query's
// interval, so ten times the points should take about ten times as long (at most 15).
#include <benchmark/benchmark.h>

#include <cmath>
#include <vector>

#include "akima_interpolator.h"
#include "cubic_spline.h"

namespace {

struct Data {
  std::vector<double> x, y, queries;
};

// Unevenly spaced points of a smooth curve and evenly spaced ascending queries.
Data MakeData(long n, long queriesPerInterval) {
  Data d;
  for (long i = 0; i < n; ++i) {
    d.x.push_back(i + 0.3 * std::sin(0.7 * i));
    d.y.push_back(std::sin(d.x.back() / 10.0));
  }
  const long m = queriesPerInterval * (n - 1);
  const double first = d.x.front(), span = d.x.back() - first;
  for (long k = 0; k < m; ++k) d.queries.push_back(first + span * k / m);
  return d;
}

template <class Interpolator, class Make>
void Interpolate(benchmark::State& state, Make make) {
  const Data d = MakeData(state.range(0), state.range(1));
  std::vector<double> out(d.queries.size());
  for (auto _ : state) {
    const Interpolator spline = make(static_cast<long>(d.x.size()), d.x.data(), d.y.data());
    for (std::size_t k = 0; k < d.queries.size(); ++k) out[k] = spline.eval(d.queries[k]);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetComplexityN(state.range(0));
}

void BM_CubicSpline(benchmark::State& state) {
  Interpolate<cubic_spline<double const*>>(state, [](long n, const double* x, const double* y) {
    return cubic_spline<double const*>(n, 0, 0, x, y, 0.0, 0.0);
  });
}

void BM_AkimaInterpolator(benchmark::State& state) {
  Interpolate<akima_interpolator<double const*>>(state, [](long n, const double* x, const double* y) {
    return akima_interpolator<double const*>(n, x, y);
  });
}

void Sizes(benchmark::internal::Benchmark* b) {
  for (long queriesPerInterval : {1, 10})
    for (long n : {10000, 100000, 1000000}) b->Args({n, queriesPerInterval});
  b->Unit(benchmark::kMicrosecond);
}

BENCHMARK(BM_CubicSpline)->Apply(Sizes);
BENCHMARK(BM_AkimaInterpolator)->Apply(Sizes);

}  // namespace

BENCHMARK_MAIN();
