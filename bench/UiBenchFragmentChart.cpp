/*
 * Builds a fragment chart filled and drawn the way the fragments page fills it, and drives its
 * rubber band with synthesised mouse events. ShownFragmentChart fixes the left axis to 0–100,
 * gives each series its own scale from its Y range, lets the caller add fragments, then shows and
 * replots. MeasureRubberBandMove reads the plot rectangle, so the chart must already be shown and
 * laid out.
 */
#include "bench/UiBenchFragmentChart.h"

#include <QApplication>
#include <QMouseEvent>

#include <algorithm>
#include <cmath>
#include <utility>

#include "ui/charts/uChartHelper.h"

namespace {

// sendEvent delivers the event synchronously, so the chart has handled it before this returns; the
// global position comes from the widget's own mapping.
void SendMouse(QWidget& widget, QEvent::Type type, QPointF pos, Qt::MouseButton button,
               Qt::MouseButtons buttons) {
  QMouseEvent event(type, pos, widget.mapToGlobal(pos), button, buttons, Qt::NoModifier);
  QCoreApplication::sendEvent(&widget, &event);
}

}  // namespace

std::unique_ptr<TFragmentChart> ShownFragmentChart(
    std::vector<TStatisticSeries> series,
    const std::function<void(TFragmentChart&)>& addFragments) {
  auto chart = std::make_unique<TFragmentChart>();
  chart->resize(1200, 700);
  SetAxisMin(chart->LeftAxis(), 0);
  SetAxisMax(chart->LeftAxis(), 100);
  chart->BottomAxis().SetDateTimeMarks();
  for (TStatisticSeries& s : series) {
    // Starting at the infinities lets the first point set both bounds; a series with no points
    // passes INFINITY and -INFINITY as its scale.
    double lo = INFINITY;
    double hi = -INFINITY;
    for (const TSeriesPoint& p : s.Points()) {
      lo = std::min(lo, p.Y);
      hi = std::max(hi, p.Y);
    }
    chart->AddSeries(std::make_unique<TStatisticSeries>(std::move(s)));
    chart->AddSeriesScale(lo, hi);
  }
  // Fragments are added before show, so the immediate replot draws them; processEvents then runs
  // whatever showing queued.
  addFragments(*chart);
  chart->show();
  chart->replot(QCustomPlot::rpImmediateRefresh);
  QCoreApplication::processEvents();
  return chart;
}

void AddWorkFragments(TSmartChart& chart, double start, double span, int count) {
  // For count 1000: 750 good fragments of width span/750, each covering 0–0.9 of its slot; bad
  // ones sit at 0.4–0.5 of slots 0, 3, 6 and so on until 250 exist, each inside a good one.
  const int goods = count * 3 / 4;
  const double width = span / goods;
  std::vector<std::pair<long double, long double>> good;
  std::vector<std::pair<long double, long double>> bad;
  for (int k = 0; k < goods; ++k) good.emplace_back(start + k * width, start + (k + 0.9) * width);
  for (int k = 0; goods + static_cast<int>(bad.size()) < count; k += 3)
    bad.emplace_back(start + (k + 0.4) * width, start + (k + 0.5) * width);
  // The kind is set before each AddFragments call, so it applies to that whole batch.
  chart.NewFragmentEnabled = true;
  chart.NewFragmentKind = TFragment::kGood;
  chart.AddFragments(good);
  chart.NewFragmentKind = TFragment::kBad;
  chart.AddFragments(bad);
}

void MeasureRubberBandMove(benchmark::State& state, TFragmentChart& chart, int fragments) {
  chart.SetSelectionMode(true);
  const QRect plot = chart.PlotRect();
  const double y = plot.center().y();
  SendMouse(chart, QEvent::MouseButtonPress, QPointF(plot.left() + 100, y), Qt::LeftButton,
            Qt::LeftButton);
  int step = 0;
  for (auto _ : state) {
    // x cycles through 500 pixels from left+200 (step 0 gives left+200, step 500 wraps back), so
    // the band changes on every iteration.
    const double x = plot.left() + 200 + (step++ % 500);
    SendMouse(chart, QEvent::MouseMove, QPointF(x, y), Qt::NoButton, Qt::LeftButton);
    // repaint paints synchronously, so each iteration's time includes the drawing.
    chart.repaint();
  }
  // Cancel the drag: no fragment is added.
  SendMouse(chart, QEvent::MouseButtonPress, QPointF(plot.left() + 300, y), Qt::RightButton,
            Qt::LeftButton | Qt::RightButton);
  if (chart.FragmentCount() != fragments) state.SkipWithError("the drag added a fragment");
}
