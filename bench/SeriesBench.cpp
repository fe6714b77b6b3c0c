// The series algorithms on 1M-point series, beside a std::sort of the same 1M values measured in
// the same run; the autocorrelation to lag 1,000 also beside one plain FFTW round trip (real to
// complex and back) of the length its transforms take.

#include <benchmark/benchmark.h>
#include <fftw3.h>

#include <algorithm>
#include <random>
#include <vector>

#include "bench/BenchPairs.h"
#include "core/series/LagMoments.h"
#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"

namespace {

constexpr int kPoints = 1'000'000;
constexpr double kStart = 45000;           // a date in days
constexpr double kStep = 1.0 / 1440;       // one minute
constexpr double kHalfMinute = kStep / 2;  // tolerance of the synchronisation

// Minute data: ascending time stamps, noisy values.
const TStatisticSeries& Minutes() {
  static const TStatisticSeries series = [] {
    std::mt19937_64 rng(3);
    std::normal_distribution<double> noise(50, 10);
    TStatisticSeries s;
    s.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) s.AddXY(kStart + i * kStep, noise(rng));
    return s;
  }();
  return series;
}

// The same minutes shifted by 20 seconds: every reference time stamp has one nearest point.
const TStatisticSeries& ShiftedMinutes() {
  static const TStatisticSeries series = [] {
    TStatisticSeries s;
    s.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i) s.AddXY(kStart + i * kStep + 20.0 / 86400, 0);
    return s;
  }();
  return series;
}

std::vector<double> Values(const TStatisticSeries& s) {
  std::vector<double> v;
  v.reserve(s.Points().size());
  for (const TSeriesPoint& p : s.Points()) v.push_back(p.Y);
  return v;
}

void BM_Ref_SortMillionDoubles(benchmark::State& state) {
  const std::vector<double> values = Values(Minutes());
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<double> v = values;
    state.ResumeTiming();
    std::sort(v.begin(), v.end());
    benchmark::DoNotOptimize(v.data());
  }
}
BENCHMARK(BM_Ref_SortMillionDoubles)->Unit(benchmark::kMillisecond);

void BM_CalcSeriesStatistics(benchmark::State& state) {
  TStatisticSeries s;
  CopyStatisticSeries(s, Minutes());
  for (auto _ : state) {
    CalcSeriesStatistics(s);
    benchmark::DoNotOptimize(s.Variation);
  }
}
BENCHMARK(BM_CalcSeriesStatistics)->Unit(benchmark::kMillisecond);

void BM_SyncSeriesInPlace(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    TStatisticSeries s;
    CopyStatisticSeries(s, Minutes());
    state.ResumeTiming();
    const bool ok = SyncSeriesInPlace(s, ShiftedMinutes(), TSyncMode::smHard, kHalfMinute);
    benchmark::DoNotOptimize(ok);
  }
}
BENCHMARK(BM_SyncSeriesInPlace)->Unit(benchmark::kMillisecond);

void BM_CutSeriesToFragments(benchmark::State& state) {
  // 1,000 fragments over the whole range, each covering half of its thousandth.
  ArrayOfFragment fragments;
  const double slot = kPoints * kStep / 1000;
  for (int f = 0; f < 1000; ++f)
    fragments.push_back(TFragment(1, true, kStart + f * slot, kStart + (f + 0.5) * slot));
  for (auto _ : state) {
    state.PauseTiming();
    TStatisticSeries s;
    CopyStatisticSeries(s, Minutes());
    state.ResumeTiming();
    CutSeriesToFragments(s, fragments);
    benchmark::DoNotOptimize(s.Count());
  }
}
BENCHMARK(BM_CutSeriesToFragments)->Unit(benchmark::kMillisecond);

void BM_AutoCorrelationLag1000(benchmark::State& state) {
  for (auto _ : state) {
    const TBarList bars = AutoCorrelation(Minutes(), 1000);
    benchmark::DoNotOptimize(bars.data());
  }
}
BENCHMARK(BM_AutoCorrelationLag1000)->Unit(benchmark::kMillisecond)->Iterations(1);

// The same once the transforms of that length are planned (a first call plans them; the plans
// are kept for the calls after it).
void BM_AutoCorrelationLag1000Warm(benchmark::State& state) {
  benchmark::DoNotOptimize(AutoCorrelation(Minutes(), 1000).data());
  for (auto _ : state) {
    const TBarList bars = AutoCorrelation(Minutes(), 1000);
    benchmark::DoNotOptimize(bars.data());
  }
}
BENCHMARK(BM_AutoCorrelationLag1000Warm)->Unit(benchmark::kMillisecond);

// The 1M values padded with zeros to the length the lag sums to lag 1,000 transform, through one
// FFTW real-to-complex transform and back, planned before the timing: the least a method by
// transform does.
void BM_Ref_RealTransformRoundTrip(benchmark::State& state) {
  const std::size_t length = LagTransformLength(kPoints, 1001);
  const std::vector<double> values = Values(Minutes());
  double* real = fftw_alloc_real(length);
  fftw_complex* spectrum = fftw_alloc_complex(length / 2 + 1);
  const int n = static_cast<int>(length);
  fftw_plan forward = fftw_plan_dft_r2c_1d(n, real, spectrum, FFTW_ESTIMATE);
  fftw_plan backward = fftw_plan_dft_c2r_1d(n, spectrum, real, FFTW_ESTIMATE);
  for (auto _ : state) {
    std::copy(values.begin(), values.end(), real);
    std::fill(real + values.size(), real + length, 0.0);
    fftw_execute(forward);
    fftw_execute(backward);
    benchmark::DoNotOptimize(real[0]);
  }
  fftw_destroy_plan(forward);
  fftw_destroy_plan(backward);
  fftw_free(spectrum);
  fftw_free(real);
}
BENCHMARK(BM_Ref_RealTransformRoundTrip)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_CalcSeriesStatistics", "BM_Ref_SortMillionDoubles", 1.0);
KORVEL_BENCH_PAIR("BM_SyncSeriesInPlace", "BM_Ref_SortMillionDoubles", 3.0);
KORVEL_BENCH_PAIR("BM_CutSeriesToFragments", "BM_Ref_SortMillionDoubles", 2.0);
KORVEL_BENCH_PAIR("BM_AutoCorrelationLag1000/iterations:1", "BM_Ref_SortMillionDoubles", 0);
KORVEL_BENCH_PAIR("BM_AutoCorrelationLag1000/iterations:1", "BM_Ref_RealTransformRoundTrip", 0);
KORVEL_BENCH_PAIR("BM_AutoCorrelationLag1000Warm", "BM_Ref_RealTransformRoundTrip", 2.0);

}  // namespace
