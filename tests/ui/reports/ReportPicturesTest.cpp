#include <QFontMetrics>
#include <QImage>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

#include "tests/support/ScopedFormatSettings.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/reports/ReportPageChart.h"
#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/reports/ReportPictures.h"

namespace {

QImage Drawn(const TReportChart& copy) {
  QImage image;
  image.loadFromData(copy.Bmp(), "BMP");
  return image;
}

// At least two marks of `axis` read a text, and no two texts reach into each other: every two
// neighbouring marks stand farther apart than half of each one's text along the axis.
bool MarksApart(const QCPAxis& axis) {
  const QFontMetrics metrics(axis.tickLabelFont());
  const QVector<double> ticks = axis.tickVector();
  const QVector<QString> labels = axis.tickVectorLabels();
  std::vector<std::pair<double, double>> marks;  // place on the axis, half the text's length
  for (int i = 0; i < ticks.size() && i < labels.size(); ++i) {
    if (labels[i].isEmpty() || !axis.range().contains(ticks[i])) continue;
    const QRect text = metrics.boundingRect(QRect(0, 0, 10000, 10000), Qt::AlignCenter, labels[i]);
    const int length = axis.orientation() == Qt::Horizontal ? text.width() : text.height();
    marks.emplace_back(axis.coordToPixel(ticks[i]), length / 2.0);
  }
  std::sort(marks.begin(), marks.end());
  for (std::size_t i = 1; i < marks.size(); ++i)
    if (marks[i].first - marks[i - 1].first < marks[i].second + marks[i - 1].second) return false;
  return marks.size() >= 2;
}

QStringList LegendTexts(const QCPLegend& legend) {
  QStringList texts;
  for (int i = 0; i < legend.itemCount(); ++i)
    if (auto* item = qobject_cast<QCPPlottableLegendItem*>(legend.item(i)))
      texts << item->plottable()->name();
  return texts;
}

}  // namespace

class ReportPicturesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Whatever the page chart's size, the picture is laid out for its own: both curves in the plot,
  // marks that do not crowd each other, the legend with both titles at the bottom centre.
  void pictureIsLaidOutForItsOwnSize_data() {
    QTest::addColumn<QSize>("pageChart");
    QTest::newRow("tall and narrow") << QSize(416, 818);
    QTest::newRow("wide") << QSize(1500, 300);
    QTest::newRow("tiny") << QSize(90, 60);
  }
  void pictureIsLaidOutForItsOwnSize() {
    QFETCH(QSize, pageChart);
    ScopedFormatSettings settings;
    PageChart page(pageChart.width(), pageChart.height(), false);
    UseDateTimeMarks(page.chart.BottomAxis());
    TReportChart copy(page.chart);
    copy.TakeSeriesOf(page.chart);
    const QImage picture = Drawn(copy);
    QCOMPARE(picture.size(), kReportPictureSize);

    const TChart& drawn = copy.Chart();
    const QRect plot = drawn.PlotRect();
    QVERIFY(picture.rect().contains(plot));
    QVERIFY(HasColour(picture, QColor(0, 0, 255), plot));
    QVERIFY(HasColour(picture, QColor(255, 0, 0), plot));
    QVERIFY(MarksApart(*drawn.xAxis));
    QVERIFY(MarksApart(*drawn.yAxis));

    const QCPLegend& legend = *drawn.legend;
    QVERIFY(legend.visible());
    QCOMPARE(LegendTexts(legend), (QStringList{QStringLiteral("Выходное значение"),
                                               QStringLiteral("Расчетное значение")}));
    const QRect box = legend.outerRect();
    QVERIFY(picture.rect().contains(box));
    QVERIFY(box.top() > plot.bottom());
    QVERIFY(std::abs(box.center().x() - picture.width() / 2) <= 2);
    QVERIFY(HasColour(picture, QColor(0, 0, 255), box));
    QVERIFY(HasColour(picture, QColor(255, 0, 0), box));
  }

  // The picture shows the ranges the axes of the chart it draws the curves of show: the full
  // extent, a range fixed on the axes, or the page's mouse zoom, whatever the settings of the
  // chart it copies.
  void pictureShowsThePageRanges_data() {
    QTest::addColumn<int>("setting");  // 0: none, 1: fixed axis ranges, 2: zoomed
    QTest::newRow("full extent") << 0;
    QTest::newRow("fixed ranges") << 1;
    QTest::newRow("zoomed") << 2;
  }
  void pictureShowsThePageRanges() {
    QFETCH(int, setting);
    PageChart settings(640, 320, false);
    PageChart page(416, 818, false);
    if (setting == 1) {
      SetAxisRange(page.chart.BottomAxis(), 45000.25, 45001);
      SetAxisRange(page.chart.LeftAxis(), -10, 10);
    }
    if (setting == 2) page.chart.SetCurrentExtent({45000.2, 45000.9, 1.5, 2.5});
    TReportChart copy(settings.chart);
    copy.TakeSeriesOf(page.chart);
    QCOMPARE(Drawn(copy).size(), kReportPictureSize);
    // The page's whole picture, whatever it was zoomed to.
    const TDoubleRect shown = page.chart.FullExtent();
    const TDoubleRect drawn = copy.Chart().CurrentExtent();
    QCOMPARE(drawn.XMin, shown.XMin);
    QCOMPARE(drawn.XMax, shown.XMax);
    QCOMPARE(drawn.YMin, shown.YMin);
    QCOMPARE(drawn.YMax, shown.YMax);
    if (setting == 2) QVERIFY(drawn.XMin < 45000.2);
  }
};

KORVEL_REGISTER_QT_TEST(ReportPicturesTest);

#include "ReportPicturesTest.moc"
