#include "tests/ui/scenario/PlantSession.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>
#include <QXmlStreamReader>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>
#include "analysis/identification/classDynamicIdent.h"
#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/identification/classStaticIdent.h"
#include "analysis/identification/classStaticIdentInterval.h"
#include "analysis/root/classKorvel.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/text/TextFiles.h"
#include "tests/core/project/FolderSnapshot.h"
#include "tests/support/PlantWorkbook.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fKorrMap.h"
#include "ui/dialogs/fQuickLoad.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSaveSeries.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/pages/pageCorrelation.h"
#include "ui/pages/pageDynamics.h"
#include "ui/pages/pageFactor.h"
#include "ui/pages/pageFilter.h"
#include "ui/pages/pageFragmentStatistics.h"
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/pageStatistics.h"
#include "ui/pages/pageXY.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

namespace {

// The project as the checks compare it: every series' title and points (to the 15 digits the
// project's files keep), the fragments and the work intervals (to the second, as the main file
// keeps their time stamps), the models' names.
struct TProjectContents {
  std::vector<std::string> Titles;
  std::vector<std::vector<std::string>> Points;  // as the series files hold them: 15 digits
  std::vector<std::string> Fragments;
  std::vector<std::string> Intervals;
  std::vector<std::string> Models;

  explicit TProjectContents(const TProject& project) {
    for (const auto& series : project.Series) {
      Titles.push_back(series->Title);
      Points.emplace_back();
      for (const TSeriesPoint& point : series->Points())
        Points.back().push_back(FormatGeneral(point.X, 15) + ";" + FormatGeneral(point.Y, 15));
    }
    for (const TFragment& f : project.Fragments)
      Fragments.push_back(f.Name + ";" + std::to_string(f.Kind()) + ";" +
                          DateTimeText(f.StartTime) + ";" + DateTimeText(f.EndTime));
    for (const TFragment& f : project.Intervals)
      Intervals.push_back(f.Name + ";" + DateTimeText(f.StartTime) + ";" + DateTimeText(f.EndTime));
    for (const auto& model : project.StaticModels) Models.push_back("s " + model->Name);
    for (const auto& model : project.DynamicModels) Models.push_back("d " + model->Name);
  }
  bool operator==(const TProjectContents&) const = default;
};

}  // namespace

// 1-2: the plant's export opened on the load page, its marks set, its columns imported.
void LoadThePlant(TProgram& p) {
  const std::string path = p.dir / "plant.xlsx";
  QVERIFY(TPlantWorkbook::Write(path));
  p.Go(kLoadPageIndex);
  p.dialogs->QueueFileName(QString::fromStdString(path));
  QTest::mouseClick(p.w.TabSheet1->Button1, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 0), QStringLiteral("plant.xlsx"));
  // The marks as the engineer types them: time in column 1, names in row 1, data from row 2.
  p.TypeInfo(1, QStringLiteral("1"));
  p.TypeInfo(2, QStringLiteral("1"));
  p.TypeInfo(3, QStringLiteral("2"));
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 4), QStringLiteral("7"));                         // columns
  QCOMPARE(p.w.LoadInfoGrid->Cells(1, 5), QString::number(TPlantWorkbook::kRows + 1));  // rows
  // "Выбрать ряды": the clean columns and the text column ticked (items after "Выбрать все":
  // u1, u2, u3, y1, y2, Режим); u2 and u3 are prepared on the filter page.
  p.modal.Queue([](QDialog& d) {
    auto& quick = static_cast<TFormQuickLoad&>(d);
    for (int item : {1, 4, 5, 6}) quick.CheckListBox1->item(item)->setCheckState(Qt::Checked);
    return static_cast<int>(QDialog::Accepted);
  });
  p.prompter->Clear();
  QTest::mouseClick(p.w.TabSheet1->Button4, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  QCOMPARE(p.SeriesTitles(), (std::vector<std::string>{"u1", "y1", "y2"}));
  QCOMPARE(p.prompter->Texts(), std::vector<std::string>{"Ошибка! Ряд (Режим) не загружен!"});
  for (const auto& series : p.Project().Series) QCOMPARE(series->Count(), TPlantWorkbook::kRows);
  QCOMPARE(p.w.PanelWorkSpace->TreeView1->topLevelItemCount(), 3);
}

