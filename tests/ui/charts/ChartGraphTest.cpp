#include <QTest>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include "core/concurrency/ParallelFor.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/charts/ChartGraph.h"
#include "ui/charts/classChart.h"

namespace {

// Well above kSmallWork, so that a graph of this many points is reduced side by side.
constexpr int kBig = 3 * static_cast<int>(kSmallWork);
constexpr int kGraphs = 4;

// A noisy random walk with gaps (runs of NaN values) and runs of equal times, as recorded channels
// have; the key of point i is about i / 1000.
QSharedPointer<QCPGraphDataContainer> Walk(unsigned seed, int count) {
  std::mt19937 rng(seed);
  std::normal_distribution<double> step(0, 1);
  std::uniform_int_distribution<int> pick(0, 999);
  QVector<QCPGraphData> points;
  points.reserve(count);
  double key = 0;
  double value = 0;
  int gap = 0;
  for (int i = 0; i < count; ++i) {
    if (pick(rng) != 0) key += 0.001;  // now and then a repeated time
    value += step(rng);
    if (gap == 0 && pick(rng) == 0) gap = 1 + pick(rng) % 50;
    points.push_back(QCPGraphData(
        key, gap > 0 ? std::numeric_limits<double>::quiet_NaN() : value + 20 * step(rng)));
    if (gap > 0) --gap;
  }
  auto data = QSharedPointer<QCPGraphDataContainer>::create();
  data->set(points, true);
  return data;
}

// How the graphs look and what of them the plot shows.
struct TLook {
  const char* Name = "";
  QCPGraph::LineStyle Line = QCPGraph::lsLine;
  QCPScatterStyle::ScatterShape Marker = QCPScatterStyle::ssSquare;
  double MarkerSize = 2;
  double KeyFrom = 0;  // the key range shown, as fractions of the points' span
  double KeyTo = 1;
  double ValueHalf = 400;  // the value range shown is -ValueHalf ... ValueHalf
  bool Reversed = false;   // the key axis runs from right to left
  bool Selection = false;  // part of every graph is selected (drawn with the selection's pen)
  bool HideSecond = false;
  bool Reduced = true;  // the big graphs show enough points to be reduced side by side
};

// A shown plot set up as a chart sets up its own.
struct TPlot {
  TPlot() {
    plot.resize(480, 300);
    plot.setNotAntialiasedElements(QCP::aePlottables | QCP::aeGrid | QCP::aeSubGrid | QCP::aeAxes |
                                   QCP::aeOther);
    plot.setPlottingHint(QCP::phFastPolylines, true);
    plot.show();
    if (!QTest::qWaitForWindowExposed(&plot)) qFatal("the plot window is not exposed");
  }
  QCustomPlot plot;
  std::vector<QCPGraph*> graphs;
};

void Apply(TPlot& p, const TLook& look,
           const std::vector<QSharedPointer<QCPGraphDataContainer>>& data) {
  const QColor colors[kGraphs] = {Qt::red, Qt::blue, Qt::darkGreen, Qt::magenta};
  double last = 0;
  for (int i = 0; i < kGraphs; ++i) {
    QCPGraph* g = p.graphs[static_cast<std::size_t>(i)];
    g->setData(data[static_cast<std::size_t>(i)]);
    g->setPen(QPen(colors[i], i == 0 ? 2 : 1));
    g->setLineStyle(look.Line);
    g->setScatterStyle(
        QCPScatterStyle(look.Marker, QPen(colors[i], 1), QBrush(colors[i]), look.MarkerSize));
    g->setVisible(!(look.HideSecond && i == 1));
    g->setSelectable(QCP::stDataRange);
    const int n = g->dataCount();
    g->setSelection(look.Selection ? QCPDataSelection(QCPDataRange(n / 3, n / 2))
                                   : QCPDataSelection());
    if (n > 0) last = std::max(last, (g->data()->constEnd() - 1)->key);
  }
  p.plot.xAxis->setRange(last * look.KeyFrom, last * look.KeyTo);
  p.plot.xAxis->setRangeReversed(look.Reversed);
  p.plot.yAxis->setRange(-look.ValueHalf, look.ValueHalf);
  p.plot.replot(QCustomPlot::rpImmediateRefresh);
}

}  // namespace

class ChartGraphTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Our graphs draw the picture of the library's own graphs, pixel for pixel, whether their
  // points are reduced side by side (the big graphs) or as they are drawn (the small one) and
  // whether their lines are drawn apart or on the plot, for lines, steps, bars and markers, a
  // zoom, a reversed axis, a selection and a hidden graph; the looks follow one another on the
  // same plots, so that a reduction or a line kept from a draw before would show.
  void sideBySideReductionDrawsTheLibrarysPicture() {
    std::vector<QSharedPointer<QCPGraphDataContainer>> data;
    for (int i = 0; i < kGraphs; ++i) data.push_back(Walk(7 + i, i == 2 ? 5000 : kBig));
    TPlot ours;
    TPlot plain;
    for (int i = 0; i < kGraphs; ++i) {
      ours.graphs.push_back(new TChartGraph(ours.plot.xAxis, ours.plot.yAxis));
      plain.graphs.push_back(plain.plot.addGraph(plain.plot.xAxis, plain.plot.yAxis));
    }
    const TLook looks[] = {
        {.Name = "lines and 2 x 2 marks"},
        {.Name = "values zoomed", .ValueHalf = 60},
        {.Name = "lines", .Marker = QCPScatterStyle::ssNone},
        {.Name = "marks",
         .Line = QCPGraph::lsNone,
         .Marker = QCPScatterStyle::ssCircle,
         .MarkerSize = 5},
        {.Name = "zoomed",
         .Marker = QCPScatterStyle::ssCross,
         .MarkerSize = 5,
         .KeyFrom = 0.3,
         .KeyTo = 0.8},
        {.Name = "zoomed closely", .KeyFrom = 0.4, .KeyTo = 0.45, .Reduced = false},
        {.Name = "beyond the points", .KeyFrom = -0.5, .KeyTo = 0.4},
        {.Name = "reversed", .Reversed = true},
        {.Name = "steps",
         .Line = QCPGraph::lsStepLeft,
         .Marker = QCPScatterStyle::ssNone,
         .KeyFrom = 0.1,
         .KeyTo = 0.9},
        {.Name = "bars", .Line = QCPGraph::lsImpulse, .Marker = QCPScatterStyle::ssNone},
        {.Name = "selection", .Selection = true},
        {.Name = "hidden second", .KeyFrom = 0.2, .HideSecond = true},
        {.Name = "shown again", .KeyTo = 0.7},
    };
    for (const TLook& look : looks) {
      Apply(ours, look, data);
      Apply(plain, look, data);
      const QImage drawn = ours.plot.grab().toImage();
      QVERIFY2(drawn == plain.plot.grab().toImage(), look.Name);
      int linesApart = 0;
      for (int i = 0; i < kGraphs; ++i) {
        const auto* g = static_cast<const TChartGraph*>(ours.graphs[static_cast<std::size_t>(i)]);
        const bool shown = !(look.HideSecond && i == 1);
        const bool big = data[static_cast<std::size_t>(i)]->size() == kBig;
        if (!shown) continue;
        QVERIFY2(g->LastDrawPrepared() == (big && look.Reduced), look.Name);
        // A line of a reduced graph without a selection is drawn apart (bars are not lines), one
        // per worker.
        const bool apart = big && look.Reduced && !look.Selection &&
                           look.Line != QCPGraph::lsNone && look.Line != QCPGraph::lsImpulse &&
                           linesApart++ < WorkerBudget();
        QVERIFY2(g->LastLineDrawnApart() == apart, look.Name);
      }
    }
  }

  // A chart's series are drawn by such graphs.
  void chartSeriesAreReducedSideBySide() {
    TChart chart;
    std::vector<double> ys(static_cast<std::size_t>(kBig));
    for (std::size_t i = 0; i < ys.size(); ++i) ys[i] = std::sin(static_cast<double>(i) * 1e-3);
    TChartSeries& first = chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOfY(ys)));
    TChartSeries& second = chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOfY(ys)));
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    for (const TChartSeries* s : {&first, &second}) {
      const auto* g = dynamic_cast<const TChartGraph*>(s->Graph());
      QVERIFY(g);
      QVERIFY(g->LastDrawPrepared());
    }
  }
};

KORVEL_REGISTER_QT_TEST(ChartGraphTest);

#include "ChartGraphTest.moc"
