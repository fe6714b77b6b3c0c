/*
 * Tests page helper functions against their expected results: axis mark texts, data-point hints,
 * legend clicks that switch a series' lines, panning and zooming driven by synthesized mouse and
 * wheel events, text placement and painting in table cells, key filters, index shifting after a
 * series is deleted, the sync-problem prompt and popup-menu ownership. The ToolChart fixture
 * builds a shown, laid-out chart, and tests send it events directly. MovedPixels and Near turn
 * changes in the view extent into pixel shifts checked within a small tolerance. Data-driven slots
 * pair each `_data` table with a slot that fetches its columns.
 */
#include <QImage>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTest>
#include <QWheelEvent>

#include <memory>

#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartToolset.h"
#include "ui/pages/MainPage.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/KeyFilters.h"

namespace {

// A shown chart with one series over [0, 100] x [0, 100], its layout done.
struct ToolChart {
  // Sizes, shows and waits for exposure so that PlotRect, mapToGlobal and CurrentExtent reflect a
  // real layout. The immediate replot settles the axes before the first event is sent, and qFatal
  // stops the run if the window never appears.
  ToolChart() {
    chart.resize(500, 400);
    chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({0, 100}, {0, 100})));
    chart.SetAxesVisible(true);
    chart.show();
    if (!QTest::qWaitForWindowExposed(&chart)) qFatal("the chart is not exposed");
    chart.replot(QCustomPlot::rpImmediateRefresh);
  }
  // The visible extent in pixels of the plot: how far it moved since `before`.
  QPointF MovedPixels(const TDoubleRect& before) const {
    // Scales the shift of the extent's lower corner by the plot's pixel size over the old span.
    // For example, with a span of 100 units on a 400 px wide plot, XMin going from 0 to 10 gives
    // 40 px.
    const TDoubleRect now = chart.CurrentExtent();
    return {(now.XMin - before.XMin) / (before.XMax - before.XMin) * chart.PlotRect().width(),
            (now.YMin - before.YMin) / (before.YMax - before.YMin) * chart.PlotRect().height()};
  }
  void Mouse(QEvent::Type type, QPointF pos, Qt::MouseButton button, Qt::MouseButtons buttons,
             Qt::KeyboardModifiers modifiers) {
    // Builds the global position from the same local point so that both coordinates in the event
    // agree.
    QMouseEvent event(type, pos, chart.mapToGlobal(pos), button, buttons, modifiers);
    QApplication::sendEvent(&chart, &event);
  }
  void Wheel(int delta, Qt::KeyboardModifiers modifiers) {
    // Aims the wheel at the plot centre so the event lands inside the plot area.
    const QPointF pos = chart.PlotRect().center();
    QWheelEvent event(pos, chart.mapToGlobal(pos), {}, QPoint(0, delta), Qt::NoButton, modifiers,
                      Qt::NoScrollPhase, false);
    QApplication::sendEvent(&chart, &event);
  }
  TChart chart;
};

// The 1.5 px tolerance on each axis absorbs rounding between pixel and axis coordinates.
bool Near(QPointF a, QPointF b) {
  return std::abs(a.x() - b.x()) < 1.5 && std::abs(a.y() - b.y()) < 1.5;
}

}  // namespace

class PageHelpersTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // A date mark puts the date and the time on separate lines, while a lag mark keeps only whole
  // values and is otherwise empty.
  void markTexts_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("dateMark");
    QTest::addColumn<QString>("lagMark");
    QTest::newRow("date and time")
        << QStringLiteral("01.02.24 13:45") << QStringLiteral("01.02.24\n13:45") << QString();
    QTest::newRow("whole lag") << QStringLiteral("3") << QStringLiteral("3") << QStringLiteral("3");
    QTest::newRow("negative lag") << QStringLiteral("-2") << QStringLiteral("-2")
                                  << QStringLiteral("-2");
    QTest::newRow("half lag, point") << QStringLiteral("2.5") << QStringLiteral("2.5") << QString();
    QTest::newRow("half lag, comma") << QStringLiteral("2,5") << QStringLiteral("2,5") << QString();
  }
  void markTexts() {
    QFETCH(QString, text);
    QFETCH(QString, dateMark);
    QFETCH(QString, lagMark);
    // Each helper rewrites its string in place, so each one gets its own copy of the input.
    QString date = text;
    ChartAxisListGetMarkText(0, date);
    QCOMPARE(date, dateMark);
    QString lag = text;
    ChartAxisListGetMarkTextInt(0, lag);
    QCOMPARE(lag, lagMark);
  }

  void dataPointHints() {
    // Pins the format settings that the hint texts below are formatted with.
    ScopedFormatSettings settings;
    TDateTime clock = 0;
    // Composing 13:45 with 2024-02-01 is expected to print as "01.02.24 13:45".
    QVERIFY(TryEncodeTime(13, 45, 0, 0, clock));
    const double time = ComposeDateTime(EncodeDate(2024, 2, 1), clock);
    QCOMPARE(ChartDataPointHintText(THintSeriesKind::Line, time, 2.5),
             QStringLiteral("Время: 01.02.24 13:45\nЗначение: 2.50"));
    // Bar hints show X and Y with two decimals, so -0.125 becomes -0.13.
    QCOMPARE(ChartDataPointHintText(THintSeriesKind::Bar, 3, -0.125),
             QStringLiteral("X: 3.00\nY: -0.13"));
    // Other kinds return the supplied text unchanged.
    QCOMPARE(ChartDataPointHintText(THintSeriesKind::Other, 3, 1, QStringLiteral("kept")),
             QStringLiteral("kept"));
    TChart chart;
    TChartSeries& series =
        chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({time}, {2.5})));
    QCOMPARE(ChartDataPointHint(series, 0),
             QStringLiteral("Время: 01.02.24 13:45\nЗначение: 2.50"));
    // Index 1 is past the only point of the series, which yields an empty hint.
    QCOMPARE(ChartDataPointHint(series, 1), QString());
  }

  // The result charts' legend click switches the clicked series' lines; with Shift it does nothing.
  void legendClickSwitchesLines() {
    TChart chart;
    TChartToolset tools;
    // The handler is set before Attach connects the tool set to the chart.
    tools.OnLegendClick = ChartLegendSeriesVisibleSeriesClick;
    tools.Attach(chart);
    TChartSeries& series =
        chart.AddSeries(std::make_unique<TStatisticSeries>(SeriesOf({1, 2}, {1, 2})));
    // The first plain click hides the lines (line style none), a Shift click leaves them hidden,
    // and the next plain click shows them again.
    chart.OnLegendSeriesClick(series, Qt::NoModifier);
    QVERIFY(!GetShowLines(series.Data()));
    QCOMPARE(series.Graph()->lineStyle(), QCPGraph::lsNone);
    chart.OnLegendSeriesClick(series, Qt::ShiftModifier);
    QVERIFY(!GetShowLines(series.Data()));
    chart.OnLegendSeriesClick(series, Qt::NoModifier);
    QVERIFY(GetShowLines(series.Data()));
  }

  // Shift + right drag moves the drawing with the mouse; Shift + wheel pans vertically and
  // Ctrl + wheel horizontally, 50 px a notch, wheel up to the right (and up).
  void toolsetPans() {
    ToolChart c;
    TChartToolset tools;
    tools.Attach(c.chart);
    const QPointF start = c.chart.PlotRect().center();

    // The extent is recorded before each phase so that MovedPixels measures only that phase.
    TDoubleRect before = c.chart.CurrentExtent();
    c.Mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::ShiftModifier);
    c.Mouse(QEvent::MouseMove, start + QPointF(30, 0), Qt::NoButton, Qt::RightButton,
            Qt::ShiftModifier);
    // Only the final position counts: the intermediate 30 px move is overtaken by the total of 40
    // px right and 20 px up.
    c.Mouse(QEvent::MouseMove, start + QPointF(40, -20), Qt::NoButton, Qt::RightButton,
            Qt::ShiftModifier);
    c.Mouse(QEvent::MouseButtonRelease, start + QPointF(40, -20), Qt::RightButton, Qt::NoButton,
            Qt::ShiftModifier);
    // Dragged 40 px right and 20 px up: the view moved 40 px left and 20 px down.
    QVERIFY(Near(c.MovedPixels(before), QPointF(-40, -20)));

    before = c.chart.CurrentExtent();
    // A right drag without Shift must leave the view where it was.
    c.Mouse(QEvent::MouseButtonPress, start, Qt::RightButton, Qt::RightButton, Qt::NoModifier);
    c.Mouse(QEvent::MouseMove, start + QPointF(30, 0), Qt::NoButton, Qt::RightButton,
            Qt::NoModifier);
    c.Mouse(QEvent::MouseButtonRelease, start + QPointF(30, 0), Qt::RightButton, Qt::NoButton,
            Qt::NoModifier);
    QVERIFY(Near(c.MovedPixels(before), QPointF(0, 0)));

    before = c.chart.CurrentExtent();
    // One notch (120) with Ctrl pans 50 px, -240 means two notches the other way (-100 px), Shift
    // pans vertically and no modifier does not pan.
    c.Wheel(120, Qt::ControlModifier);
    QVERIFY(Near(c.MovedPixels(before), QPointF(50, 0)));
    before = c.chart.CurrentExtent();
    c.Wheel(-240, Qt::ControlModifier);
    QVERIFY(Near(c.MovedPixels(before), QPointF(-100, 0)));
    before = c.chart.CurrentExtent();
    c.Wheel(120, Qt::ShiftModifier);
    QVERIFY(Near(c.MovedPixels(before), QPointF(0, 50)));
    before = c.chart.CurrentExtent();
    c.Wheel(120, Qt::NoModifier);
    QVERIFY(Near(c.MovedPixels(before), QPointF(0, 0)));
  }

  // The chart's own rectangle zoom stays, and the tool set is told after its release.
  void toolsetZoomReportsItsEnd() {
    ToolChart c;
    TChartToolset tools;
    int told = 0;
    tools.OnZoomDragAfterMouseUp = [&told](TChart&) { ++told; };
    tools.Attach(c.chart);
    // The dragged rectangle is 100 x 80 px, starting 50 px up and left of the plot centre.
    const QPointF a = c.chart.PlotRect().center() - QPointF(50, 50);
    const QPointF b = a + QPointF(100, 80);
    c.Mouse(QEvent::MouseButtonPress, a, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    c.Mouse(QEvent::MouseMove, b, Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
    c.Mouse(QEvent::MouseButtonRelease, b, Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QVERIFY(c.chart.IsZoomed());
    // QTRY_COMPARE retries while processing events, so the report need not arrive during the
    // release itself.
    QTRY_COMPARE(told, 1);
    tools.Detach(c.chart);
    // After Detach the chart is left with neither the hint hook nor the legend hook.
    QVERIFY(!c.chart.OnDataPointHint && !c.chart.OnLegendSeriesClick);
  }

  // Vertical offset is (cell height - text height) / 2, so both 20 and 21 give 5. Left mode pads 3
  // px, and right mode gives 100 - 40 - 3 = 57. Centre gives (101 - 40) / 2 = 30 with the
  // remainder dropped, or (50 - 61) / 2 = -5 when the text is too wide. Any other mode value is
  // used as a pixel offset.
  void cellTextOffsets_data() {
    QTest::addColumn<int>("mode");
    QTest::addColumn<QSize>("cell");
    QTest::addColumn<QSize>("text");
    QTest::addColumn<QPoint>("offset");
    QTest::newRow("left") << 0 << QSize(100, 21) << QSize(40, 10) << QPoint(3, 5);
    QTest::newRow("right") << 1 << QSize(100, 20) << QSize(40, 10) << QPoint(57, 5);
    QTest::newRow("centre, odd rest dropped")
        << 2 << QSize(101, 20) << QSize(40, 10) << QPoint(30, 5);
    QTest::newRow("centre, text too wide") << 2 << QSize(50, 20) << QSize(61, 10) << QPoint(-5, 5);
    QTest::newRow("other mode is pixels") << 7 << QSize(100, 20) << QSize(40, 10) << QPoint(7, 5);
  }
  void cellTextOffsets() {
    QFETCH(int, mode);
    QFETCH(QSize, cell);
    QFETCH(QSize, text);
    QFETCH(QPoint, offset);
    QCOMPARE(CellTextOffset(mode, cell, text), offset);
  }

  // The cell is filled with the background and the text lies where its mode puts it.
  void drawCellAlignedPaints() {
    const QColor background(166, 202, 240);
    // Paints "ABC" into a white 200 x 30 image and finds the leftmost and rightmost columns
    // holding a dark pixel (gray below 100).
    const auto columnsWithText = [&](int mode) {
      QImage image(200, 30, QImage::Format_RGB32);
      image.fill(Qt::white);
      {
        QPainter painter(&image);
        DrawCellAligned(painter, QRect(0, 0, 200, 30), QStringLiteral("ABC"), mode, background,
                        Qt::black);
      }
      int first = -1;
      int last = -1;
      for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
          if (qGray(image.pixel(x, y)) < 100) {
            if (first < 0) first = x;
            last = x;
          }
      // If the far top-right pixel did not get the background, the sentinel -100 makes every check
      // below fail.
      if (QColor(image.pixel(199, 0)) != background) return std::pair(-100, -100);
      return std::pair(first, last);
    };
    const auto [leftFirst, leftLast] = columnsWithText(0);
    const auto [rightFirst, rightLast] = columnsWithText(1);
    const auto [centreFirst, centreLast] = columnsWithText(2);
    // Left text starts 3 to 6 px in, right text ends 190 to 197 px, and the centred text's
    // midpoint lies within 3 px of 100.
    QVERIFY(leftFirst >= 3 && leftFirst <= 6);
    QVERIFY(rightLast <= 197 && rightLast >= 190);
    QVERIFY(std::abs((centreFirst + centreLast) / 2 - 100) <= 3);
    QVERIFY(leftLast < 50 && rightFirst > 150);
  }

  // With a comma separator, both filters pass digits and Backspace, Enter and Escape. The number
  // filter also passes minus and the comma, but not the point.
  void keyFilters_data() {
    QTest::addColumn<QChar>("key");
    QTest::addColumn<bool>("digits");
    QTest::addColumn<bool>("number");
    QTest::newRow("digit 0") << QChar(u'0') << true << true;
    QTest::newRow("digit 9") << QChar(u'9') << true << true;
    QTest::newRow("minus") << QChar(u'-') << false << true;
    QTest::newRow("decimal separator") << QChar(u',') << false << true;
    QTest::newRow("other separator") << QChar(u'.') << false << false;
    QTest::newRow("letter") << QChar(u'a') << false << false;
    QTest::newRow("plus") << QChar(u'+') << false << false;
    QTest::newRow("blank") << QChar(u' ') << false << false;
    QTest::newRow("Backspace") << QChar(8) << true << true;
    QTest::newRow("Enter") << QChar(13) << true << true;
    QTest::newRow("Escape") << QChar(27) << true << true;
  }
  void keyFilters() {
    QFETCH(QChar, key);
    QFETCH(bool, digits);
    QFETCH(bool, number);
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    ScopedFormatSettings settings(comma);
    QChar digitKey = key;
    // A rejected key is cleared to a null QChar, and the null sender is accepted.
    DigitKeyFilter(nullptr, digitKey);
    QCOMPARE(digitKey, digits ? key : QChar());
    QChar numberKey = key;
    NumberKeyFilter(nullptr, numberKey);
    QCOMPARE(numberKey, number ? key : QChar());
  }

  // Typed into an edit: "-" passes anywhere, whether the text forms a number is not checked.
  void numberFilterOnAnEdit() {
    TFormatSettings comma;
    comma.DecimalSeparator = ',';
    ScopedFormatSettings settings(comma);
    QLineEdit edit;
    InstallKeyFilter(&edit, TKeyFilter::Number);
    // The letters, the point and the space are dropped, while each minus and the comma pass, which
    // gives "1-23,4-".
    QTest::keyClicks(&edit, QStringLiteral("1-2a.3,4 e-"));
    QCOMPARE(edit.text(), QStringLiteral("1-23,4-"));
    // Backspace gets past the filter and deletes the trailing minus.
    QTest::keyClick(&edit, Qt::Key_Backspace);
    QCOMPARE(edit.text(), QStringLiteral("1-23,4"));
  }

  // The index of the deleted series becomes -1, later indices shift down by one, earlier ones
  // stay, and -1 stays -1.
  void seriesIndexAfterDeletion_data() {
    QTest::addColumn<int>("index");
    QTest::addColumn<int>("deleted");
    QTest::addColumn<int>("after");
    QTest::newRow("the deleted one") << 3 << 3 << -1;
    QTest::newRow("above it") << 5 << 3 << 4;
    QTest::newRow("below it") << 2 << 3 << 2;
    QTest::newRow("none stays none") << -1 << 0 << -1;
    QTest::newRow("first of one") << 0 << 0 << -1;
  }
  void seriesIndexAfterDeletion() {
    QFETCH(int, index);
    QFETCH(int, deleted);
    QFETCH(int, after);
    QCOMPARE(SeriesIndexAfterDeletion(index, deleted), after);
  }

  void syncProblemDialogAsksWithTheCheckBox() {
    // The recording prompter answers the queued checked state, so the dialog reports true. It must
    // record exactly one check-box warning carrying the given text.
    ScopedRecordingPrompter prompter;
    prompter->QueueChecked(true);
    QVERIFY(ShowSyncProblemDialog("Ряд T1 не синхронизирован"));
    const std::vector<RecordingPrompter::Entry> entries = prompter->Entries();
    QCOMPARE(entries.size(), std::size_t{1});
    QCOMPARE(entries[0].Kind, RecordingPrompter::Entry::What::CheckBoxWarning);
    QCOMPARE(entries[0].Text, std::string("Ряд T1 не синхронизирован"));
  }

  void popupMenuRemembersItsComponent() {
    QWidget first;
    QWidget second;
    QMenu menu;
    menu.addAction(QStringLiteral("Скопировать в буфер"));
    // One menu serves both widgets, and no component is remembered until a context-menu request
    // arrives.
    AttachPopupMenu(first, menu);
    AttachPopupMenu(second, menu);
    QCOMPARE(PopupComponent(menu), nullptr);
    // Emitting the signal directly stands in for a right click, and the menu is closed after each
    // request before the next one.
    Q_EMIT second.customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(PopupComponent(menu), &second);
    menu.close();
    Q_EMIT first.customContextMenuRequested(QPoint(2, 2));
    QCOMPARE(PopupComponent(menu), &first);
    menu.close();
  }
};

// Registers the class with the test registry. The moc include that follows is needed because
// Q_OBJECT is declared in this .cpp file.
KORVEL_REGISTER_QT_TEST(PageHelpersTest);

#include "PageHelpersTest.moc"