// 3: on the filter page, u2's spike cut by the upper limit and u3's gap, each filled with the
// value before it, then saved as project series.
void PrepareTheRawColumns(TProgram& p) {
  p.Go(kFilterPageIndex);
  TFilterPage& page = *p.w.TabSheet7;
  auto prepare = [&](const QString& column, const QString& upperLimit) {
    page.ComboBox5->setCurrentIndex(page.ComboBox5->findText(column));
    p.Click(page.Button8);  // "Загрузить"
    if (!upperLimit.isEmpty()) {
      page.Edit7->clear();
      QTest::keyClicks(page.Edit7, upperLimit);
      QTest::keyClick(page.Edit7, Qt::Key_Return);
    }
    p.Click(page.Button9);               // "Отфильтровать"
    page.RadioGroup1->Item(2)->click();  // the previous value
    p.Click(page.Button11);              // "Показать ряд"
    QString proposed;
    p.modal.Queue([&proposed](QDialog& d) {
      proposed = static_cast<TFormSaveSeries&>(d).Edit1->text();
      return static_cast<int>(QDialog::Accepted);
    });
    p.Click(page.Button10);  // "Сохранить"
    QCOMPARE(proposed, column);
  };
  p.prompter->Clear();
  prepare(QStringLiteral("u2"), QStringLiteral("100"));
  prepare(QStringLiteral("u3"), QString());
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(p.SeriesTitles(), (std::vector<std::string>{"u1", "y1", "y2", "u2", "u3"}));
  for (const char* title : {"u2", "u3"}) {
    const TStatisticSeries& s = *p.Project().Series[static_cast<std::size_t>(p.SeriesNode(title))];
    QCOMPARE(s.Count(), TPlantWorkbook::kRows);
    for (int i = 0; i < s.Count(); ++i)
      QVERIFY(!IsEmptyPoint(s, i) && s.Points()[std::size_t(i)].Y < 100);
  }
  const auto& u2 = p.Project().Series[static_cast<std::size_t>(p.SeriesNode("u2"))]->Points();
  QCOMPARE(u2[TPlantWorkbook::kOutlierRow].Y, u2[TPlantWorkbook::kOutlierRow - 1].Y);
  const auto& u3 = p.Project().Series[static_cast<std::size_t>(p.SeriesNode("u3"))]->Points();
  QCOMPARE(u3[TPlantWorkbook::kGapRow].Y, u3[TPlantWorkbook::kGapRow - 1].Y);
}

// Ticks exactly the items of `list` whose rows `ticked` names.
void TickOnly(QListWidget& list, const std::vector<int>& ticked) {
  for (int row = 0; row < list.count(); ++row)
    list.item(row)->setCheckState(
        std::count(ticked.begin(), ticked.end(), row) > 0 ? Qt::Checked : Qt::Unchecked);
}

// 4: every series synchronised in place onto the time stamps of u1 through "Параметры" /
// "Синхронизация".
void SynchroniseTheSeries(TProgram& p) {
  p.w.N27->trigger();
  TFormSync& sync = *FormSync;
  QVERIFY(sync.isVisible());
  QCOMPARE(sync.ListBox1->count(), 0);
  QVERIFY(p.Drop(*sync.ListBox1, {"u2", "u3", "y1", "y2"}));
  QVERIFY(p.Drop(*sync.ListBox2, {"u1"}));
  QCOMPARE(sync.ListBox1->count(), 4);
  sync.CheckBox1->setChecked(false);  // in place
  QTest::mouseClick(sync.RadioButton1, Qt::LeftButton);
  p.prompter->Clear();
  p.Click(sync.Button1);
  QCOMPARE(p.prompter->Texts(), std::vector<std::string>{kSyncDoneText.toStdString()});
  QCOMPARE(p.SeriesTitles(), (std::vector<std::string>{"u1", "y1", "y2", "u2", "u3"}));
  for (const auto& series : p.Project().Series) QCOMPARE(series->Count(), TPlantWorkbook::kRows);
  sync.close();
}

