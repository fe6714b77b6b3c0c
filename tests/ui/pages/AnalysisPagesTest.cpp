#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QImage>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTabWidget>
#include <QTest>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/ui/QtTestRegistry.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/pages/CorrelationCharts.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageStatistics.h"
#include "ui/pages/pageXY.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace {

void AddSeries(TFormMain& w, const std::string& title, const std::vector<double>& ys) {
  TStatisticSeries series = SeriesOfY(ys);
  series.Title = title;
  w.Korvel->Project().AddSeries(series, false, true);
}

std::vector<double> Ramp(int n, double slope = 1, double offset = 0) {
  std::vector<double> ys;
  for (int i = 0; i < n; ++i) ys.push_back(offset + slope * i + std::sin(i * 0.7));
  return ys;
}

// A double-click on node `index` of the series tree, as the window dispatches it.
void DoubleClickSeries(TFormMain& w, int index) {
  w.SeriesTree().SelectIndex(index);
  w.TreeView1DblClick();
}

QString Cell(const TStringGrid& grid, int col, int row) { return grid.Cells(col, row); }

QStringList ListItems(const QComboBox& list) {
  QStringList items;
  for (int i = 0; i < list.count(); ++i) items << list.itemText(i);
  return items;
}

int BarCount(const TChart& chart) {
  return chart.SeriesCount() == 0 ? 0 : chart.SeriesAt(0).Data().Count();
}

struct Window {
  ScopedFormatSettings settings;
  TFormMain Form;
  TFormKorrMap Map{&Form};
  Window() {
    FormKorrMap = &Map;
    Form.PanelWorkSpace->SetCollapsed(false);
  }
  ~Window() { FormKorrMap = nullptr; }
  void ShowPage(int index) { Form.PageControl1->setCurrentIndex(index); }
};

}  // namespace

class AnalysisPagesTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The statistics page shows the statistics of the series chosen in the tree and one row per
  // point; a series without points shows "-" in the three columns.
  void statisticsOfOneSeries() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TStatisticsPage& page = *w.TabSheet3;
    window.ShowPage(kStatisticsPageIndex);
    page.ShowSeriesStatistics();  // no series: nothing
    QCOMPARE(page.Edit16->text(), QString());

    TStatisticSeries series = SeriesOf({45000, 45000.5, 45001.25}, {1, 4, 2.5});
    series.Title = "T 1";
    w.Korvel->Project().AddSeries(series, false, true);
    AddSeries(w, "Empty", {});
    page.ShowSeriesStatistics();  // nothing selected: the first series
    QCOMPARE(w.SeriesTree().SelectedIndex(), 0);
    QCOMPARE(page.Edit16->text(), QStringLiteral("T 1"));
    const TStatisticSeries& held = *w.Korvel->Project().Series[0];
    const QString general[] = {QStringLiteral("T 1"), QStringLiteral("3"), QStringLiteral("4"),
                               QStringLiteral("1"), QStringLiteral("2.5")};
    for (int row = 0; row < 5; ++row) QCOMPARE(Cell(*page.StringGrid3, 1, row), general[row]);
    QCOMPARE(Cell(*page.StringGrid4, 1, 1), QStringLiteral("2.5"));
    QCOMPARE(Cell(*page.StringGrid4, 1, 2), QString::fromStdString(FormatValue(held.Variance)));
    QCOMPARE(Cell(*page.StringGrid4, 1, 3), QString::fromStdString(FormatValue(held.StdDeviation)));
    QCOMPARE(Cell(*page.StringGrid4, 1, 4), QString::fromStdString(FormatValue(held.Variation)));
    QCOMPARE(page.StringGrid5->RowCount(), 4);
    QCOMPARE(Cell(*page.StringGrid5, 0, 3), QStringLiteral("3"));
    QCOMPARE(Cell(*page.StringGrid5, 1, 1), QString::fromStdString(DateTimeText(45000)));
    QCOMPARE(Cell(*page.StringGrid5, 1, 2), QString::fromStdString(DateTimeText(45000.5)));
    QCOMPARE(Cell(*page.StringGrid5, 2, 3), QStringLiteral("2.5"));

    DoubleClickSeries(w, 1);
    QCOMPARE(page.Edit16->text(), QStringLiteral("Empty"));
    QCOMPARE(page.StringGrid5->RowCount(), 2);
    for (int col = 0; col < 3; ++col)
      QCOMPARE(Cell(*page.StringGrid5, col, 1), QStringLiteral("-"));
    QCOMPARE(Cell(*page.StringGrid3, 1, 1), QStringLiteral("0"));
  }

  // Successive double-clicks fill the first, then the second field, then the first again with
  // the second cleared; the X-Y page does the same with X and Y.
  void doubleClicksFillThePairs() {
    Window window;
    TFormMain& w = window.Form;
    for (const char* title : {"A", "B", "C"}) AddSeries(w, title, {1, 2, 3});
    window.ShowPage(kCorrelationPageIndex);
    TCorrelationPage& page = *w.TabSheet6;
    const auto state = [&] {
      return std::vector<QString>{page.Edit2->text(), page.Edit3->text(),
                                  QString::number(w.Korvel->FirstParamIndex),
                                  QString::number(w.Korvel->SecondParamIndex)};
    };
    DoubleClickSeries(w, 0);
    DoubleClickSeries(w, 1);
    QCOMPARE(state(), (std::vector<QString>{QStringLiteral("A"), QStringLiteral("B"),
                                            QStringLiteral("0"), QStringLiteral("1")}));
    DoubleClickSeries(w, 2);
    QCOMPARE(state(), (std::vector<QString>{QStringLiteral("C"), QString(), QStringLiteral("2"),
                                            QStringLiteral("-1")}));

    window.ShowPage(kXYPageIndex);
    DoubleClickSeries(w, 1);
    DoubleClickSeries(w, 2);
    QCOMPARE(w.TabSheet21->Edit22->text(), QStringLiteral("B"));
    QCOMPARE(w.TabSheet21->Edit23->text(), QStringLiteral("C"));
    QCOMPARE(w.Korvel->XSeriesIndex, 1);
    QCOMPARE(w.Korvel->YSeriesIndex, 2);

    // A deleted series is forgotten when its page is shown again.
    w.Korvel->Project().DeleteSeries(2, true);
    w.SeriesDeleted(2);
    window.ShowPage(kCorrelationPageIndex);
    QCOMPARE(page.Edit2->text(), QString());
    QCOMPARE(w.Korvel->FirstParamIndex, -1);
    window.ShowPage(kXYPageIndex);
    QCOMPARE(w.TabSheet21->Edit23->text(), QString());
    QCOMPARE(w.TabSheet21->Edit22->text(), QStringLiteral("B"));
  }

  // Lag 5 on a first series of 6 points: the message names it, its chart keeps no bars and
  // shows its default title, the second chart shows lags 0 to 5, and no cross-correlation.
  void lagLargerThanASeriesAllows() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    AddSeries(w, "Short", Ramp(6));
    AddSeries(w, "Long", Ramp(100));
    TCorrelationPage& page = *w.TabSheet6;
    page.Edit2DragDrop(0);
    page.Edit3DragDrop(1);
    page.Edit5->setText(QStringLiteral("5"));
    page.Button6->click();
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{kLagTooLargeText.toStdString() + "Short "});
    QCOMPARE(BarCount(*page.Chart2), 0);
    QCOMPARE(ChartTitle(*page.Chart2), TCorrelationPage::kFirstTitle);
    QCOMPARE(BarCount(*page.Chart3), 6);
    QCOMPARE(ChartTitle(*page.Chart3), QStringLiteral("Long"));
    QCOMPARE(BarCount(*page.Chart4), 0);
    QCOMPARE(ChartTitle(*page.Chart4), TCorrelationPage::kCrossTitle);
    QVERIFY(!page.Chart4->AxesVisible());

    // An empty lag field is a conversion error: one error box, nothing computed.
    prompter->Clear();
    page.Edit5->clear();
    page.Button6->click();
    QCOMPARE(prompter->Entries().size(), std::size_t{1});
    QCOMPARE(prompter->Entries()[0].MessageKind, TMessageKind::Error);
    QCOMPARE(BarCount(*page.Chart3), 6);
  }

  // Series of 100 and 90 points with lag 0: the longer is cut to its last 90 points, whichever
  // of the two it is, and the one bar is their correlation; the length message is shown.
  void seriesOfDifferentLengthsAreCutAtTheirStart_data() {
    QTest::addColumn<bool>("longerFirst");
    QTest::newRow("first longer") << true;
    QTest::newRow("second longer") << false;
  }
  void seriesOfDifferentLengthsAreCutAtTheirStart() {
    QFETCH(bool, longerFirst);
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    AddSeries(w, "A", longerFirst ? Ramp(100) : Ramp(90, -1));
    AddSeries(w, "B", longerFirst ? Ramp(90, -1) : Ramp(100));
    TCorrelationPage& page = *w.TabSheet6;
    page.Edit2DragDrop(0);
    page.Edit3DragDrop(1);
    page.Button6->click();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{kLengthsDifferText.toStdString()});
    QCOMPARE(BarCount(*page.Chart4), 1);
    const TProject& project = w.Korvel->Project();
    QCOMPARE(page.Chart4->SeriesAt(0).Data().YValue(0),
             TKorvel::Correlation(*project.Series[0], *project.Series[1]));
    QCOMPARE(ChartTitle(*page.Chart4), QStringLiteral("Кросс-корреляция A и B"));
    QVERIFY(page.Chart4->AxesVisible());

    // With a lag the bars pair first[m] with second[m + k] on the common tail.
    page.Edit5->setText(QStringLiteral("3"));
    page.Button6->click();
    QCOMPARE(BarCount(*page.Chart4), 4);
    TStatisticSeries a = *project.Series[0];
    TStatisticSeries b = *project.Series[1];
    for (TStatisticSeries* s : {&a, &b})
      if (s->Count() > 90) s->DeleteRange(0, s->Count() - 90);
    const TBarList expected = TKorvel::CrossCorrelation(3, a, b);
    for (int k = 0; k < 4; ++k)
      QCOMPARE(page.Chart4->SeriesAt(0).Data().YValue(k), expected[std::size_t(k)].Y);
  }

  // The lag axes read the lags (the bars stand at lag + 1) on whole lags only, and the outer bars
  // are shown whole.
  void lagAxesReadTheLags() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    AddSeries(w, "A", Ramp(100));
    AddSeries(w, "B", Ramp(100, -1));
    TCorrelationPage& page = *w.TabSheet6;
    page.Edit2DragDrop(0);
    page.Edit3DragDrop(1);
    page.Edit5->setText(QStringLiteral("20"));
    page.Button6->click();
    for (TChart* chart : {page.Chart2, page.Chart4}) {
      chart->resize(600, 300);
      chart->replot(QCustomPlot::rpImmediateRefresh);
      const QVector<double> marks = chart->xAxis->tickVector();
      const QVector<QString> labels = chart->xAxis->tickVectorLabels();
      QVERIFY(marks.contains(1.0));
      for (int i = 0; i < marks.size(); ++i) {
        if (labels[i].isEmpty()) continue;
        QCOMPARE(marks[i], std::round(marks[i]));
        QCOMPARE(labels[i], QString::number(marks[i] - 1));
      }
      QVERIFY(labels.contains(QStringLiteral("0")) && labels.contains(QStringLiteral("20")));
      QVERIFY(chart->xAxis->range().lower <= 0.5 && chart->xAxis->range().upper >= 21.5);
    }
  }

  // The heat map of three series: a 4 x 4 table with the titles, 1 on the diagonal and each
  // coefficient in general format with 4 digits.
  void heatMapOfTheProjectSeries() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    w.TabSheet6->Button5->click();  // no series: nothing
    QVERIFY(!window.Map.isVisible());
    QVERIFY(prompter->Texts().empty());
    AddSeries(w, "A", Ramp(50));
    w.TabSheet6->Button5->click();
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{TCorrelationPage::kTooFewSeriesText.toStdString()});

    AddSeries(w, "B b", Ramp(50, -2, 3));
    AddSeries(w, "C\"q", {1, 5, 2, 8, 3, 9, 4, 7, 6, 0});
    w.TabSheet6->Button5->click();
    TStringGrid& grid = *window.Map.StringGrid1;
    QVERIFY(window.Map.isVisible());
    QCOMPARE(grid.ColCount(), 4);
    QCOMPARE(grid.RowCount(), 4);
    const TProject& project = w.Korvel->Project();
    for (int i = 0; i < 3; ++i) {
      QCOMPARE(Cell(grid, i + 1, 0), QString::fromStdString(project.Series[size_t(i)]->Title));
      QCOMPARE(Cell(grid, 0, i + 1), QString::fromStdString(project.Series[size_t(i)]->Title));
      QCOMPARE(Cell(grid, i + 1, i + 1), QStringLiteral("1"));
      for (int j = 0; j < 3; ++j)
        QCOMPARE(
            Cell(grid, i + 1, j + 1),
            QString::fromStdString(FormatGeneral(
                TKorvel::Correlation(*project.Series[size_t(i)], *project.Series[size_t(j)]), 4)));
    }

    // Two series chosen in the tree make the map of those two, in the order they were chosen.
    w.SeriesTree().SelectIndex(2);
    w.SeriesTree().topLevelItem(0)->setSelected(true);
    w.TabSheet6->Button5->click();
    QCOMPARE(grid.ColCount(), 3);
    QCOMPARE(Cell(grid, 1, 0), QStringLiteral("C\"q"));
    QCOMPARE(Cell(grid, 2, 0), QStringLiteral("A"));
  }

  // The text copy, byte for byte: Tab between cells, a carriage return alone after each row, a
  // cell with a blank, a control character or a double quote in double quotes.
  void heatMapTextCopy() {
    ScopedFormatSettings settings;
    TFormKorrMap map;
    TStringGrid& grid = *map.StringGrid1;
    grid.SetColCount(3);
    grid.SetRowCount(3);
    const char* cells[3][3] = {{"", "B b", "C\"q"}, {"B b", "1", "-0.85"}, {"C\"q", "-0.85", "1"}};
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) grid.SetCells(col, row, QString::fromUtf8(cells[row][col]));
    map.N2->trigger();
    QCOMPARE(QApplication::clipboard()->text(),
             QStringLiteral("\t\"B b\"\t\"C\"\"q\"\r\"B b\"\t1\t-0.85\r\"C\"\"q\"\t-0.85\t1\r"));
    grid.SetCells(1, 1, QStringLiteral("a\tb"));
    QVERIFY(HeatMapText(grid).contains(QStringLiteral("\t\"a\tb\"\t")));
  }

  void heatMapColours_data() {
    QTest::addColumn<double>("r");
    QTest::addColumn<QColor>("colour");
    QTest::newRow("-1") << -1.0 << QColor(129, 146, 255);
    QTest::newRow("-0.9") << -0.9 << QColor(171, 182, 255);
    QTest::newRow("-0.85") << -0.85 << QColor(171, 182, 255);
    QTest::newRow("-0.6") << -0.6 << QColor(131, 193, 255);
    QTest::newRow("-0.3") << -0.3 << QColor(191, 245, 255);
    QTest::newRow("0") << 0.0 << QColor(255, 255, 255);
    QTest::newRow("0.2") << 0.2 << QColor(255, 229, 121);
    QTest::newRow("0.5") << 0.5 << QColor(255, 193, 121);
    QTest::newRow("0.85") << 0.85 << QColor(255, 97, 97);
    QTest::newRow("1") << 1.0 << QColor(226, 73, 73);
  }
  void heatMapColours() {
    QFETCH(double, r);
    QFETCH(QColor, colour);
    QCOMPARE(HeatMapColor(r), colour);
  }

  // The map window opens at the size of its map: every tag name and coefficient whole, no
  // scroll bar and no empty band beside the cells; a map larger than the screen fills the
  // screen's room and scrolls.
  void heatMapWindowFitsItsMap() {
    ScopedFormatSettings settings;
    TFormKorrMap map;
    const auto showMap = [&map](const std::vector<std::string>& titles) {
      TCorrelationMatrix matrix;
      matrix.Count = static_cast<int>(titles.size());
      for (int i = 0; i < matrix.Count; ++i)
        for (int j = 0; j < matrix.Count; ++j)
          matrix.Values.push_back(i == j ? 1.0 : -0.123456789 * (i + j) / matrix.Count);
      map.ShowMatrix(titles, matrix);
      return QTest::qWaitForWindowExposed(&map);
    };
    QVERIFY(showMap({"FIC101.PV", "TI-2041.PV", "PDIC-3305A.OUT", "LIC-1201.SP"}));
    TStringGrid& grid = *map.StringGrid1;
    QTRY_VERIFY(!grid.horizontalScrollBar()->isVisible() && !grid.verticalScrollBar()->isVisible());
    int width = 0;
    int height = 0;
    for (int col = 0; col < grid.ColCount(); ++col) width += grid.ColWidth(col);
    for (int row = 0; row < grid.RowCount(); ++row) height += grid.RowHeight(row);
    QCOMPARE(grid.viewport()->size(), QSize(width, height));
    for (int col = 0; col < grid.ColCount(); ++col)
      for (int row = 0; row < grid.RowCount(); ++row)
        QVERIFY2(grid.CellTextSize(col, row).width() <= grid.ColWidth(col),
                 qPrintable(grid.Cells(col, row)));

    std::vector<std::string> many;
    for (int i = 0; i < 60; ++i) many.push_back("TAG-" + std::to_string(1000 + i) + ".PV");
    QVERIFY(showMap(many));
    const QSize room = map.screen()->availableGeometry().size();
    QVERIFY(map.width() <= room.width() && map.height() <= room.height());
    QVERIFY(grid.horizontalScrollBar()->maximum() > 0 && grid.verticalScrollBar()->maximum() > 0);
  }

  // The picture holds every cell of the table, also those the window does not show: each
  // coefficient cell's colour is found at its place in the picture.
  void heatMapPictureHoldsEveryCell() {
    ScopedFormatSettings settings;
    TFormKorrMap map;
    map.resize(200, 150);
    map.show();
    QVERIFY(QTest::qWaitForWindowExposed(&map));
    const int n = 30;
    std::vector<std::string> titles;
    TCorrelationMatrix matrix;
    matrix.Count = n;
    for (int i = 0; i < n; ++i) {
      titles.push_back("S" + std::to_string(i));
      for (int j = 0; j < n; ++j) matrix.Values.push_back(i == j ? 1.0 : (i + j) % 2 ? -0.95 : 0);
    }
    map.ShowMatrix(titles, matrix);
    TStringGrid& grid = *map.StringGrid1;
    const QSize shown = grid.size();
    map.N1->trigger();
    const QImage image = QApplication::clipboard()->image();
    int width = 0, height = 0;
    for (int col = 0; col <= n; ++col) width += grid.columnWidth(col);
    for (int row = 0; row <= n; ++row) height += grid.rowHeight(row);
    QCOMPARE(image.size(), QSize(width, height));
    QCOMPARE(grid.size(), shown);
    const auto pixelOf = [&](int col, int row) {
      int x = 0, y = 0;
      for (int c = 0; c < col; ++c) x += grid.columnWidth(c);
      for (int r = 0; r < row; ++r) y += grid.rowHeight(r);
      return QColor(image.pixel(x + grid.columnWidth(col) - 3, y + grid.rowHeight(row) - 3));
    };
    QCOMPARE(pixelOf(n, n), QColor(226, 73, 73));
    QCOMPARE(pixelOf(n, n - 1), QColor(129, 146, 255));
    QCOMPARE(pixelOf(n - 1, n - 2), QColor(129, 146, 255));
    QCOMPARE(pixelOf(n - 1, n - 3), QColor(255, 255, 255));
    QCOMPARE(pixelOf(2, n - 1), QColor(129, 146, 255));
  }

  // In the program the map is computed on the worker under the busy lock; the map window
  // stays enabled meanwhile and shows the result afterwards.
  void heatMapRunsOnTheWorker() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    InstallMainWindowJobRunner(w);
    for (int s = 0; s < 4; ++s) AddSeries(w, "S" + std::to_string(s), Ramp(200000, s - 1.5));
    w.TabSheet6->Button5->click();
    QVERIFY(w.JobRunning());
    QVERIFY(w.UILocked());
    QVERIFY(window.Map.isEnabled());
    QTRY_VERIFY_WITH_TIMEOUT(!w.JobRunning(), 20000);
    InstallDialogJobRunner({});
    QCOMPARE(window.Map.StringGrid1->ColCount(), 5);
    QCOMPARE(Cell(*window.Map.StringGrid1, 4, 4), QStringLiteral("1"));
    QVERIFY(prompter->Texts().empty());
  }

  // In the program the statistics page makes its texts on the worker under the busy lock and
  // shows the same cells as a run on the GUI thread.
  void statisticsRunOnTheWorker() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TStatisticsPage& page = *w.TabSheet3;
    window.ShowPage(kStatisticsPageIndex);
    AddSeries(w, "S", Ramp(20000, 0.37, -5));
    const auto cells = [&page] {
      std::vector<QString> texts;
      for (TStringGrid* grid : {page.StringGrid3, page.StringGrid4, page.StringGrid5})
        for (int row = 0; row < grid->RowCount(); ++row)
          for (int col = 0; col < grid->ColCount(); ++col) texts.push_back(grid->Cells(col, row));
      return texts;
    };
    page.ShowSeriesStatistics();
    const std::vector<QString> onTheGuiThread = cells();
    page.ClearPage();

    InstallMainWindowJobRunner(w);
    page.ShowSeriesStatistics();
    QVERIFY(w.JobRunning());
    QVERIFY(w.UILocked());
    QTRY_VERIFY_WITH_TIMEOUT(!w.JobRunning(), 20000);
    InstallDialogJobRunner({});
    QCOMPARE(page.StringGrid5->RowCount(), 20000 + 1);
    QVERIFY(cells() == onTheGuiThread);  // the captions of row 0 included
    QCOMPARE(page.Edit16->text(), QStringLiteral("S"));
    QVERIFY(prompter->Texts().empty());
  }

  // The X-Y regression of y = 2x + 1: the scatter and the fitted line, the formula, the
  // coefficients; "Маркеры" switches the line's markers; empty fields and a refused fit.
  void xyRegression() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TXYPage& page = *w.TabSheet21;
    const std::vector<double> xs = {1, 2, 4, 3, 5};
    std::vector<double> ys;
    for (double x : xs) ys.push_back(2 * x + 1);
    AddSeries(w, "X", xs);
    AddSeries(w, "Y", ys);
    AddSeries(w, "One", {1});

    page.Button23->click();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{TXYPage::kChooseSeriesText.toStdString()});

    page.Edit22DragDrop(0);
    page.Edit23DragDrop(1);
    page.CheckBox10->setChecked(true);
    page.Button23->click();
    QCOMPARE(page.Chart12->SeriesCount(), 2);
    const TStatisticSeries& scatter = page.Chart12->SeriesAt(0).Data();
    QCOMPARE(scatter.Title, std::string("X-Y"));
    QCOMPARE(Xs(scatter), xs);
    QCOMPARE(Ys(scatter), ys);
    QVERIFY(!scatter.Appearance.ShowLines && scatter.Appearance.ShowPoints);
    QCOMPARE(page.Chart12->SeriesAt(1).Data().Title, std::string("Аппроксимация"));
    QVERIFY(page.Chart12->SeriesAt(1).Data().Appearance.ShowPoints);
    QCOMPARE(page.Edit24->text(), QString::fromStdString(w.Korvel->CalcXY().Model->GetFormula()));
    QVERIFY(!page.Edit24->text().isEmpty());
    QCOMPARE(Cell(*page.StringGrid10, 1, 1), QStringLiteral("1"));
    QCOMPARE(Cell(*page.StringGrid10, 1, 2), QStringLiteral("1"));
    QCOMPARE(page.Chart12->BottomAxis().Axis()->label(), QStringLiteral("X"));
    QCOMPARE(page.Chart12->LeftAxis().Axis()->label(), QStringLiteral("Y"));
    QVERIFY(page.Chart12->AxesVisible() && page.Chart12->LegendVisible());

    page.CheckBox10->click();
    QVERIFY(!page.Chart12->SeriesAt(1).Data().Appearance.ShowPoints);
    QVERIFY(page.Chart12->SeriesAt(0).Data().Appearance.ShowPoints);

    prompter->Clear();
    page.Edit22DragDrop(2);
    page.Button23->click();
    QCOMPARE(prompter->Texts().size(), std::size_t{1});
    QCOMPARE(page.Chart12->SeriesCount(), 0);
    QVERIFY(!page.Chart12->AxesVisible() && !page.Chart12->LegendVisible());
    QCOMPARE(page.Chart12->BottomAxis().Axis()->label(), QString());
    QCOMPARE(page.Edit24->text(), QString());
  }

  // The statistics of one series on every work interval (committed from the chart's fragments
  // first); an interval without points shows "0" and "-".
  void intervalStatistics() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TFragmentStatisticsPage& page = *w.TabSheet2;
    AddSeries(w, "A", {5, 1, 4, 2, 8, 6, 7, 3, 9, 0});
    w.FragmentChart->AddNamedFragment("I1", TFragment::kGood, 2, 5);
    w.FragmentChart->AddNamedFragment("I2", TFragment::kGood, 20, 30);
    window.ShowPage(kFragmentStatisticsPageIndex);
    page.Button3->click();  // no series chosen: nothing
    QCOMPARE(page.StringGrid7->ColCount(), 1);
    QCOMPARE(page.ComboBox2->count(), 1);
    page.ComboBox2->setCurrentIndex(0);
    page.Button3->click();
    const TProject& project = w.Korvel->Project();
    QCOMPARE(project.IntervalCount(), 2);
    QCOMPARE(page.StringGrid7->ColCount(), 3);
    QCOMPARE(page.StringGrid7->FixedCols(), 1);
    const TStatisticSeries& sub = *project.IntervalSeries[0][0];
    const QStringList first = {QString::fromStdString(sub.Title),
                               QString::fromStdString(DateTimeText(2)),
                               QString::fromStdString(DateTimeText(5)),
                               QStringLiteral("4"),
                               QStringLiteral("8"),
                               QStringLiteral("2"),
                               QStringLiteral("5"),
                               QString::fromStdString(FormatValue(sub.Variance)),
                               QString::fromStdString(FormatValue(sub.StdDeviation)),
                               QString::fromStdString(FormatValue(sub.Variation)),
                               QStringLiteral("5")};
    for (int row = 0; row < 11; ++row) QCOMPARE(Cell(*page.StringGrid7, 1, row), first[row]);
    QCOMPARE(Cell(*page.StringGrid7, 2, 3), QStringLiteral("0"));
    for (int row = 4; row < 11; ++row)
      QCOMPARE(Cell(*page.StringGrid7, 2, row), QStringLiteral("-"));
    QVERIFY(prompter->Texts().empty());
  }

  // The lists are refilled whenever the page is shown, whichever page was shown before, from
  // the project's series and its work intervals as committed then; each keeps the item chosen
  // before by its text (also where it moved up), and a choice that is gone leaves none.
  void fragmentStatisticsListsRefilledWhenShown() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TFragmentStatisticsPage& page = *w.TabSheet2;
    TProject& project = w.Korvel->Project();
    for (const char* title : {"A", "B", "C"}) AddSeries(w, title, Ramp(10));
    w.FragmentChart->AddNamedFragment("I1", TFragment::kGood, 1, 3);
    w.FragmentChart->AddNamedFragment("I2", TFragment::kGood, 5, 8);
    window.ShowPage(kFragmentStatisticsPageIndex);
    QCOMPARE(ListItems(*page.ComboBox2),
             (QStringList{QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(ListItems(*page.ComboBox1), (QStringList{QStringLiteral("I1"), QStringLiteral("I2")}));
    page.ComboBox2->setCurrentIndex(2);
    page.ComboBox1->setCurrentIndex(1);

    // Away on the start page, never on the fragments page: the first series and the first
    // fragment go.
    window.ShowPage(kStartPageIndex);
    project.DeleteSeries(0, true);
    w.SeriesDeleted(0);
    w.FragmentChart->DeleteFragment(0);
    window.ShowPage(kFragmentStatisticsPageIndex);
    QCOMPARE(ListItems(*page.ComboBox2), (QStringList{QStringLiteral("B"), QStringLiteral("C")}));
    QCOMPARE(page.ComboBox2->currentText(), QStringLiteral("C"));
    QCOMPARE(ListItems(*page.ComboBox1), QStringList{QStringLiteral("I2")});
    QCOMPARE(page.ComboBox1->currentText(), QStringLiteral("I2"));

    window.ShowPage(kStartPageIndex);
    project.DeleteSeries(1, true);
    w.SeriesDeleted(1);
    window.ShowPage(kFragmentStatisticsPageIndex);
    QCOMPARE(ListItems(*page.ComboBox2), QStringList{QStringLiteral("B")});
    QCOMPARE(page.ComboBox2->currentIndex(), -1);
    QVERIFY(prompter->Texts().empty());
  }

  // The series and interval lists are picked from, never typed into: a letter leaves the choice
  // as it was, the arrow keys still move it.
  void fragmentStatisticsListsTakeNoTypedKeys() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TFragmentStatisticsPage& page = *w.TabSheet2;
    AddSeries(w, "A", Ramp(10));
    AddSeries(w, "B", Ramp(10));
    w.FragmentChart->AddNamedFragment("I1", TFragment::kGood, 2, 5);
    w.FragmentChart->AddNamedFragment("I2", TFragment::kGood, 6, 8);
    window.ShowPage(kFragmentStatisticsPageIndex);
    page.ComboBox2->setCurrentIndex(0);
    page.ComboBox1->setCurrentIndex(0);
    QTest::keyClicks(page.ComboBox2, QStringLiteral("B"));
    QTest::keyClicks(page.ComboBox1, QStringLiteral("I2"));
    QCOMPARE(page.ComboBox2->currentIndex(), 0);
    QCOMPARE(page.ComboBox1->currentIndex(), 0);
    QTest::keyClick(page.ComboBox2, Qt::Key_Down);
    QCOMPARE(page.ComboBox2->currentIndex(), 1);
  }

  // The correlations of two series on one work interval; a missing series or interval asks to
  // fill every field; a lag too large keeps the cross-correlation as it was.
  void intervalCorrelation() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.Form;
    TFragmentStatisticsPage& page = *w.TabSheet2;
    AddSeries(w, "A", Ramp(40));
    AddSeries(w, "B", Ramp(40, -1, 2));
    w.FragmentChart->AddNamedFragment("I1", TFragment::kGood, 10, 29);
    window.ShowPage(kFragmentStatisticsPageIndex);
    page.PageControl3->setCurrentIndex(TFragmentStatisticsPage::kCorrelationTab);
    page.Button7->click();
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{TFragmentStatisticsPage::kFillAllFieldsText.toStdString()});

    DoubleClickSeries(w, 0);
    DoubleClickSeries(w, 1);
    QCOMPARE(page.Edit4->text(), QStringLiteral("A"));
    QCOMPARE(page.Edit10->text(), QStringLiteral("B"));
    QCOMPARE(w.Korvel->SecondParamIndex, 1);
    page.ComboBox1->setCurrentIndex(0);
    page.Edit11->setText(QStringLiteral("4"));
    prompter->Clear();
    page.Button7->click();
    QVERIFY(prompter->Texts().empty());
    QCOMPARE(BarCount(*page.Chart5), 5);
    QCOMPARE(BarCount(*page.Chart7), 5);
    const TProject& project = w.Korvel->Project();
    const TBarList expected =
        TKorvel::CrossCorrelation(4, *project.IntervalSeries[0][0], *project.IntervalSeries[1][0]);
    QCOMPARE(page.Chart7->SeriesAt(0).Data().YValue(4), expected[4].Y);
    QCOMPARE(ChartTitle(*page.Chart7), QStringLiteral("Кросс-корреляция первого и второго рядов"));

    page.Edit11->setText(QStringLiteral("19"));
    page.Button7->click();
    QCOMPARE(prompter->Texts(), std::vector<std::string>{kLagTooLargeText.toStdString() +
                                                         project.IntervalSeries[0][0]->Title + " " +
                                                         project.IntervalSeries[1][0]->Title});
    QCOMPARE(BarCount(*page.Chart7), 5);
    QCOMPARE(BarCount(*page.Chart5), 0);
  }
};

KORVEL_REGISTER_QT_TEST(AnalysisPagesTest);

#include "AnalysisPagesTest.moc"
