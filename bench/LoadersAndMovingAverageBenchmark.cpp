// The text loaders of lumbrit and hestrin (both passes) and pelquin's moving average grow
// linearly with their input: ten times the input should take at most twelve times as long.
// pelquin's cost per sample does not grow with the window: a window of 2e4, of the whole
// column, or far longer than the column costs about what a window of 10 does.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "labelled_sparse_text.h"
#include "line_reader.h"
#include "moving_average.h"
#include "number_text.h"

namespace {

// A scratch file of generated text, removed when the benchmark ends.
class TextFile {
 public:
  explicit TextFile(const std::string& text) {
    std::string pattern = (std::filesystem::temp_directory_path() / "calvorin-bench-XXXXXX").string();
    const int fd = mkstemp(pattern.data());
    if (fd < 0) std::abort();
    path_ = pattern;
    std::FILE* f = fdopen(fd, "w");
    std::fwrite(text.data(), 1, text.size(), f);
    std::fclose(f);
  }
  ~TextFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// Lines of a label and 20 pairs of rising indices below 1000 and values like 0.123456.
std::string LabelledLines(long lines) {
  std::mt19937 rng(11);
  std::uniform_int_distribution<int> step(1, 45), digits(0, 999999);
  std::string text;
  char pair[32];
  for (long l = 0; l < lines; ++l) {
    text += l % 2 ? "1" : "-1";
    int index = 0;
    for (int k = 0; k < 20; ++k) {
      index += step(rng);
      std::snprintf(pair, sizeof pair, " %d:0.%06d", index, digits(rng));
      text += pair;
    }
    text += '\n';
  }
  return text;
}

// Lines of ten numbers separated by ", ".
std::string NumberLines(long lines) {
  std::mt19937 rng(13);
  std::uniform_int_distribution<int> digits(0, 9999999);
  std::string text;
  char number[32];
  for (long l = 0; l < lines; ++l) {
    for (int k = 0; k < 10; ++k) {
      std::snprintf(number, sizeof number, k ? ", %d.%07d" : "%d.%07d", k, digits(rng));
      text += number;
    }
    text += '\n';
  }
  return text;
}

void BM_LumbritBothPasses(benchmark::State& state) {
  const std::string text = LabelledLines(state.range(0));
  const TextFile file(text);
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.path().c_str(), "r");
    mexframe::line_reader lines(f);
    lumbrit::Shape shape;
    if (lumbrit::measure(lines, shape).status != lumbrit::Result::status::ok) std::abort();
    lines.rewind();
    std::vector<double> labels(shape.lines), values(shape.entries);
    std::vector<std::size_t> starts(shape.lines + 1), rows(shape.entries);
    if (lumbrit::fill(lines, shape, labels.data(), starts.data(), rows.data(), values.data()).status !=
        lumbrit::Result::status::ok)
      std::abort();
    std::fclose(f);
    benchmark::DoNotOptimize(values.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_LumbritBothPasses)->Arg(20000)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_HestrinBothPasses(benchmark::State& state) {
  const std::string text = NumberLines(state.range(0));
  const TextFile file(text);
  for (auto _ : state) {
    std::FILE* f = std::fopen(file.path().c_str(), "r");
    mexframe::line_reader lines(f);
    std::int64_t count = 0;
    if (hestrin::count_numbers(lines, count) != hestrin::walk::complete || count <= 0) std::abort();
    lines.rewind();
    std::vector<double> numbers(count);
    if (hestrin::read_numbers(lines, numbers.data(), count) != hestrin::walk::complete) std::abort();
    std::fclose(f);
    benchmark::DoNotOptimize(numbers.data());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<long>(text.size()));
}
BENCHMARK(BM_HestrinBothPasses)->Arg(50000)->Arg(500000)->Unit(benchmark::kMillisecond);

// A column of M samples, window length n.
void BM_PelquinLength(benchmark::State& state) {
  const long M = state.range(0), n = state.range(1);
  std::mt19937 rng(17);
  std::normal_distribution<double> sample;
  std::vector<double> X(M), Y(M);
  for (double& x : X) x = sample(rng);
  for (auto _ : state) {
    pelquin::moving_average(X.data(), M, 1, n, Y.data());
    benchmark::DoNotOptimize(Y.data());
  }
  state.SetItemsProcessed(state.iterations() * M);
}
BENCHMARK(BM_PelquinLength)
    ->Args({200000, 10})
    ->Args({200000, 20000})
    ->Args({2000000, 20000})
    ->Args({1000000, 1000000})
    ->Args({1000, 1000000000})
    ->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
