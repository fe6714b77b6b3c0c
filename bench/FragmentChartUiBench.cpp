// The fragment chart with 10 series of 100,000 points each: one full replot beside one move of the
// rubber band while a fragment is dragged (the band's own layer is redrawn and the widget
// repainted). Goal: the move within a tenth of the replot. Runs without a display.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QMouseEvent>

#include <cmath>
#include <memory>
#include <random>

#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/charts/uChartHelper.h"

namespace {

constexpr int kSeries = 10;
constexpr int kPoints = 100'000;
constexpr double kStart = 45000;      // a date in days
constexpr double kStep = 1.0 / 1440;  // one minute

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// A shown fragment chart as the fragments page fills it: ten noisy series of different
// magnitude in the common band, twenty fragments.
std::unique_ptr<TFragmentChart> FilledChart() {
  auto chart = std::make_unique<TFragmentChart>();
  chart->resize(1200, 700);
  SetAxisMin(chart->LeftAxis(), 0);
  SetAxisMax(chart->LeftAxis(), 100);
  chart->BottomAxis().SetDateTimeMarks();
  std::mt19937_64 rng(5);
  for (int s = 0; s < kSeries; ++s) {
    std::normal_distribution<double> noise(0, 1 + s);
    auto series = std::make_unique<TStatisticSeries>();
    series->Reserve(kPoints);
    double lo = INFINITY;
    double hi = -INFINITY;
    for (int i = 0; i < kPoints; ++i) {
      const double y = std::pow(10.0, s) * (std::sin(i * 1e-3 * (s + 1)) + 0.1 * noise(rng));
      series->AddXY(kStart + i * kStep, y);
      lo = std::min(lo, y);
      hi = std::max(hi, y);
    }
    series->Appearance.SeriesColor = static_cast<TColor>(0x00203040 * (s + 1)) & 0x00FFFFFF;
    chart->AddSeries(std::move(series));
    chart->AddSeriesScale(lo, hi);
  }
  const double span = kPoints * kStep;
  chart->NewFragmentEnabled = true;
  for (int k = 0; k < 20; ++k) {
    chart->NewFragmentKind = static_cast<std::uint8_t>(k % 2);
    chart->AddFragment(kStart + span * k / 20, kStart + span * (k + 0.6) / 20);
  }
  chart->show();
  chart->replot(QCustomPlot::rpImmediateRefresh);
  QCoreApplication::processEvents();
  return chart;
}

void SendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

void BM_FragmentChart_FullReplot(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  for (auto _ : state) chart->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FragmentChart_FullReplot)->Unit(benchmark::kMillisecond);

void BM_FragmentChart_RubberBandMove(benchmark::State& state) {
  const std::unique_ptr<TFragmentChart> chart = FilledChart();
  chart->SetSelectionMode(true);
  const QRect plot = chart->PlotRect();
  const double y = plot.center().y();
  SendMouse(*chart, QEvent::MouseButtonPress, QPointF(plot.left() + 100, y), Qt::LeftButton,
            Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    const double x = plot.left() + 200 + (step++ % 500);
    SendMouse(*chart, QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton);
    chart->repaint();
  }
  // Cancel the drag: no fragment is added.
  SendMouse(*chart, QEvent::MouseButtonPress, QPointF(plot.left() + 300, y), Qt::RightButton,
            Qt::LeftButton | Qt::RightButton);
  if (chart->FragmentCount() != 20) state.SkipWithError("the drag added a fragment");
}
BENCHMARK(BM_FragmentChart_RubberBandMove)->Unit(benchmark::kMillisecond);

KORVEL_BENCH_PAIR("BM_FragmentChart_RubberBandMove", "BM_FragmentChart_FullReplot", 0.1);

}  // namespace
