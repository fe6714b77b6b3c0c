// The fragments page at the sizes designed for.
//
// The chart: ten series of 1,000,000 points each and 1,000 fragments, as the page fills it; one
// move of the rubber band while a fragment is dragged beside one full replot. Goal: the move
// within a tenth of the replot.
//
// The commit: 1,000 fragments on the chart (good ones, with bad ones cutting some of them) over a
// project of 100 series of 100,000 points; the main window's CommitFragments (the project's
// fragments copied from the chart, the good-minus-bad work intervals, the per-interval
// sub-series; so large a commit runs on a worker while the window waits, locked, repainting:
// `frame_gap_ms`, `busy`) beside the core's UpdateIntervalSeries alone on the same work
// intervals. Goal: within 1.5x. Runs without a display.

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <utility>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchFragmentChart.h"
#include "core/base/Messages.h"
#include "core/project/classProject.h"
#include "ui/app/mainform.h"
#include "ui/charts/classFragmentChartMulti.h"

namespace {

constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute
constexpr int kFragments = 1000;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

TStatisticSeries NoisySeries(int points, int index, std::mt19937_64& rng) {
  std::normal_distribution<double> noise(0, 1 + index % 7);
  TStatisticSeries series;
  series.Reserve(points);
  for (int i = 0; i < points; ++i)
    series.AddXY(kStart + i * kStep,
                 std::pow(10.0, index % 6) * (std::sin(i * 1e-4 * (index + 1)) + 0.1 * noise(rng)));
  series.Title = "S" + std::to_string(index);
  return series;
}

// The chart of the page: ten series of a million points in the common band, 1,000 fragments.
std::unique_ptr<TFragmentChart> FilledChart() {
  constexpr int kSeries = 10;
  constexpr int kPoints = 1'000'000;
  std::mt19937_64 rng(5);
  std::vector<TStatisticSeries> series;
  for (int s = 0; s < kSeries; ++s) series.push_back(NoisySeries(kPoints, s, rng));
  return ShownFragmentChart(std::move(series), [](TFragmentChart& chart) {
    AddWorkFragments(chart, kStart, kPoints * kStep, kFragments);
  });
}

void BM_FragmentsPage_FullReplot(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FragmentsPage_FullReplot)->Unit(benchmark::kMillisecond);

void BM_FragmentsPage_RubberBandMove(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  MeasureRubberBandMove(state, *chart, kFragments);
}
BENCHMARK(BM_FragmentsPage_RubberBandMove)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_FragmentsPage_RubberBandMove", "BM_FragmentsPage_FullReplot", 0.1);

// The main window with a project of 100 series of 100,000 points and 1,000 fragments on its
// chart, committed once.
struct TCommitScene {
  static constexpr int kSeries = 100;
  static constexpr int kPoints = 100'000;
  TFormMain Form;
  TProject& Project = Form.Korvel->Project();
  TCommitScene() {
    std::mt19937_64 rng(9);
    for (int s = 0; s < kSeries; ++s) Project.AddSeries(NoisySeries(kPoints, s, rng), false, false);
    AddWorkFragments(*Form.FragmentChart, kStart, kPoints * kStep, kFragments);
    Form.CommitFragments();
  }
};

void BM_FragmentsPage_Commit(benchmark::State& state) {
  TMessageCollector quiet;  // the statistics' gap messages, if any, are not shown
  TCommitScene scene;
  TRepaintMeter repaints(scene.Form);
  for (auto _ : state) {
    scene.Project.MarkIntervalSeriesDirty();  // as after a change of the chart's fragments
    repaints.Start();
    scene.Form.CommitFragments();
    repaints.Stop();
  }
  state.counters["intervals"] = static_cast<double>(scene.Project.IntervalCount());
  repaints.Report(state);
}
BENCHMARK(BM_FragmentsPage_Commit)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FragmentsPage_UpdateIntervalSeries(benchmark::State& state) {
  TMessageCollector quiet;
  TCommitScene scene;
  for (auto _ : state) {
    scene.Project.MarkIntervalSeriesDirty();
    scene.Project.UpdateIntervalSeries();
  }
  state.counters["intervals"] = static_cast<double>(scene.Project.IntervalCount());
}
BENCHMARK(BM_FragmentsPage_UpdateIntervalSeries)->Unit(benchmark::kMillisecond)->UseRealTime();

KORVEL_BENCH_PAIR("BM_FragmentsPage_Commit/real_time",
                  "BM_FragmentsPage_UpdateIntervalSeries/real_time", 1.5);

}  // namespace
