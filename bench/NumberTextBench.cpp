// General format with 15 digits and the strict real conversion on 10M random doubles, beside the
// standard library's conversions of the same values.

#include <benchmark/benchmark.h>

#include <charconv>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/text/NumberText.h"

namespace {

// With Iterations(1) on every benchmark here, each figure is one pass over all ten million values.
constexpr std::size_t kCount = 10'000'000;

// Each value is a mantissa in [-10, 10) scaled by 2 to a multiple of 3 between -24 and 24; for
// example, mantissa 1.5 with exponent 2 gives 1.5 x 64 = 96.
const std::vector<double>& Values() {
  static const std::vector<double> values = [] {
    std::mt19937_64 rng(42);
    std::uniform_real_distribution<double> mantissa(-10.0, 10.0);
    std::uniform_int_distribution<int> exponent(-8, 8);
    std::vector<double> v(kCount);
    for (double& x : v) x = std::ldexp(mantissa(rng), exponent(rng) * 3);
    return v;
  }();
  return values;
}

// The 15-digit texts of the values, one after another with their lengths.
struct Texts {
  // All the texts are joined with no separators between them.
  std::string Buffer;
  // There are kCount + 1 entries: text i runs from Offsets[i] to Offsets[i + 1].
  std::vector<std::uint32_t> Offsets;
};

const Texts& ValueTexts() {
  static const Texts texts = [] {
    Texts t;
    t.Buffer.reserve(kCount * 20);
    t.Offsets.reserve(kCount + 1);
    char out[kGeneralTextCapacity];
    for (double v : Values()) {
      t.Offsets.push_back(static_cast<std::uint32_t>(t.Buffer.size()));
      // The returned length both bounds the append and marks where the next text starts.
      t.Buffer.append(out, FormatGeneralTo(out, v, 15, '.'));
    }
    // The closing offset gives the last text its end.
    t.Offsets.push_back(static_cast<std::uint32_t>(t.Buffer.size()));
    return t;
  }();
  return texts;
}

void BM_FormatGeneral15(benchmark::State& state) {
  const auto& values = Values();
  char out[kGeneralTextCapacity];
  for (auto _ : state) {
    std::size_t total = 0;
    // Summing the lengths makes every call's result used.
    for (double v : values) total += FormatGeneralTo(out, v, 15, '.');
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_FormatGeneral15)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Ref_ToCharsGeneral15(benchmark::State& state) {
  const auto& values = Values();
  char out[64];
  for (auto _ : state) {
    std::size_t total = 0;
    for (double v : values)
      total += static_cast<std::size_t>(
          std::to_chars(out, out + sizeof out, v, std::chars_format::general, 15).ptr - out);
    benchmark::DoNotOptimize(total);
  }
}
BENCHMARK(BM_Ref_ToCharsGeneral15)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_ParseDouble(benchmark::State& state) {
  const auto& t = ValueTexts();
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      double v = 0;
      // The texts were formatted with '.', so they are parsed with the same separator.
      TryParseDouble(
          std::string_view(t.Buffer.data() + t.Offsets[i], t.Offsets[i + 1] - t.Offsets[i]), '.',
          v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_ParseDouble)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_Ref_FromChars(benchmark::State& state) {
  const auto& t = ValueTexts();
  for (auto _ : state) {
    double sum = 0;
    for (std::size_t i = 0; i < kCount; ++i) {
      double v = 0;
      // from_chars reads the same spans, always with '.' as the separator.
      std::from_chars(t.Buffer.data() + t.Offsets[i], t.Buffer.data() + t.Offsets[i + 1], v);
      sum += v;
    }
    benchmark::DoNotOptimize(sum);
  }
}
BENCHMARK(BM_Ref_FromChars)->Unit(benchmark::kMillisecond)->Iterations(1);

// The names carry the "/iterations:1" suffix that the benchmark library appends when Iterations is
// set.
KORVEL_BENCH_PAIR("BM_FormatGeneral15/iterations:1", "BM_Ref_ToCharsGeneral15/iterations:1", 2.0);
KORVEL_BENCH_PAIR("BM_ParseDouble/iterations:1", "BM_Ref_FromChars/iterations:1", 2.0);

}  // namespace