// 5: on the fragments page, with y1 on the chart, two good intervals marked by mouse and one bad
// one inside the first; leaving the page commits them.
void MarkTheIntervals(TProgram& p) {
  p.Go(kFragmentsPageIndex);
  p.w.PanelWorkSpace->SetCollapsed(false);
  TFragmentChart& chart = *p.w.FragmentChart;
  QVERIFY(p.Drop(chart, {"y1"}));
  chart.replot(QCustomPlot::rpImmediateRefresh);
  QCoreApplication::processEvents();
  const QRect plot = chart.PlotRect();
  auto at = [&plot](double fraction) {
    return QPoint(plot.left() + static_cast<int>(std::lround(fraction * plot.width())),
                  plot.center().y());
  };
  auto drag = [&](double from, double to) {
    QTest::mousePress(&chart, Qt::LeftButton, Qt::NoModifier, at(from));
    QTest::mouseMove(&chart, at((from + to) / 2));
    QTest::mouseRelease(&chart, Qt::LeftButton, Qt::NoModifier, at(to));
  };
  TFragmentsPage& page = *p.w.TabSheet4;
  QTest::mouseClick(page.SpeedButton8, Qt::LeftButton);  // good intervals
  drag(0.05, 0.45);
  drag(0.55, 0.95);
  QTest::mouseClick(page.SpeedButton7, Qt::LeftButton);  // bad intervals
  drag(0.30, 0.35);
  QCOMPARE(chart.FragmentCount(), 3);
  QCOMPARE(page.StringGrid6->Cells(3, 3), QStringLiteral("Плохой"));
  p.Go(kStatisticsPageIndex);  // leaving the page
  const ArrayOfFragment& intervals = p.Project().Intervals;
  QCOMPARE(intervals.size(), std::size_t{3});  // the first good one cut in two by the bad one
  QVERIFY(intervals[0].EndTime < intervals[1].StartTime);
  QVERIFY(!p.Project().IntervalSeriesDirty());
}

// The model-name dialog answered with `name` typed and "Сохранить" pressed.
ScopedModalRunner::TAnswer NameTheModel(const QString& name) {
  return [name](QDialog& d) {
    auto& names = dynamic_cast<TFormSaveModel&>(d);
    names.Edit1->clear();
    QTest::keyClicks(names.Edit1, name);
    QTest::mouseClick(names.Button1, Qt::LeftButton);
    return d.result();
  };
}

// 7: y1 from u1 and u2 over the first two work intervals, the model stored, tested on the third
// interval, reported.
void IdentifyTheStaticPlant(TProgram& p) {
  p.Go(kRegressionPageIndex);
  TRegressionPage& page = *p.w.TabSheet5;
  QVERIFY(p.Drop(*page.ListBox2, {"y1"}));
  QVERIFY(p.Drop(*page.ListBox3, {"u1", "u2"}));
  QCOMPARE(page.CheckListBox1->count(), 3);
  TickOnly(*page.CheckListBox1, {0, 1});
  p.prompter->Clear();
  p.Click(page.Button2);
  QVERIFY(p.prompter->Texts().empty());
  const TStaticModel& model = p.w.Korvel->StaticIdentAll().Model;
  // Within the plant's noise (0.05 on y1; the inputs move by tens).
  QVERIFY(std::abs(model.Coefficients[1] - 1.5) < 0.01);
  QVERIFY(std::abs(model.Coefficients[2] + 0.7) < 0.01);
  QVERIFY(std::abs(model.FreeTerm - 2) < 0.5);
  QVERIFY(model.R2 > 0.99);
  QCOMPARE(page.Edit12->text(), QString::fromStdString(model.GetFormula()));

  p.modal.Queue(NameTheModel(QStringLiteral("y1 static")));
  QTest::mouseClick(page.SpeedButton10, Qt::LeftButton);
  QCOMPARE(p.Project().StaticModelCount(), 1);
  QCOMPARE(p.Project().StaticModels[0]->Name, std::string("y1 static"));
  QCOMPARE(p.w.PanelWorkSpace->TreeView3->topLevelItemCount(), 1);

  page.PageControl4->setCurrentWidget(page.TabSheet13);
  TickOnly(*page.CheckListBox2, {2});
  p.Click(page.Button12);
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(page.StringGrid8->ColCount(), 3);  // all test intervals, then the one ticked
  p.dialogs->QueueFileName(QString::fromStdString(p.dir / "y1.html"));
  p.Click(page.Button13);
  QVERIFY(p.prompter->Texts().empty());
  const std::string html = ReadTextFile((p.dir.Path() / "y1" / "y1.html").string());
  // The report is a fragment of well-formed markup: every element closed, every text escaped.
  QXmlStreamReader markup(QStringLiteral("<div>") + QString::fromStdString(html) +
                          QStringLiteral("</div>"));
  while (!markup.atEnd()) markup.readNext();
  QVERIFY2(!markup.hasError(), qPrintable(markup.errorString()));
  QVERIFY(html.find("Модель: y1") != std::string::npos);
  QVERIFY(html.find("y=A1*X1 + A2*X2 + A0") != std::string::npos);
  QVERIFY(std::filesystem::is_regular_file(p.dir.Path() / "y1" / "data" / "testPlot.bmp"));
}

