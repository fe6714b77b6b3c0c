#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QTest>

#include <memory>

#include "core/text/FormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/charts/classChart.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/KeyFilters.h"
#include "ui/widgets/NameFilter.h"

class InputFiltersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // Pasted text is filtered by the typed rule: paste still works, with what the rule lets pass.
  void pastedTextIsFilteredLikeTypedText_data() {
    QTest::addColumn<int>("filter");
    QTest::addColumn<QString>("pasted");
    QTest::addColumn<QString>("kept");
    QTest::newRow("digits") << int(TKeyFilter::Digits) << QStringLiteral("12ab-3")
                            << QStringLiteral("123");
    QTest::newRow("integer") << int(TKeyFilter::Integer) << QStringLiteral("-1x2.5")
                             << QStringLiteral("-125");
    QTest::newRow("letters only") << int(TKeyFilter::Digits) << QStringLiteral("abc")
                                  << QStringLiteral("");
    QTest::newRow("line break") << int(TKeyFilter::Digits) << QStringLiteral("1\n2\t3")
                                << QStringLiteral("123");
  }
  void pastedTextIsFilteredLikeTypedText() {
    QFETCH(int, filter);
    QFETCH(QString, pasted);
    QFETCH(QString, kept);
    QLineEdit edit;
    InstallKeyFilter(&edit, static_cast<TKeyFilter>(filter));
    QApplication::clipboard()->setText(pasted);
    QTest::keyClick(&edit, Qt::Key_V, Qt::ControlModifier);
    QCOMPARE(edit.text(), kept);
    edit.clear();
    edit.insert(pasted);  // the context menu's paste and drops come this way
    QCOMPARE(edit.text(), kept);
    // Typed, the same rule (a line break cannot be typed into a line).
    if (pasted.contains(QLatin1Char('\n'))) return;
    edit.clear();
    QTest::keyClicks(&edit, pasted);
    QCOMPARE(edit.text(), kept);
  }

  void numberFilterKeepsTheDecimalSeparator() {
    QLineEdit edit;
    InstallKeyFilter(&edit, TKeyFilter::Number);
    const QString separator = QString(QLatin1Char(FormatSettings().DecimalSeparator));
    edit.insert(QStringLiteral("-1") + separator + QStringLiteral("5e3"));
    QCOMPARE(edit.text(), QStringLiteral("-1") + separator + QStringLiteral("53"));
  }

  // A model name keeps everything but the nine characters no file name may hold (the export's
  // proposed file name; the name field itself is the model-name dialog's).
  void modelNamesLoseTheUnsafeCharacters() {
    QCOMPARE(ModelNameText(QStringLiteral("a/b")), QStringLiteral("ab"));
    QCOMPARE(ModelNameText(QStringLiteral("Модель \"1\": *x?<y>|z\\..\\w")),
             QStringLiteral("Модель 1 xyz..w"));
    QCOMPARE(ModelNameText(QStringLiteral("../../etc/passwd")), QStringLiteral("....etcpasswd"));
    QVERIFY(!ModelNameAccepts(QChar(0x1F)) && ModelNameAccepts(QLatin1Char(';')));
  }

  void modelExtensionRule_data() {
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<QString>("written");
    QTest::newRow("other") << QStringLiteral("/d/m.txt") << QStringLiteral("/d/m.sm");
    QTest::newRow("kept") << QStringLiteral("/d/m.sm") << QStringLiteral("/d/m.sm");
    QTest::newRow("case") << QStringLiteral("/d/m.Sm") << QStringLiteral("/d/m.sm");
    QTest::newRow("none") << QStringLiteral("/d/m") << QStringLiteral("/d/m.sm");
    QTest::newRow("dotted folder") << QStringLiteral("/d.x/m") << QStringLiteral("/d.x/m.sm");
    QTest::newRow("hidden") << QStringLiteral("/d/.m") << QStringLiteral("/d/.sm");
    QTest::newRow("two dots") << QStringLiteral("/d/m.a.b") << QStringLiteral("/d/m.a.sm");
  }
  void modelExtensionRule() {
    QFETCH(QString, chosen);
    QFETCH(QString, written);
    QCOMPARE(WithModelExtension(chosen, QStringLiteral(".sm")), written);
  }

  // A bar series gives the bar hint, anywhere on the bar; a line series the line hint.
  void barSeriesShowTheirHint() {
    TChart chart;
    chart.resize(400, 300);
    chart.show();
    QVERIFY(QTest::qWaitForWindowExposed(&chart));
    TChartSeries& bars =
        chart.AddBarSeries(std::make_unique<TStatisticSeries>(SeriesOf({1, 2, 3}, {0.5, -1, 2})));
    chart.replot(QCustomPlot::rpImmediateRefresh);
    QCOMPARE(ChartDataPointHint(bars, 2),
             QStringLiteral("X: 3.00\nY: 2.00")
                 .replace(QLatin1Char('.'), QLatin1Char(FormatSettings().DecimalSeparator)));
    // Halfway up the third bar.
    const QPointF middle(chart.XGraphToImage(3), chart.YGraphToImage(1));
    const std::optional<TChartPoint> point = chart.PointAt(middle);
    QVERIFY(point.has_value());
    QCOMPARE(point->Series, &bars);
    QCOMPARE(point->Index, 2);
    TChartSeries& line =
        chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({45000}, {1.5})));
    QVERIFY(ChartDataPointHint(line, 0).startsWith(QStringLiteral("Время: ")));
  }
};

KORVEL_REGISTER_QT_TEST(InputFiltersTest);

#include "InputFiltersTest.moc"
