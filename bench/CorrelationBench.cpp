// Correlation on big series, each figure beside the floor it is measured against in the same run:
//   - the correlation map: every pair of 100 series x 100,000 points (TKorvel::CorrelationMatrix)
//     beside 4,950 single passes over one pair (the sum of the pair's products, in extended
//     precision as the coefficient needs it): one pass per pair, the least any pairwise method
//     must do;
//   - the cross-correlation of two series of 1,000,000 points to lag 1,000 beside 1,001 single
//     passes over the pair (report only) and, once its transforms are planned, beside one plain
//     FFTW round trip of the length they take (BM_Ref_RealTransformRoundTrip, SeriesBench.cpp;
//     the cross-correlation takes three transforms to the round trip's two).
// The series take about 160 MB and 32 MB.

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstddef>
#include <memory>
#include <random>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"

namespace {

constexpr int kMapSeries = 100;
constexpr int kMapPoints = 100'000;
constexpr int kMapPairs = kMapSeries * (kMapSeries - 1) / 2;
constexpr int kLongPoints = 1'000'000;
constexpr int kMaxLag = 1'000;

// Plant-like series: a level, a slow wave and a random walk of their own.
std::vector<std::unique_ptr<TStatisticSeries>> MakeSeries(int count, int points) {
  std::mt19937_64 rng(17);
  std::normal_distribution<double> noise(0, 1);
  std::vector<std::unique_ptr<TStatisticSeries>> list;
  for (int s = 0; s < count; ++s) {
    auto series = std::make_unique<TStatisticSeries>();
    series->Reserve(points);
    double walk = 0;
    for (int i = 0; i < points; ++i) {
      walk = 0.99 * walk + noise(rng);
      series->AddXY(45000 + i / 1440.0, 100 + s + 5 * std::sin(i * 1e-3 * (1 + s % 7)) + walk);
    }
    list.push_back(std::move(series));
  }
  return list;
}

const std::vector<std::unique_ptr<TStatisticSeries>>& MapSeries() {
  static const auto list = MakeSeries(kMapSeries, kMapPoints);
  return list;
}

const std::vector<std::unique_ptr<TStatisticSeries>>& LongPair() {
  static const auto list = MakeSeries(2, kLongPoints);
  return list;
}

// One pass over a pair: the sum of the products of its values.
long double ProductPass(const TStatisticSeries& a, const TStatisticSeries& b) {
  const TSeriesPoint* x = a.Points().data();
  const TSeriesPoint* y = b.Points().data();
  long double sum = 0;
  for (std::size_t t = 0; t < a.Points().size(); ++t)
    sum += static_cast<long double>(x[t].Y * y[t].Y);
  return sum;
}

void BM_CorrelationMatrix(benchmark::State& state) {
  ArrayOfStatSeries list;
  for (const auto& s : MapSeries()) list.push_back(s.get());
  for (auto _ : state) benchmark::DoNotOptimize(TKorvel::CorrelationMatrix(list).Values.data());
}

void BM_Ref_PassesOverOnePair(benchmark::State& state) {
  const auto& list = MapSeries();
  for (auto _ : state)
    for (int p = 0; p < kMapPairs; ++p) benchmark::DoNotOptimize(ProductPass(*list[0], *list[1]));
}

void BM_CrossCorrelation(benchmark::State& state) {
  const auto& pair = LongPair();
  for (auto _ : state)
    benchmark::DoNotOptimize(TKorvel::CrossCorrelation(kMaxLag, *pair[0], *pair[1]).data());
}

// The same once the transforms of that length are planned.
void BM_CrossCorrelationWarm(benchmark::State& state) {
  const auto& pair = LongPair();
  benchmark::DoNotOptimize(TKorvel::CrossCorrelation(kMaxLag, *pair[0], *pair[1]).data());
  for (auto _ : state)
    benchmark::DoNotOptimize(TKorvel::CrossCorrelation(kMaxLag, *pair[0], *pair[1]).data());
}

void BM_Ref_PassesOverTheLongPair(benchmark::State& state) {
  const auto& pair = LongPair();
  for (auto _ : state)
    for (int k = 0; k <= kMaxLag; ++k) benchmark::DoNotOptimize(ProductPass(*pair[0], *pair[1]));
}

BENCHMARK(BM_CorrelationMatrix)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_Ref_PassesOverOnePair)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CrossCorrelation)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ref_PassesOverTheLongPair)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_CrossCorrelationWarm)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_CorrelationMatrix/iterations:5", "BM_Ref_PassesOverOnePair/iterations:3",
                  2.0);
KORVEL_BENCH_PAIR("BM_CrossCorrelation/iterations:3", "BM_Ref_PassesOverTheLongPair/iterations:3",
                  0);
KORVEL_BENCH_PAIR("BM_CrossCorrelationWarm", "BM_Ref_RealTransformRoundTrip", 3.0);

}  // namespace