// 8: y1 from u1 and u2 identified on every work interval, the interval models ticked by their
// row headers and averaged; then the factor table of u1, u2, u3 for y1.
void AverageTheIntervalModels(TProgram& p) {
  p.Go(kAveragedModelPageIndex);
  TAveragedModelPage& page = *p.w.TabSheet14;
  QVERIFY(p.Drop(*page.ListBox1, {"y1"}));
  QVERIFY(p.Drop(*page.ListBox4, {"u1", "u2"}));
  QCOMPARE(page.CheckListBox3->count(), 3);
  p.prompter->Clear();
  p.Click(page.Button14);
  QVERIFY(p.prompter->Texts().empty());
  TFiltredStringGrid& table = *p.w.ModelGrid;
  QCOMPARE(table.RowCount(), 3 + 1);
  QHeaderView& rows = *table.Grid()->verticalHeader();
  for (int row = 1; row <= 3; ++row)
    QTest::mouseClick(rows.viewport(), Qt::LeftButton, {},
                      QPoint(5, rows.sectionViewportPosition(row - 1) + 5));
  p.Click(page.Button15);
  QVERIFY(p.prompter->Texts().empty());
  const TStaticIdentificationInterval& engine = p.w.Korvel->StaticIdentInterval();
  QVERIFY(engine.AveragedValid);
  const TStaticModel& averaged = *engine.AveragedModel;
  QVERIFY(std::abs(averaged.Coefficients[1] - 1.5) < 0.02);
  QVERIFY(std::abs(averaged.Coefficients[2] + 0.7) < 0.02);
  QCOMPARE(page.Edit14->text(), QString::fromStdString(averaged.GetFormula()));

  p.Go(kFactorPageIndex);
  TFactorPage& factors = *p.w.FactAnalyze;
  QVERIFY(p.Drop(*factors.ListBox8, {"u1", "u2", "u3", "y1"}));  // the output last
  p.Click(factors.Button27);
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(factors.StringGrid13->RowCount(), 5);
  QCOMPARE(factors.StringGrid13->Cells(0, 4), QStringLiteral("y1"));
  QCOMPARE(factors.StringGrid13->Cells(3, 4), QStringLiteral("100"));
}

