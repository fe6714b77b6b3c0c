#include <QSignalSpy>
#include <QTest>
#include <QToolTip>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <memory>
#include <random>

#include "core/concurrency/ParallelFor.h"
#include "core/text/DateTimeText.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/ToolTipRequest.h"
#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

std::unique_ptr<TStatisticSeries> MakeSeries(const std::vector<double>& xs,
                                             const std::vector<double>& ys) {
  return std::make_unique<TStatisticSeries>(SeriesOf(xs, ys));
}

// The graph's data as (key, value) pairs.
std::vector<std::pair<double, double>> GraphData(const TChartSeries& s) {
  std::vector<std::pair<double, double>> v;
  for (const QCPGraphData& d : *s.Graph()->data()) v.emplace_back(d.key, d.value);
  return v;
}

bool SameOrBothNaN(double a, double b) { return a == b || (std::isnan(a) && std::isnan(b)); }

bool SameBits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

// The drawing as the chart first made it, point by point: the reference of MakeChartPoints.
TChartPoints LiteralChartPoints(std::span<const TSeriesPoint> points) {
  TChartPoints d;
  bool timed = true;
  bool sorted = true;
  double last = -INFINITY;
  for (const TSeriesPoint& p : points) {
    if (std::isnan(p.X)) {
      timed = false;
      continue;
    }
    if (p.X < last) sorted = false;
    last = p.X;
  }
  if (!timed || !sorted) {
    for (int i = 0; i < static_cast<int>(points.size()); ++i)
      if (!std::isnan(points[static_cast<std::size_t>(i)].X)) d.PointIndex.push_back(i);
    if (!sorted)
      std::stable_sort(d.PointIndex.begin(), d.PointIndex.end(), [&](int a, int b) {
        return points[static_cast<std::size_t>(a)].X < points[static_cast<std::size_t>(b)].X;
      });
  }
  QVector<QCPGraphData> data;
  const auto add = [&](const TSeriesPoint& p) {
    data.push_back(QCPGraphData(p.X, p.Y));
    d.Extent.Include(p.X, p.Y);
  };
  if (d.PointIndex.empty() && timed) {
    for (const TSeriesPoint& p : points) add(p);
  } else {
    for (int i : d.PointIndex) add(points[static_cast<std::size_t>(i)]);
  }
  d.Data = QSharedPointer<QCPGraphDataContainer>::create();
  d.Data->set(data, true);
  return d;
}

// The same graph points, point index and extent, bit for bit.
bool SameDrawing(const TChartPoints& a, const TChartPoints& b) {
  if (a.PointIndex != b.PointIndex || a.Data->size() != b.Data->size()) return false;
  for (int i = 0; i < a.Data->size(); ++i)
    if (!SameBits(a.Data->at(i)->key, b.Data->at(i)->key) ||
        !SameBits(a.Data->at(i)->value, b.Data->at(i)->value))
      return false;
  const TSeriesExtent& x = a.Extent;
  const TSeriesExtent& y = b.Extent;
  if (x.HasX != y.HasX || x.HasY != y.HasY) return false;
  if (x.HasX && !(SameBits(x.XMin, y.XMin) && SameBits(x.XMax, y.XMax))) return false;
  return !x.HasY || (SameBits(x.YMin, y.YMin) && SameBits(x.YMax, y.YMax));
}

// A shown chart of a fixed size with its layout done, so that pixel conversions hold.
struct ShownChart {
  ShownChart() {
    chart.resize(600, 400);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) qFatal("the chart window is not exposed");
    chart.replot(QCustomPlot::rpImmediateRefresh);
  }
  TChart chart;
};

}  // namespace

class ChartKitTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Gaps stay in the graph as NaN values (the library breaks the line there); points without a
  // time are left out; unsorted times are drawn in time order and map back to their points.
  void seriesPointsReachTheGraph() {
    TChart chart;
    TChartSeries& s = chart.AddSeries(MakeSeries({3, kNaN, 1, 2, 2}, {30, 99, 10, kNaN, 21}));
    const auto data = GraphData(s);
    const std::vector<std::pair<double, double>> expected = {{1, 10}, {2, kNaN}, {2, 21}, {3, 30}};
    QCOMPARE(data.size(), expected.size());
    for (std::size_t i = 0; i < data.size(); ++i) {
      QCOMPARE(data[i].first, expected[i].first);
      QVERIFY(SameOrBothNaN(data[i].second, expected[i].second));
    }
    // Graph index -> series index; equal times keep their point order.
    QCOMPARE(s.PointIndex(0), 2);
    QCOMPARE(s.PointIndex(1), 3);
    QCOMPARE(s.PointIndex(2), 4);
    QCOMPARE(s.PointIndex(3), 0);
    QCOMPARE(s.Extent().XMin, 1.0);
    QCOMPARE(s.Extent().XMax, 3.0);
    QCOMPARE(s.Extent().YMin, 10.0);
    QCOMPARE(s.Extent().YMax, 30.0);

    // A changed point list is drawn anew.
    s.Data().SetYValue(1, 5);
    s.Data().SetXValue(1, 0);
    s.PointsChanged();
    QCOMPARE(GraphData(s).front().first, 0.0);
    QCOMPARE(s.PointIndex(0), 1);
  }

  // The drawing made in one pass is the literal one, bit for bit: sorted and unsorted times,
  // missing times, gaps, infinities and signed zeros.
  void chartPointsMatchTheLiteralDrawing() {
    std::mt19937_64 rng(11);
    std::uniform_real_distribution<double> value(-5, 5);
    std::uniform_int_distribution<int> pick(0, 19);
    const double specials[] = {kNaN, INFINITY, -INFINITY, 0.0, -0.0};
    for (int round = 0; round < 60; ++round) {
      const int n = round % 10 == 0 ? 0 : 1 + static_cast<int>(rng() % 400);
      const bool ascending = round % 3 != 0;
      std::vector<TSeriesPoint> points;
      double t = 0;
      for (int i = 0; i < n; ++i) {
        t += ascending ? static_cast<double>(rng() % 3) : value(rng);
        TSeriesPoint p{t, value(rng)};
        if (round % 4 == 1 && pick(rng) == 0) p.X = specials[rng() % 5];
        if (pick(rng) < 3) p.Y = specials[rng() % 5];
        points.push_back(p);
      }
      const TChartPoints literal = LiteralChartPoints(points);
      // Made anew, and into the room of a drawing of as many other points (written over) or of
      // one point more (not taken).
      TChartPoints fast = MakeChartPoints(points);
      const auto roomOf = [](std::size_t count) {
        return MakeChartPoints(std::vector<TSeriesPoint>(count, TSeriesPoint{-1, 99}));
      };
      const std::size_t drawn = static_cast<std::size_t>(literal.Data->size());
      if (round % 2 == 1) {
        TChartPoints room = roomOf(drawn);
        const QCPGraphDataContainer* memory = room.Data.data();
        fast = MakeChartPoints(points, std::move(room));
        QCOMPARE(fast.Data.data() == memory, drawn > 0);
      } else if (round % 5 == 2) {
        fast = MakeChartPoints(points, roomOf(drawn + 1));
      }
      QCOMPARE(fast.SourceCount, points.size());
      QVERIFY(SameDrawing(fast, literal));
    }
  }

  // Several series, drawn side by side in runs of points, are drawn as one by one: long series
  // of ascending times (equal times across runs, gaps and infinities, signed zeros), a series
  // whose times go back just where a run begins and one with a missing time (both drawn whole), an
  // empty one; into the room of as many points (taken) and of another count (not taken).
  void severalSeriesAreDrawnAsOneByOne() {
    const std::size_t run = kSmallWork;
    std::mt19937_64 rng(5);
    std::uniform_real_distribution<double> value(-5, 5);
    const double specials[] = {kNaN, INFINITY, -INFINITY, 0.0, -0.0};
    const auto ascending = [&](std::size_t n) {
      TStatisticSeries s;
      double t = 0;
      for (std::size_t i = 0; i < n; ++i) {
        t += static_cast<double>(rng() % 3);
        s.AddXY(t, rng() % 50 == 0 ? specials[rng() % 5] : value(rng));
      }
      return s;
    };
    std::vector<TStatisticSeries> series;
    series.push_back(ascending(3 * run + 17));
    series.push_back(ascending(2 * run));
    series.push_back(ascending(2 * run + 5));
    series[2].SetXValue(static_cast<int>(run), series[2].XValue(static_cast<int>(run) - 1) - 1);
    series.push_back(ascending(run + 3));
    series[3].SetXValue(7, kNaN);
    series.push_back(TStatisticSeries());
    // Zeros only, of one sign in the first run and of the other after it: the first stays.
    series.push_back(ascending(2 * run + 1));
    for (int i = 0; i < series.back().Count(); ++i)
      series.back().SetYValue(i, static_cast<std::size_t>(i) < run ? -0.0 : 0.0);
    std::vector<const TStatisticSeries*> sources;
    for (const TStatisticSeries& s : series) sources.push_back(&s);
    std::vector<TChartPoints> rooms(2);
    rooms[0] = MakeChartPoints(std::vector<TSeriesPoint>(series[0].Points().size(), {-1, 9}));
    rooms[1] = MakeChartPoints(std::vector<TSeriesPoint>(3, {-1, 9}));
    const QCPGraphDataContainer* memory = rooms[0].Data.data();
    const std::vector<TChartPoints> drawn = MakeChartPoints(sources, std::move(rooms));
    QCOMPARE(drawn.size(), series.size());
    QVERIFY(drawn[0].Data.data() == memory);
    for (std::size_t k = 0; k < series.size(); ++k) {
      const TChartPoints literal = LiteralChartPoints(series[k].Points());
      const TChartPoints& fast = drawn[k];
      QCOMPARE(fast.SourceCount, series[k].Points().size());
      QVERIFY2(SameDrawing(fast, literal), QByteArray::number(static_cast<qulonglong>(k)));
    }
  }

  // A room made ahead and cut to the count a drawing turns out to have is taken by the drawing,
  // written over in its own memory; cut to more points than it has, it is left as it is.
  void aFreshRoomCutToTheDrawingsCountIsTaken() {
    TChartPoints room = FreshRoom(10);
    const QCPGraphDataContainer* memory = room.Data.data();
    CutFreshRoom(room, 12);
    QCOMPARE(room.Data->size(), 10);
    CutFreshRoom(room, 7);
    QCOMPARE(room.Data->size(), 7);
    const TStatisticSeries series = SeriesOf({1, 2, 3, 4, 5, 6, 7}, {7, 6, 5, 4, 3, 2, 1});
    const TChartPoints drawn = MakeChartPoints(series.Points(), std::move(room));
    QVERIFY(drawn.Data.data() == memory);
    QVERIFY(SameDrawing(drawn, LiteralChartPoints(series.Points())));
  }

  // A drawing made away from the chart is taken as it is; one made from other points is not.
  void aDrawingMadeElsewhereIsTaken() {
    TChart chart;
    auto series = MakeSeries({2, 1, 3}, {20, 10, 30});
    TChartPoints drawing = MakeChartPoints(series->Points());
    const QCPGraphDataContainer* made = drawing.Data.data();
    TChartSeries& s = chart.AddSeries(std::move(series), std::move(drawing));
    QCOMPARE(s.Graph()->data().data(), made);
    QCOMPARE(s.PointIndex(0), 1);
    QCOMPARE(chart.FullExtent().YMax, 30.0);

    s.Data() = SeriesOf({5, 6}, {1, 2});
    // The drawing replaced comes back, for the next one to be written into.
    const TChartPoints replaced =
        s.PointsChanged(MakeChartPoints(SeriesOf({5, 6}, {1, 2}).Points()));
    QCOMPARE(replaced.Data.data(), made);
    QCOMPARE(GraphData(s), (std::vector<std::pair<double, double>>{{5, 1}, {6, 2}}));
    // The drawing of three points does not stand for the two the series holds.
    s.PointsChanged(MakeChartPoints(SeriesOf({0, 1, 2}, {7, 8, 9}).Points()));
    QCOMPARE(GraphData(s), (std::vector<std::pair<double, double>>{{5, 1}, {6, 2}}));
    QCOMPARE(chart.FullExtent().XMin, 5.0);
  }

  void appearanceDrivesTheGraph() {
    TChart chart;
    auto series = MakeSeries({0, 1}, {0, 1});
    series->Title = "Расход";
    series->Appearance.SeriesColor = 0x00336699;  // $00BBGGRR
    series->Appearance.LineWidth = 3;
    series->Appearance.LineStyle = TPenStyle::Dash;
    TChartSeries& s = chart.AddSeries(std::move(series));
    QCPGraph* g = s.Graph();
    QCOMPARE(g->name(), QStringLiteral("Расход"));
    QCOMPARE(g->pen().color(), QColor(0x99, 0x66, 0x33));
    QCOMPARE(g->pen().width(), 3);
    QCOMPARE(g->pen().style(), Qt::DashLine);
    QCOMPARE(g->lineStyle(), QCPGraph::lsLine);
    QCOMPARE(g->scatterStyle().shape(), QCPScatterStyle::ssNone);
    QVERIFY(chart.legend->hasItemWithPlottable(g));

    TSeriesAppearance& a = s.Data().Appearance;
    a.ShowLines = false;
    a.ShowPoints = true;
    a.PointerStyle = TPointerStyle::Circle;
    a.PointerHorizSize = 2;
    a.PointerVertSize = 2;
    a.ShowInLegend = false;
    a.Active = false;
    s.AppearanceChanged();
    QCOMPARE(g->lineStyle(), QCPGraph::lsNone);
    QCOMPARE(g->scatterStyle().shape(), QCPScatterStyle::ssCircle);
    QCOMPARE(g->scatterStyle().size(), 5.0);
    QVERIFY(!chart.legend->hasItemWithPlottable(g));
    QVERIFY(!g->visible());
  }

  // Data extent, then the axis ranges' bounds that are on, then the fixed extent's bounds that are
  // on; inactive series do not count.
  void extentFollowsTheSwitches() {
    TChart chart;
    chart.AddSeries(MakeSeries({10, 20}, {1, 5}));
    TChartSeries& hidden = chart.AddSeries(MakeSeries({0, 100}, {-50, 50}));
    hidden.Data().Appearance.Active = false;
    hidden.AppearanceChanged();
    chart.AddSeries(MakeSeries({15, 30}, {2, 3}));
    QCOMPARE(ActiveSeriesCount(chart), 2);

    TDoubleRect e = chart.CurrentExtent();
    QCOMPARE(e.XMin, 10.0);
    QCOMPARE(e.XMax, 30.0);
    QCOMPARE(e.YMin, 1.0);
    QCOMPARE(e.YMax, 5.0);

    SetAxisRange(chart.LeftAxis(), 10, 0);
    QCOMPARE(GetAxisMin(chart.LeftAxis()), 0.0);
    QCOMPARE(GetAxisMax(chart.LeftAxis()), 10.0);
    QVERIFY(chart.LeftAxis().Range().UseMin && chart.LeftAxis().Range().UseMax);
    SetAxisMin(chart.BottomAxis(), 12);
    e = chart.CurrentExtent();
    QCOMPARE(e.XMin, 12.0);
    QCOMPARE(e.XMax, 30.0);
    QCOMPARE(e.YMin, 0.0);
    QCOMPARE(e.YMax, 10.0);

    // The fixed extent wins over the axis range; a bound switched off falls back.
    TChartExtent fixed;
    fixed.YMax = {8, true};
    fixed.XMin = {99, false};
    chart.SetExtent(fixed);
    e = chart.CurrentExtent();
    QCOMPARE(e.XMin, 12.0);
    QCOMPARE(e.YMax, 8.0);

    // A mouse zoom changes only the visible extent, and survives a data change; setting a
    // bound ends it.
    chart.SetCurrentExtent({14, 16, 2, 3});
    chart.SeriesAt(0).Data().AddXY(40, 1);
    chart.SeriesAt(0).PointsChanged();
    QCOMPARE(chart.CurrentExtent().XMax, 16.0);
    QCOMPARE(chart.FullExtent().XMax, 40.0);
    SetAxisMax(chart.BottomAxis(), 35);
    QVERIFY(!chart.IsZoomed());
    QCOMPARE(chart.CurrentExtent().XMax, 35.0);

    // SetChartExtent switches on exactly the bounds whose value is 0.
    SetChartExtent(chart, 0, 25, 0, 7);
    const TChartExtent& x = chart.Extent();
    QVERIFY(x.XMin.Use && !x.XMax.Use && x.YMin.Use && !x.YMax.Use);
    QCOMPARE(x.XMax.Value, 25.0);

    chart.BottomAxis().SetMarkTextHandler([](double, QString& text) { text += QLatin1Char('!'); });
    chart.BottomAxis().SetDateTimeMarks();
    QVERIFY(dynamic_cast<TDateTimeTicker*>(chart.BottomAxis().Ticker().data()) != nullptr);
    QVERIFY(chart.BottomAxis().Ticker()->MarkText(0).endsWith(QLatin1Char('!')));

    QCOMPARE(ChartSeriesAt(chart, 1), &hidden);
    QCOMPARE(ChartSeriesAt(chart, 3), nullptr);
    QCOMPARE(ChartSeriesAt(chart, -1), nullptr);
  }

  void zoomToRectAndMouseZoom() {
    ShownChart shown;
    TChart& chart = shown.chart;
    chart.AddSeries(MakeSeries({0, 100}, {0, 100}));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QPoint a(static_cast<int>(chart.XGraphToImage(20)),
                   static_cast<int>(chart.YGraphToImage(80)));
    const QPoint b(static_cast<int>(chart.XGraphToImage(60)),
                   static_cast<int>(chart.YGraphToImage(30)));

    const TDoubleRect dragged = {chart.XImageToGraph(a.x()), chart.XImageToGraph(b.x()),
                                 chart.YImageToGraph(b.y()), chart.YImageToGraph(a.y())};

    // The chart's own mouse zoom: the visible extent only, the fixed extent stays off.
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(&chart, b);
    QVERIFY(chart.RubberBandVisible());
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY(!chart.RubberBandVisible());
    QVERIFY(chart.IsZoomed());
    TDoubleRect e = chart.CurrentExtent();
    QCOMPARE(e.XMin, dragged.XMin);
    QCOMPARE(e.XMax, dragged.XMax);
    QCOMPARE(e.YMin, dragged.YMin);
    QCOMPARE(e.YMax, dragged.YMax);
    QVERIFY(!chart.Extent().XMin.Use);
    QCOMPARE(chart.FullExtent().XMax, 100.0);

    // A drag back to the left, whether up or down, undoes the zoom.
    for (const QPoint& end : {a, QPoint(a.x(), b.y())}) {
      QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, b);
      QTest::mouseMove(&chart, end);
      QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, end);
      QVERIFY(!chart.IsZoomed());
      e = chart.CurrentExtent();
      QCOMPARE(e.XMin, 0.0);
      QCOMPARE(e.XMax, 100.0);
      QCOMPARE(e.YMax, 100.0);
      QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, a);
      QTest::mouseMove(&chart, b);
      QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, b);
      QVERIFY(chart.IsZoomed());
    }

    // No zoom while it is not allowed.
    chart.ZoomFull();
    chart.SetAllowZoom(false);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, a);
    QTest::mouseMove(&chart, b);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, b);
    QVERIFY(!chart.IsZoomed());

    // ZoomToRect fixes all four bounds of the extent at the dragged rectangle.
    ZoomToRect(chart, a, b);
    const TChartExtent& x = chart.Extent();
    QVERIFY(x.XMin.Use && x.XMax.Use && x.YMin.Use && x.YMax.Use);
    QCOMPARE(x.XMin.Value, dragged.XMin);
    QCOMPARE(x.XMax.Value, dragged.XMax);
    QCOMPARE(x.YMin.Value, dragged.YMin);
    QCOMPARE(x.YMax.Value, dragged.YMax);
    e = chart.CurrentExtent();
    QCOMPARE(e.XMin, dragged.XMin);
    QCOMPARE(e.YMax, dragged.YMax);

    // A pan moves the view by pixels and keeps its size.
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QRect plot = chart.PlotRect();
    const double right = chart.XImageToGraph(plot.left() + 30);
    const double up = chart.YImageToGraph(plot.bottom() - 20);
    chart.PanByPixels(30, 20);
    QVERIFY(chart.IsZoomed());
    e = chart.CurrentExtent();
    QVERIFY(std::fabs(e.XMin - right) < 1e-9);
    QVERIFY(std::fabs(e.YMin - up) < 1e-9);
    QVERIFY(std::fabs((e.XMax - e.XMin) - (dragged.XMax - dragged.XMin)) < 1e-9);
  }

  void dateTimeStepChoice_data() {
    QTest::addColumn<double>("days");
    QTest::addColumn<double>("pixels");
    QTest::addColumn<QString>("format");
    QTest::addColumn<int>("unit");
    QTest::addColumn<double>("count");
    const int day = static_cast<int>(TDateTimeTicker::TStepUnit::Day);
    const int month = static_cast<int>(TDateTimeTicker::TStepUnit::Month);
    const QString minutes = QStringLiteral("dd.mm.yy hh:nn");
    QTest::newRow("day over 1000 px: 2 h") << 1.0 << 1000.0 << minutes << day << 2.0 / 24;
    QTest::newRow("hour: 5 min") << 1.0 / 24 << 1000.0 << minutes << day << 5.0 / 1440;
    QTest::newRow("10 days: 1 day") << 10.0 << 900.0 << minutes << day << 1.0;
    QTest::newRow("30 days on 500 px: 5 days") << 30.0 << 500.0 << minutes << day << 5.0;
    QTest::newRow("a year: 1 month") << 365.0 << 1000.0 << minutes << month << 1.0;
    // 10 days would stand 40 px apart: too close, so the next step up.
    QTest::newRow("crowded: 1 month") << 250.0 << 1000.0 << minutes << month << 1.0;
    QTest::newRow("no seconds in the format")
        << 1.0 / 1440 << 1000.0 << minutes << day << 1.0 / 1440;
    QTest::newRow("seconds shown")
        << 1.0 / 1440 << 1000.0 << QStringLiteral("hh:nn:ss") << day << 5.0 / 86400;
  }
  void dateTimeStepChoice() {
    QFETCH(double, days);
    QFETCH(double, pixels);
    QFETCH(QString, format);
    QFETCH(int, unit);
    QFETCH(double, count);
    TDateTimeTicker ticker(nullptr, format.toStdString());
    const TDateTimeTicker::TStep step = ticker.ChooseStep(QCPRange(45000, 45000 + days), pixels);
    QCOMPARE(static_cast<int>(step.Unit), unit);
    QCOMPARE(step.Count, count);
  }

  // The marks' labels on 500 px (no axis) for spans from seconds to decades: the time part only
  // where some mark stands off midnight, four-digit years where the marks' years lie in two
  // centuries, years alone for marks a year or more apart. Sub-day marks aligned to midnight,
  // calendar marks on the first of the month.
  void dateTimeMarkLabels_data() {
    QTest::addColumn<QString>("format");
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("to");
    QTest::addColumn<QStringList>("labels");
    const QString minutes = QStringLiteral("dd.mm.yy hh:nn");
    const double day = EncodeDate(2024, 2, 1);
    const double hour = 1.0 / 24;
    const auto row = [](const char* name, const QString& format, double from, double to,
                        std::initializer_list<const char*> labels) {
      QTest::newRow(name) << format << from << to << Texts(labels);
    };
    const double seconds = day + 13.75 * hour;
    row("seconds", QStringLiteral("dd.mm.yy hh:nn:ss"), seconds, seconds + 40.0 / 86400,
        {"01.02.24 13:45:00", "01.02.24 13:45:05", "01.02.24 13:45:10", "01.02.24 13:45:15",
         "01.02.24 13:45:20", "01.02.24 13:45:25", "01.02.24 13:45:30", "01.02.24 13:45:35",
         "01.02.24 13:45:40"});
    row("an hour", minutes, day + 13.5 * hour, day + 14.5 * hour,
        {"01.02.24 13:30", "01.02.24 13:40", "01.02.24 13:50", "01.02.24 14:00", "01.02.24 14:10",
         "01.02.24 14:20"});
    row("a day, one mark at midnight", minutes, day + 0.1, day + 1.1,
        {"01.02.24 03:00", "01.02.24 06:00", "01.02.24 09:00", "01.02.24 12:00", "01.02.24 15:00",
         "01.02.24 18:00", "01.02.24 21:00", "02.02.24 00:00"});
    row("ten days: dates alone", minutes, day, day + 10,
        {"02.02.24", "04.02.24", "06.02.24", "08.02.24", "10.02.24"});
    row("half a year", minutes, EncodeDate(2024, 1, 1), EncodeDate(2024, 7, 1),
        {"01.01.24", "01.02.24", "01.03.24", "01.04.24", "01.05.24", "01.06.24", "01.07.24"});
    row("a year within a century", minutes, EncodeDate(1995, 1, 1), EncodeDate(1996, 1, 1),
        {"01.01.95", "01.03.95", "01.05.95", "01.07.95", "01.09.95", "01.11.95", "01.01.96"});
    row("across 2000", minutes, EncodeDate(1999, 3, 1), EncodeDate(2000, 9, 1),
        {"01.04.1999", "01.07.1999", "01.10.1999", "01.01.2000", "01.04.2000", "01.07.2000"});
    row("a few years", minutes, EncodeDate(2019, 6, 1), EncodeDate(2024, 6, 1),
        {"2020", "2021", "2022", "2023", "2024"});
    row("decades", minutes, EncodeDate(1959, 1, 1), EncodeDate(2009, 12, 31),
        {"1960", "1970", "1980", "1990", "2000"});
    row("centuries", minutes, EncodeDate(1700, 1, 1), EncodeDate(2020, 1, 1),
        {"1700", "1750", "1800", "1850", "1900", "1950", "2000"});
  }
  void dateTimeMarkLabels() {
    QFETCH(QString, format);
    QFETCH(double, from);
    QFETCH(double, to);
    QFETCH(QStringList, labels);
    ScopedFormatSettings settings;
    TDateTimeTicker ticker(nullptr, format.toStdString());
    QVector<double> ticks;
    QVector<QString> texts;
    ticker.generate(QCPRange(from, to), QLocale(), QLatin1Char('g'), 6, ticks, nullptr, &texts);
    QCOMPARE(QStringList(texts.begin(), texts.end()), labels);
  }

  // Every text passes through the handler, which sees the labels' own format.
  void dateTimeMarksThroughTheHandler() {
    ScopedFormatSettings settings;
    TDateTimeTicker ticker(nullptr);
    ticker.OnGetMarkText = [](double, QString& text) {
      text.replace(QLatin1Char(' '), QLatin1Char('\n'));
    };
    QVector<double> ticks;
    QVector<QString> labels;
    const double start = EncodeDate(2024, 2, 1) + 0.1;  // 02:24
    ticker.generate(QCPRange(start, start + 1), QLocale(), QLatin1Char('g'), 6, ticks, nullptr,
                    &labels);
    QVERIFY(!labels.isEmpty());
    QCOMPARE(labels.front(), QStringLiteral("01.02.24\n03:00"));
    QCOMPARE(labels.back(), QStringLiteral("02.02.24\n00:00"));
  }

  void numericMarks() {
    ScopedFormatSettings settings([] {
      TFormatSettings s;
      s.DecimalSeparator = ',';
      return s;
    }());
    TChartTicker ticker;
    QVector<double> ticks;
    QVector<QString> labels;
    ticker.generate(QCPRange(0, 1), QLocale(), QLatin1Char('g'), 6, ticks, nullptr, &labels);
    QVERIFY(labels.contains(QStringLiteral("0,2")));
    ticker.OnGetMarkText = [](double v, QString& text) {
      if (v != std::floor(v)) text.clear();
    };
    QCOMPARE(ticker.MarkText(2.5), QString());
    QCOMPARE(ticker.MarkText(3), QStringLiteral("3"));
  }

  void dataPointHint() {
    ScopedFormatSettings settings;
    const double t = EncodeDate(2024, 2, 1) + (13 * 60 + 45) / 1440.0;
    QCOMPARE(DataPointHintText(t, 2.5), QStringLiteral("Время: 01.02.24 13:45\nЗначение: 2.50"));

    ShownChart shown;
    TChart& chart = shown.chart;
    chart.AddSeries(MakeSeries({0, 10}, {0, 10}));
    TChartSeries& s = chart.AddSeries(MakeSeries({8, 2, 5}, {5, 5, 5}));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QPointF at5(chart.XGraphToImage(5), chart.YGraphToImage(5));
    std::optional<TChartPoint> p = chart.PointAt(at5 + QPointF(2, 1));
    QVERIFY(p.has_value());
    QCOMPARE(p->Series, &s);
    QCOMPARE(p->Index, 2);  // the third point of the series, though second in time
    // (5, 5) lies on the line of the first series too, but no point of it is near.
    QVERIFY(!chart.PointAt(at5 + QPointF(5, 0)).has_value());
  }

  // A legend placed under the plot keeps its whole frame inside the chart.
  void legendBelowThePlotShowsItsWholeFrame() {
    ShownChart shown;
    TChart& chart = shown.chart;
    for (const char* title : {"a", "b", "c", "d"}) {
      TChartSeries& s = chart.AddSeries(MakeSeries({0, 10}, {0, 10}));
      s.Data().Title = title;
    }
    chart.SetLegendVisible(true);
    PlaceLegendBelowPlot(chart, 2);
    chart.replot(QCustomPlot::rpImmediateRefresh);
    const QRect frame = chart.legend->outerRect();
    const QImage image = chart.grab().toImage();
    QVERIFY(frame.bottom() + 1 < image.height());
    QCOMPARE(image.pixelColor(frame.center().x(), frame.bottom()), QColor(Qt::black));
    QCOMPARE(image.pixelColor(frame.center().x(), frame.top()), QColor(Qt::black));
  }

  // The tooltip request that follows a pause of the mouse keeps the point's hint, where the panel
  // holding the chart has a hint of its own; away from the points the panel's hint is shown.
  void pausedMouseKeepsThePointsHint() {
    QWidget panel;
    panel.setToolTip(QStringLiteral("panel"));
    panel.resize(600, 400);
    TChart* chart = new TChart(&panel);
    chart->resize(600, 400);
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    chart->AddSeries(MakeSeries({0, 5, 10}, {0, 5, 10}));
    chart->OnDataPointHint = [](const TChartSeries&, int index) {
      return QStringLiteral("point %1").arg(index);
    };
    chart->replot(QCustomPlot::rpImmediateRefresh);
    const QPoint point(static_cast<int>(chart->XGraphToImage(5)),
                       static_cast<int>(chart->YGraphToImage(5)));
    QTest::mouseMove(chart, point);
    QCOMPARE(ToolTipAt(*chart, point), QStringLiteral("point 1"));
    QCOMPARE(ToolTipAt(*chart, point + QPoint(40, 60)), QStringLiteral("panel"));
    QToolTip::hideText();
  }
};

KORVEL_REGISTER_QT_TEST(ChartKitTest);

#include "ChartKitTest.moc"
