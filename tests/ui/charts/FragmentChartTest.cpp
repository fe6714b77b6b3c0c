#include <QSignalSpy>
#include <QTest>

#include <cmath>
#include <limits>
#include <memory>

#include "core/text/DateTimeText.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/charts/uChartHelper.h"

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kT0 = EncodeDate(2024, 1, 1);
constexpr double kHour = 1.0 / 24;

// 100 hourly points from kT0, all of value `value`, drawn in red.
std::unique_ptr<TStatisticSeries> Hourly(double value, const std::string& title = "Расход") {
  auto s = std::make_unique<TStatisticSeries>();
  for (int i = 0; i < 100; ++i) s->AddXY(kT0 + i * kHour, value);
  s->Title = title;
  s->Appearance.SeriesColor = clRed;
  return s;
}

QColor ColorOf(TColor c) { return ToQColor(c); }

// The fragment chart as the main window sets it up: left axis fixed at 0 ... 100, new fragments
// good and enabled. It sits inside a larger window so that the mouse can leave it while a button
// is held. One series: the value 30 shown at band height 30 (its range 0 ... 100).
struct Fixture {
  explicit Fixture(bool withSeries = true) {
    window.resize(800, 520);
    chart = new TFragmentChart(&window);
    chart->setGeometry(60, 60, 600, 400);
    SetAxisMin(chart->LeftAxis(), 0);
    SetAxisMax(chart->LeftAxis(), 100);
    chart->NewFragmentKind = TFragment::kGood;
    chart->NewFragmentEnabled = true;
    chart->OnFragmentsChanged = [this](TSmartChart&) { ++changes; };
    if (withSeries) {
      chart->AddSeries(Hourly(30));
      chart->AddSeriesScale(0, 100);
    }
    // Grid lines would cross the pixels the tests read.
    chart->xAxis->grid()->setVisible(false);
    chart->yAxis->grid()->setVisible(false);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window)) qFatal("the chart window is not exposed");
    chart->replot(QCustomPlot::rpImmediateRefresh);
    QCoreApplication::processEvents();
  }

  // Widget pixel of a fraction of the plot width, at mid height.
  QPoint At(double fraction) const {
    const QRect plot = chart->PlotRect();
    return {plot.left() + static_cast<int>(std::lround(fraction * plot.width())),
            plot.center().y()};
  }
  double GraphX(QPoint p) const { return chart->XImageToGraph(p.x()); }
  QPoint Pixel(double x, double y) const {
    return {static_cast<int>(std::lround(chart->XGraphToImage(x))),
            static_cast<int>(std::lround(chart->YGraphToImage(y)))};
  }

  QWidget window;
  TFragmentChart* chart = nullptr;
  int changes = 0;
};

enum class Interrupt { None, RightPress, LeaveWidget };

}  // namespace

Q_DECLARE_METATYPE(Interrupt)

class FragmentChartTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Press, move and release as the marking rules say. Fractions are of the plot width; a
  // release fraction below 0 lies 10 px left of the plot (on the axis labels); an expected
  // start of -1 is the visible X minimum.
  void mouseMarksFragments_data() {
    QTest::addColumn<bool>("series");
    QTest::addColumn<bool>("selectionMode");
    QTest::addColumn<double>("press");
    QTest::addColumn<double>("release");
    QTest::addColumn<Interrupt>("interrupt");
    QTest::addColumn<bool>("added");
    QTest::addColumn<double>("start");
    QTest::addColumn<double>("end");
    QTest::newRow("left to right")
        << true << true << 0.2 << 0.6 << Interrupt::None << true << 0.2 << 0.6;
    QTest::newRow("right to left")
        << true << true << 0.6 << 0.2 << Interrupt::None << true << 0.2 << 0.6;
    QTest::newRow("same X") << true << true << 0.4 << 0.4 << Interrupt::None << false << 0.0 << 0.0;
    QTest::newRow("past the plot's edge")
        << true << true << 0.4 << -1.0 << Interrupt::None << true << -1.0 << 0.4;
    QTest::newRow("right press cancels")
        << true << true << 0.2 << 0.6 << Interrupt::RightPress << false << 0.0 << 0.0;
    QTest::newRow("leaving cancels")
        << true << true << 0.2 << 0.6 << Interrupt::LeaveWidget << false << 0.0 << 0.0;
    QTest::newRow("zoom mode") << true << false << 0.2 << 0.6 << Interrupt::None << false << 0.0
                               << 0.0;
    QTest::newRow("no series") << false << true << 0.2 << 0.6 << Interrupt::None << false << 0.0
                               << 0.0;
  }
  void mouseMarksFragments() {
    QFETCH(bool, series);
    QFETCH(bool, selectionMode);
    QFETCH(double, press);
    QFETCH(double, release);
    QFETCH(Interrupt, interrupt);
    QFETCH(bool, added);
    QFETCH(double, start);
    QFETCH(double, end);
    Fixture f(series);
    TFragmentChart& chart = *f.chart;
    chart.SetSelectionMode(selectionMode);
    if (release < 0) QVERIFY(chart.PlotRect().left() > 20);
    const QPoint pressAt = f.At(press);
    const QPoint releaseAt =
        release < 0 ? QPoint(chart.PlotRect().left() - 10, pressAt.y()) : f.At(release);
    const TDoubleRect visible = chart.CurrentExtent();

    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, pressAt);
    QTest::mouseMove(&chart, f.At(0.5));
    QCOMPARE(chart.Selecting(), series && selectionMode);
    if (chart.Selecting()) {
      QCOMPARE(chart.cursor().shape(), Qt::SplitHCursor);
      QVERIFY(chart.RubberBandVisible());
    }
    switch (interrupt) {
      case Interrupt::None:
        break;
      case Interrupt::RightPress:
        QTest::mousePress(&chart, Qt::RightButton, Qt::NoModifier, f.At(0.5));
        break;
      case Interrupt::LeaveWidget:
        QTest::mouseMove(&chart, QPoint(-20, pressAt.y()));
        QTest::mouseMove(&chart, f.At(0.5));
        break;
    }
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, releaseAt);

    QVERIFY(!chart.Selecting());
    QCOMPARE(chart.cursor().shape(), Qt::ArrowCursor);
    QVERIFY(!chart.RubberBandVisible());
    QCOMPARE(chart.FragmentCount(), added ? 1 : 0);
    QCOMPARE(f.changes, added ? 1 : 0);
    if (!added) return;
    const TFragment& fragment = chart.Fragments().front();
    const double expectedStart = start < 0 ? visible.XMin : f.GraphX(f.At(start));
    QCOMPARE(static_cast<double>(fragment.StartTime), expectedStart);
    QCOMPARE(static_cast<double>(fragment.EndTime), f.GraphX(f.At(end)));
    QCOMPARE(fragment.Kind(), TFragment::kGood);
    QVERIFY(fragment.Enabled);
    QCOMPARE(fragment.Name, std::string("Интервал 1"));
  }

  // While dragging only the rubber band's own layer is drawn: no full replot, yet the band shows
  // on the widget.
  void rubberBandDrawsAlone() {
    Fixture f;
    TFragmentChart& chart = *f.chart;
    chart.SetSelectionMode(true);
    QSignalSpy replots(&chart, &QCustomPlot::afterReplot);
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, f.At(0.2));
    for (double x = 0.3; x < 0.8; x += 0.1) QTest::mouseMove(&chart, f.At(x));
    QCOMPARE(replots.count(), 0);
    const QImage shown = chart.grab().toImage();
    const int left = static_cast<int>(std::lround(chart.XGraphToImage(chart.SelStartX())));
    bool edge = false;
    for (int x = left - 1; x <= left + 1; ++x)
      edge = edge || shown.pixelColor(x, f.At(0).y() - 40) == QColor(Qt::black);
    QVERIFY(edge);
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, f.At(0.7));
  }

  // Bands under the series in the fragment's colour, frames over them; disabled fragments and
  // fragments outside the view are not drawn; a fragment is cut at the view's edge.
  void bandsAndFramesOnThePixmap() {
    Fixture f;
    TFragmentChart& chart = *f.chart;
    const TDoubleRect visible = chart.CurrentExtent();
    QCOMPARE(visible.XMin, kT0);
    chart.AddNamedFragment("good", TFragment::kGood, kT0 + 10 * kHour, kT0 + 30 * kHour);
    chart.NewFragmentEnabled = false;
    chart.AddFragment(kT0 + 50 * kHour, kT0 + 60 * kHour);
    QVERIFY(!chart.Fragments()[1].Enabled);
    chart.AddNamedFragment("before", TFragment::kBad, kT0 - 5 * kHour, kT0);
    chart.AddNamedFragment("beyond", TFragment::kBad, kT0 + 80 * kHour, kT0 + 200 * kHour);
    const QImage image = chart.toPixmap().toImage();
    const auto at = [&](double x, double y) { return image.pixelColor(f.Pixel(x, y)); };

    const QColor good = ColorOf(FragmentColors[TFragment::kGood]);
    const QColor bad = ColorOf(FragmentColors[TFragment::kBad]);
    const QColor white(Qt::white);
    QCOMPARE(at(kT0 + 20 * kHour, 70), good);
    QCOMPARE(at(kT0 + 40 * kHour, 70), white);
    QCOMPARE(at(kT0 + 55 * kHour, 70), white);  // disabled
    QCOMPARE(at(kT0 + 90 * kHour, 70), bad);
    QCOMPARE(image.pixelColor(chart.PlotRect().right() - 2, f.Pixel(0, 70).y()), bad);
    // The fragment that ends at the visible minimum leaves the plot's first columns white.
    QCOMPARE(image.pixelColor(chart.PlotRect().left() + 2, f.Pixel(0, 70).y()), white);
    // The series line (value 30) is drawn over the band, the frame over the series.
    QCOMPARE(at(kT0 + 20 * kHour, 30), QColor(Qt::red));
    const int frameX = f.Pixel(kT0 + 10 * kHour, 0).x();
    bool framed = false;
    for (int x = frameX - 1; x <= frameX + 1; ++x)
      framed = framed || image.pixelColor(x, f.Pixel(0, 30).y()) == QColor(Qt::black);
    QVERIFY(framed);
  }

  void noSeriesNoBands() {
    Fixture f(false);
    f.chart->AddNamedFragment("good", TFragment::kGood, 0.2, 0.6);
    const QImage image = f.chart->toPixmap().toImage();
    QCOMPARE(image.pixelColor(f.Pixel(0.4, 50)), QColor(Qt::white));
  }

  void fragmentListAndNames() {
    Fixture f;
    TSmartChart& chart = *f.chart;
    for (int i = 0; i < 3; ++i) chart.AddFragment(kT0 + i, kT0 + i + 0.5);
    QCOMPARE(f.changes, 3);
    QCOMPARE(chart.Fragments()[2].Name, std::string("Интервал 3"));

    chart.SetFragment(0, "Подъём", TFragment::kBad, kT0, kT0 + 0.25);
    QCOMPARE(chart.Fragments()[0].Color, FragmentColors[TFragment::kBad]);
    QVERIFY(chart.Fragments()[0].Enabled);
    chart.DeleteFragment(1);
    QCOMPARE(chart.FragmentCount(), 2);
    QCOMPARE(chart.Fragments()[0].Name, std::string("Подъём"));
    QCOMPARE(chart.Fragments()[1].Name, std::string("Интервал 2"));
    QCOMPARE(static_cast<double>(chart.Fragments()[1].StartTime), kT0 + 2);
    QCOMPARE(f.changes, 5);

    // A user name that begins with the default prefix is replaced at the next renumbering.
    chart.SetFragment(1, "Интервал 7", TFragment::kGood, kT0 + 2, kT0 + 3);
    QCOMPARE(chart.Fragments()[1].Name, std::string("Интервал 7"));
    chart.AddNamedFragment("Ручной", 1, kT0 + 4, kT0 + 5);
    QCOMPARE(chart.Fragments()[1].Name, std::string("Интервал 7"));  // no renumbering
    QVERIFY(chart.Fragments()[2].Enabled);
    chart.AddFragment(kT0 + 6, kT0 + 7);
    QCOMPARE(chart.Fragments()[1].Name, std::string("Интервал 2"));
    QCOMPARE(chart.Fragments()[2].Name, std::string("Ручной"));
    QCOMPARE(chart.Fragments()[3].Name, std::string("Интервал 4"));
    QCOMPARE(f.changes, 8);

    // Indexes that name no fragment change nothing.
    chart.DeleteFragment(4);
    chart.DeleteFragment(-1);
    chart.SetFragment(9, "x", 0, 0, 1);
    QCOMPARE(f.changes, 8);
    QCOMPARE(chart.FragmentCount(), 4);

    chart.ClearFragments();
    QCOMPARE(f.changes, 9);
    chart.ClearFragments();
    QCOMPARE(f.changes, 9);

    // Many at once: the fragments and names of one AddFragment each, one event; none, no event.
    chart.AddNamedFragment("Ручной", TFragment::kGood, kT0, kT0 + 1);
    chart.NewFragmentKind = TFragment::kBad;
    chart.AddFragments({{kT0 + 1, kT0 + 2}, {kT0 + 3, kT0 + 4}});
    QCOMPARE(f.changes, 11);
    QCOMPARE(chart.FragmentCount(), 3);
    QCOMPARE(chart.Fragments()[0].Name, std::string("Ручной"));
    QCOMPARE(chart.Fragments()[2].Name, std::string("Интервал 3"));
    QCOMPARE(chart.Fragments()[2].Kind(), TFragment::kBad);
    QCOMPARE(static_cast<double>(chart.Fragments()[2].StartTime), kT0 + 3);
    chart.AddFragments({});
    QCOMPARE(f.changes, 11);

    // Named ones at once (as a project's fragments come back): the fragments of one
    // AddNamedFragment each, one event; none, no event.
    const ArrayOfFragment copies = chart.Fragments();
    chart.ClearFragments();
    chart.AddNamedFragments(copies);
    QCOMPARE(f.changes, 13);
    QCOMPARE(chart.FragmentCount(), 3);
    for (std::size_t i = 0; i < copies.size(); ++i) {
      QCOMPARE(chart.Fragments()[i].Name, copies[i].Name);
      QCOMPARE(chart.Fragments()[i].Kind(), copies[i].Kind());
      QCOMPARE(static_cast<double>(chart.Fragments()[i].StartTime),
               static_cast<double>(copies[i].StartTime));
      QCOMPARE(static_cast<double>(chart.Fragments()[i].EndTime),
               static_cast<double>(copies[i].EndTime));
    }
    chart.AddNamedFragments({});
    QCOMPARE(f.changes, 13);
  }

  void scalingAndLeftAxisLabels() {
    ScopedFormatSettings settings;
    Fixture f(false);
    TFragmentChart& chart = *f.chart;
    chart.AddSeries(
        std::make_unique<TStatisticSeries>(SeriesOf({kT0, kT0 + 1, kT0 + 2}, {10, 15, 20})));
    chart.AddSeriesScale(10, 20);
    QCOMPARE(Ys(chart.SeriesAt(0).Data()), (std::vector<double>{0, 50, 100}));
    // All values equal: a flat line in the middle of the band.
    chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({kT0, kT0 + 1}, {7, 7})));
    chart.AddSeriesScale(7, 7);
    QCOMPARE(Ys(chart.SeriesAt(1).Data()), (std::vector<double>{50, 50}));
    QCOMPARE(chart.Ranges(1).Min, 6.0);
    QCOMPARE(chart.Ranges(1).Max, 8.0);
    QCOMPARE(chart.Minima(1), 6.0);
    QCOMPARE(chart.Maxima(0), 20.0);

    // The newest series is current: drawn thicker, and the left axis reads in its units.
    QCOMPARE(chart.CurrentSeries(), 1);
    QCOMPARE(chart.SeriesAt(1).Data().Appearance.LineWidth, 4);
    QCOMPARE(chart.SeriesAt(0).Data().Appearance.LineWidth, 2);
    QCOMPARE(chart.SeriesAt(1).Graph()->pen().width(), 4);
    const QSharedPointer<TChartTicker> marks = chart.LeftAxis().Ticker();
    QCOMPARE(marks->MarkText(0), QStringLiteral("6"));
    QCOMPARE(marks->MarkText(100), QStringLiteral("8"));

    chart.SeriesAt(0).Data().Appearance.ShowLines = false;
    chart.SelectSeries(chart.SeriesAt(0));
    QCOMPARE(chart.CurrentSeries(), 0);
    QVERIFY(chart.SeriesAt(0).Data().Appearance.ShowLines);
    QCOMPARE(chart.SeriesAt(1).Data().Appearance.LineWidth, 2);
    QCOMPARE(marks->MarkText(25), QStringLiteral("12.5"));
    QCOMPARE(marks->MarkText(100), QStringLiteral("20"));

    // A series that is not on this chart: the current one stays, drawn as the others.
    Fixture other(false);
    other.chart->AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({kT0}, {1})));
    other.chart->AddSeriesScale(0, 2);
    chart.SelectSeries(other.chart->SeriesAt(0));
    QCOMPARE(chart.CurrentSeries(), 0);
    QCOMPARE(chart.SeriesAt(0).Data().Appearance.LineWidth, 2);
    QCOMPARE(chart.SeriesAt(1).Data().Appearance.LineWidth, 2);
    QCOMPARE(marks->MarkText(100), QStringLiteral("20"));
    chart.SelectSeries(chart.SeriesAt(0));

    // A new range maps the raw values anew; a reversed one turns the series upside down.
    QVERIFY(chart.SetSeriesScale(0, 0, 40));
    QCOMPARE(Ys(chart.SeriesAt(0).Data()), (std::vector<double>{25, 37.5, 50}));
    QCOMPARE(marks->MarkText(100), QStringLiteral("40"));
    QVERIFY(chart.SetSeriesScale(0, 40, 0));
    QCOMPARE(Ys(chart.SeriesAt(0).Data()), (std::vector<double>{75, 62.5, 50}));
    QCOMPARE(chart.RawValue(0, 75), 10.0L);
  }

  // Bounds that would divide by zero or give a non-finite scale change nothing.
  void setSeriesScaleRefusesBadBounds() {
    Fixture f(false);
    TFragmentChart& chart = *f.chart;
    chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({0, 1}, {10, 20})));
    chart.AddSeriesScale(10, 20);
    const std::vector<double> before = Ys(chart.SeriesAt(0).Data());
    struct Case {
      int Index;
      double Min;
      double Max;
    };
    const Case cases[] = {{0, 5, 5},      {0, kNaN, 1}, {0, 0, kInf}, {0, -1e308, 1e308},
                          {0, 0, 1e-320}, {1, 0, 1},    {-1, 0, 1}};
    for (const Case& c : cases) {
      QVERIFY2(!chart.SetSeriesScale(c.Index, c.Min, c.Max), qPrintable(QString::number(c.Max)));
      QCOMPARE(Ys(chart.SeriesAt(0).Data()), before);
      QCOMPARE(chart.Scales(0), 10.0);
      QCOMPARE(chart.Offsets(0), -100.0);
      QCOMPARE(chart.Ranges(0).Min, 10.0);
      QCOMPARE(chart.Ranges(0).Max, 20.0);
    }
  }

  void clearChart() {
    Fixture f;
    TFragmentChart& chart = *f.chart;
    chart.AddFragment(kT0, kT0 + 1);
    int cleared = 0;
    chart.SetOnChartCleared([&cleared](TSmartChart&) { ++cleared; });
    QVERIFY(chart.LegendVisible() && chart.AxesVisible());
    chart.ClearChart();
    QCOMPARE(cleared, 1);
    QCOMPARE(f.changes, 2);
    QCOMPARE(chart.FragmentCount(), 0);
    QCOMPARE(chart.SeriesCount(), 0);
    QCOMPARE(chart.ScaleCount(), 0);
    QVERIFY(!chart.LegendVisible());
    QVERIFY(!chart.AxesVisible());
  }
};

KORVEL_REGISTER_QT_TEST(FragmentChartTest);

#include "FragmentChartTest.moc"