// 9: y2 from u1 on the first work interval, first order with the plant's dead time of 5
// samples: gain and time constant near the plant's; the model stored.
void IdentifyTheDynamics(TProgram& p) {
  p.Go(kDynamicsPageIndex);
  TDynamicsPage& page = *p.w.TabSheet17;
  page.ComboBox4->setCurrentIndex(page.ComboBox4->findText(QStringLiteral("u1")));
  page.ComboBox7->setCurrentIndex(page.ComboBox7->findText(QStringLiteral("y2")));
  page.ComboBox3->setCurrentIndex(0);
  page.Edit19->clear();
  QTest::keyClicks(page.Edit19, QStringLiteral("5"));
  page.ComboBox8->setCurrentIndex(page.ComboBox8->findText(QStringLiteral("0")));
  page.ComboBox9->setCurrentIndex(page.ComboBox9->findText(QStringLiteral("1")));
  p.prompter->Clear();
  p.Click(page.Button16);
  QVERIFY(p.prompter->Texts().empty());
  const TDynamicModel& model = p.w.Korvel->DynamicIdent().Model;
  QVERIFY(p.w.Korvel->DynamicIdent().Identified);
  QVERIFY2(std::abs(static_cast<double>(model.Gain) - TPlantWorkbook::kGain) < 0.05,
           qPrintable(QString::number(static_cast<double>(model.Gain))));
  QCOMPARE(model.Denominator.size(), std::size_t{2});
  QVERIFY2(
      std::abs(static_cast<double>(model.Denominator[1]) - TPlantWorkbook::kTimeConstant) < 1.5,
      qPrintable(QString::number(static_cast<double>(model.Denominator[1]))));
  // Minutes: 5 samples of the minute the time stamps give (to the sub-millisecond rounding of
  // the sheet's date cells).
  QVERIFY(std::abs(static_cast<double>(model.DeadTime) - TPlantWorkbook::kDeadTime) < 1e-6);
  QVERIFY(model.R2 > 0.95);

  p.modal.Queue(NameTheModel(QStringLiteral("y2 dynamic")));
  QTest::mouseClick(page.SpeedButton13, Qt::LeftButton);
  QCOMPARE(p.Project().DynamicModelCount(), 1);
  QCOMPARE(p.Project().DynamicModels[0]->Name, std::string("y2 dynamic"));
  QCOMPARE(p.w.PanelWorkSpace->TreeView4->topLevelItemCount(), 1);
}

// 10: the 3 x 2 matrix of u1..u3 to y1, y2 on the first work interval.
void IdentifyTheMatrix(TProgram& p) {
  p.Go(kMIMOPageIndex);
  TMIMOPage& page = *p.w.MIMO;
  QVERIFY(p.Drop(*page.ListBox6, {"u1", "u2", "u3"}));
  QVERIFY(p.Drop(*page.ListBox5, {"y1", "y2"}));
  page.Combobox11->setCurrentIndex(0);
  p.prompter->Clear();
  p.Click(page.Button22);
  const TDynMIMOIdentification& engine = p.w.Korvel->MIMO();
  QCOMPARE(engine.InputCount(), 3);
  QCOMPARE(engine.OutputCount(), 2);
  for (int output = 0; output < 2; ++output)
    for (int input = 0; input < 3; ++input)
      QVERIFY(engine.Channels()[std::size_t(output)][std::size_t(input)]->Status !=
              kChannelNoResult);
  QCOMPARE(page.StringGrid12->Cells(1, 0), QStringLiteral("y1"));  // a column per output
  QCOMPARE(page.StringGrid12->Cells(0, 3), QStringLiteral("u3"));  // a row per input
}

// 6: the statistics of y1, the correlation of u1 and y2 with its lag, the heat map of every
// series.
void StudyTheSeries(TProgram& p) {
  p.Go(kStatisticsPageIndex);
  TStatisticsPage& statistics = *p.w.TabSheet3;
  QVERIFY(p.Drop(*statistics.Edit16, {"y1"}));
  QVERIFY(p.WaitForJob());
  QCOMPARE(statistics.Edit16->text(), QStringLiteral("y1"));
  const TStatisticSeries& y1 = *p.Project().Series[static_cast<std::size_t>(p.SeriesNode("y1"))];
  QCOMPARE(statistics.StringGrid4->Cells(1, 1), QString::fromStdString(FormatValue(y1.Median)));
  QCOMPARE(statistics.StringGrid4->Cells(1, 3),
           QString::fromStdString(FormatValue(y1.StdDeviation)));
  QCOMPARE(statistics.StringGrid5->RowCount(), TPlantWorkbook::kRows + 1);

  p.Go(kCorrelationPageIndex);
  TCorrelationPage& correlation = *p.w.TabSheet6;
  QVERIFY(p.Drop(*correlation.Edit2, {"u1"}));
  QVERIFY(p.Drop(*correlation.Edit3, {"y2"}));
  correlation.Edit5->clear();
  QTest::keyClicks(correlation.Edit5, QStringLiteral("20"));
  p.prompter->Clear();
  QTest::mouseClick(correlation.Button6, Qt::LeftButton);
  QVERIFY(p.prompter->Texts().empty());
  const TChartSeries& cross = correlation.Chart4->SeriesAt(0);
  QCOMPARE(cross.Data().Count(), 21);
  // y2 follows u1 only after its dead time and lag: the pairs further apart correlate more.
  QVERIFY(cross.Data().YValue(15) > cross.Data().YValue(0));
  QVERIFY(cross.Data().YValue(15) > 0.8);

  p.w.PanelWorkSpace->TreeView1->clearSelection();
  QTest::mouseClick(correlation.Button5, Qt::LeftButton);
  QVERIFY(p.WaitForJob());
  TStringGrid& map = *FormKorrMap->StringGrid1;
  QVERIFY(FormKorrMap->isVisible());
  QCOMPARE(map.ColCount(), 6);
  const int y1Row = p.SeriesNode("y1") + 1;
  QCOMPARE(map.Cells(0, y1Row), QStringLiteral("y1"));
  QCOMPARE(map.Cells(y1Row, y1Row), QStringLiteral("1"));
  QVERIFY(map.Cells(1, y1Row).toDouble() > 0.7);  // y1 rises with u1
  FormKorrMap->close();
}

