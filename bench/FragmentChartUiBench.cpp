// The fragment chart with 10 series of 100,000 points each: one full replot beside one move of the
// rubber band while a fragment is dragged (the band's own layer is redrawn and the widget
// repainted). Goal: the move within a tenth of the replot. Runs without a display.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchFragmentChart.h"

namespace {

constexpr int kSeries = 10;
constexpr int kPoints = 100'000;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// A shown fragment chart as the fragments page fills it: ten noisy series of different
// magnitude in the common band, twenty fragments.
std::unique_ptr<TFragmentChart> FilledChart() {
  std::mt19937_64 rng(5);
  std::vector<TStatisticSeries> series(kSeries);
  for (int s = 0; s < kSeries; ++s) {
    std::normal_distribution<double> noise(0, 1 + s);
    TStatisticSeries& one = series[static_cast<std::size_t>(s)];
    one.Reserve(kPoints);
    for (int i = 0; i < kPoints; ++i)
      one.AddXY(kStart + i * kStep,
                std::pow(10.0, s) * (std::sin(i * 1e-3 * (s + 1)) + 0.1 * noise(rng)));
    one.Appearance.SeriesColor = static_cast<TColor>(0x00203040 * (s + 1)) & 0x00FFFFFF;
  }
  return ShownFragmentChart(std::move(series), [](TFragmentChart& chart) {
    const double span = kPoints * kStep;
    chart.NewFragmentEnabled = true;
    for (int k = 0; k < 20; ++k) {
      chart.NewFragmentKind = static_cast<std::uint8_t>(k % 2);
      chart.AddFragment(kStart + span * k / 20, kStart + span * (k + 0.6) / 20);
    }
  });
}

void BM_FragmentChart_FullReplot(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FragmentChart_FullReplot)->Unit(benchmark::kMillisecond);

void BM_FragmentChart_RubberBandMove(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  MeasureRubberBandMove(state, *chart, 20);
}
BENCHMARK(BM_FragmentChart_RubberBandMove)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_FragmentChart_RubberBandMove", "BM_FragmentChart_FullReplot", 0.1);

}  // namespace