// 6, per work interval: the statistics of y1 on every work interval, the correlation of u1 and
// y2 on the first one; then the regression of y1 on u1 on the X-Y page.
void StudyTheIntervals(TProgram& p) {
  p.Go(kFragmentStatisticsPageIndex);
  TFragmentStatisticsPage& intervals = *p.w.TabSheet2;
  intervals.PageControl3->setCurrentWidget(intervals.TabSheet10);
  intervals.ComboBox2->setCurrentIndex(intervals.ComboBox2->findText(QStringLiteral("y1")));
  p.prompter->Clear();
  p.Click(intervals.Button3);
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(intervals.StringGrid7->ColCount(), p.Project().IntervalCount() + 1);
  const auto y1 = static_cast<std::size_t>(p.SeriesNode("y1"));
  QCOMPARE(intervals.StringGrid7->Cells(1, 3),  // the points of y1 on the first interval
           QString::number(p.Project().IntervalSeries[y1][0]->Count()));

  intervals.PageControl3->setCurrentWidget(intervals.TabSheet11);
  QVERIFY(p.Drop(*intervals.Edit4, {"u1"}));
  QVERIFY(p.Drop(*intervals.Edit10, {"y2"}));
  intervals.ComboBox1->setCurrentIndex(0);
  intervals.Edit11->clear();
  QTest::keyClicks(intervals.Edit11, QStringLiteral("10"));
  p.Click(intervals.Button7);
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(intervals.Chart7->SeriesAt(0).Data().Count(), 11);

  p.Go(kXYPageIndex);
  TXYPage& xy = *p.w.TabSheet21;
  QVERIFY(p.Drop(*xy.Edit22, {"u1"}));
  QVERIFY(p.Drop(*xy.Edit23, {"y1"}));
  p.Click(xy.Button23);
  QVERIFY(p.prompter->Texts().empty());
  QCOMPARE(xy.Chart12->SeriesCount(), 2);                  // the points and the fitted line
  QVERIFY(xy.StringGrid10->Cells(1, 1).toDouble() > 0.7);  // y1 rises with u1
}

// 11: "Сохранить как", "Новый", "Загрузить": the same project; "Сохранить" then writes the same
// folder byte for byte.
void SaveNewAndLoad(TProgram& p) {
  const TProjectContents before(p.Project());
  p.dialogs->QueueFileName(QString::fromStdString(p.dir / "plant.prj"));
  p.w.N25->trigger();
  QVERIFY(p.WaitForJob());
  const std::filesystem::path folder = p.dir.Path() / "plant";
  const auto saved = Snapshot(folder);
  QVERIFY(saved.count("plant.prj") == 1);

  p.prompter->QueueConfirm(true);
  p.w.N2->trigger();
  QCOMPARE(p.Project().SeriesCount(), 0);
  p.dialogs->QueueFileName(QString::fromStdString((folder / "plant.prj").string()));
  p.prompter->Clear();
  p.w.N3->trigger();
  QVERIFY(p.WaitForJob());
  QVERIFY(p.prompter->Texts().empty());
  QVERIFY(TProjectContents(p.Project()) == before);

  p.w.N5->trigger();
  QVERIFY(p.WaitForJob());
  QVERIFY(Snapshot(folder) == saved);
}
