#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/grid/FiltredTable.h"
#include "core/series/uCompHelper.h"
#include "core/text/TextFiles.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LegendPlace.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "tests/ui/WholeGrid.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/pageAveragedModel.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"

namespace {

constexpr int kJobTimeout = 20000;  // ms
constexpr int kIntervals = 20;
constexpr int kPointsPerInterval = 12;
constexpr double kStart = 45000;

bool WaitForJobs(const TFormMain& w) {
  return QTest::qWaitFor([&w] { return !w.JobRunning(); }, kJobTimeout);
}

void AddSeries(TProject& project, const std::string& title, const std::vector<double>& ys) {
  std::vector<double> xs;
  for (std::size_t i = 0; i < ys.size(); ++i) xs.push_back(kStart + static_cast<double>(i));
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  project.AddSeries(series, false, true);
}

// A plant y = a_k*x1 + b_k*x2 + 3 whose gains drift from interval to interval k, with a
// disturbance that grows with k (so the intervals' fit quality differs).
struct TPlant {
  std::vector<double> X1, X2, X3, Y;
  explicit TPlant(int points = kIntervals * kPointsPerInterval) {
    for (int i = 0; i < points; ++i) {
      const int k = i / kPointsPerInterval;
      const double x1 = 10 + std::sin(i * 0.7) + 0.05 * k;
      const double x2 = 5 + std::cos(i * 1.3) - 0.03 * k;
      X1.push_back(x1);
      X2.push_back(x2);
      X3.push_back(7 + std::sin(i * 0.31));
      Y.push_back((2 + 0.05 * k) * x1 + (-1 + 0.02 * k) * x2 + 3 + 0.04 * k * std::sin(i * 2.1));
    }
  }
};

void ClickNode(QTreeWidget& tree, int index, Qt::KeyboardModifiers modifiers = {}) {
  const QRect rect = tree.visualItemRect(tree.topLevelItem(index));
  QTest::mouseClick(tree.viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The nodes selected in order, then dragged from the series tree and dropped on `list`.
void DropSeries(TFormMain& w, QListWidget& list, const std::vector<int>& nodes) {
  TWorkSpaceTree& tree = w.SeriesTree();
  for (std::size_t i = 0; i < nodes.size(); ++i)
    ClickNode(tree, nodes[i], i == 0 ? Qt::NoModifier : Qt::ControlModifier);
  DropTreeSelection(tree, list);
}

QStringList ListTexts(const QListWidget& list) {
  QStringList texts;
  for (int i = 0; i < list.count(); ++i) texts << list.item(i)->text();
  return texts;
}

// The main window on the averaged-model page with the plant's series and one good fragment per
// interval; inputs x1 and x2 and output y listed by drops.
struct TPlantWindow {
  ScopedFormatSettings Settings;
  TFormMain W;
  TAveragedModelPage& Page = *W.TabSheet14;
  TFiltredStringGrid& Table = *W.ModelGrid;
  TProject& Project = W.Korvel->Project();

  // The jobs run on the window's worker, as in the program.
  explicit TPlantWindow(const TPlant& plant = TPlant()) {
    InstallMainWindowJobRunner(W);
    W.resize(1500, 950);
    W.show();
    W.PanelWorkSpace->SetCollapsed(false);
    AddSeries(Project, "x1", plant.X1);
    AddSeries(Project, "x2", plant.X2);
    AddSeries(Project, "y", plant.Y);
    AddSeries(Project, "x3", plant.X3);
    W.FragmentChart->NewFragmentKind = TFragment::kGood;
    for (int k = 0; k < kIntervals; ++k)
      W.FragmentChart->AddFragment(kStart + k * kPointsPerInterval,
                                   kStart + k * kPointsPerInterval + kPointsPerInterval - 1);
    W.PageControl1->setCurrentIndex(kAveragedModelPageIndex);
    DropSeries(W, *Page.ListBox1, {2});
    DropSeries(W, *Page.ListBox4, {0, 1});
  }

  ~TPlantWindow() { InstallDialogJobRunner({}); }

  bool RunIntervalModels() {
    QTest::mouseClick(Page.Button14, Qt::LeftButton);
    return WaitForJobs(W);
  }
  bool RunAverage() {
    QTest::mouseClick(Page.Button15, Qt::LeftButton);
    return WaitForJobs(W);
  }
  TStaticIdentificationInterval& Engine() { return W.Korvel->StaticIdentInterval(); }

  // The sub-series of project series `series` on work interval `interval`.
  TStatisticSeries* Sub(int series, int interval) {
    return Project
        .IntervalSeries[static_cast<std::size_t>(series)][static_cast<std::size_t>(interval)]
        .get();
  }

  void ClickCaption(int col) {
    QHeaderView* header = Table.Grid()->horizontalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(col - 1) + 12, 5));
  }
  void ClickRowHeader(int row) {
    QHeaderView* header = Table.Grid()->verticalHeader();
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(5, header->sectionViewportPosition(row - 1) + 5));
  }
  void MakeCurrentColumn(int col) {
    QAbstractItemModel* model = Table.Grid()->model();
    Table.Grid()->setCurrentIndex(model->index(0, col - 1));
  }
  // The visible data rows' texts in `col`.
  QStringList Column(int col) const {
    QStringList texts;
    for (int r = 1; r < Table.RowCount(); ++r) texts << Table.Cells(col, r);
    return texts;
  }
};

// The engine alone on the same sub-series: the models the page must list.
struct TReference {
  TStaticIdentificationInterval Engine;
  explicit TReference(TPlantWindow& p) {
    for (int m = 0; m < p.Project.IntervalCount(); ++m)
      Engine.AddIntervalModel({p.Sub(0, m), p.Sub(1, m)}, *p.Sub(2, m), true,
                              p.Project.Intervals[static_cast<std::size_t>(m)].Name, 0.001L);
  }
  TDynamicIntervalModel* Named(const QString& name) {
    for (auto& model : Engine.IntervalModels)
      if (QString::fromStdString(model->Name) == name) return model.get();
    return nullptr;
  }
};

long double CellNumber(const QString& text) {
  long double value = 0;
  ReadCellNumber(text.toStdString(), value);
  return value;
}

}  // namespace

class AveragedModelPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // One model per interval in the table (as the engine alone makes them); a filter on "R" and a
  // descending sort on "Rнорм" through the table's own window and menu; the ticked rows averaged
  // exactly as the engine averages them, completed with the free term that makes the model's mean
  // the measured one.
  void intervalModelsFilteredSortedAndAveraged() {
    ScopedRecordingPrompter prompter;
    TPlantWindow p;
    QCOMPARE(p.Page.CheckListBox3->count(), kIntervals);  // shown: committed and ticked
    QVERIFY(p.RunIntervalModels());
    QVERIFY(prompter->Texts().empty());

    TReference reference(p);
    QCOMPARE(p.Engine().ModelCount(), kIntervals);
    QCOMPARE(p.Table.ColCount(), 2 * 2 + 4);
    QCOMPARE(p.Table.RowCount(), kIntervals + 1);
    const QStringList captions = {QString(),
                                  QStringLiteral("Имя"),
                                  QStringLiteral("R"),
                                  QStringLiteral("Rнорм"),
                                  QStringLiteral("V1(x1)"),
                                  QStringLiteral("K1(x1)"),
                                  QStringLiteral("V2(x2)"),
                                  QStringLiteral("K2(x2)")};
    for (int col = 0; col < captions.size(); ++col) QCOMPARE(p.Table.Cells(col, 0), captions[col]);
    for (int r = 1; r <= kIntervals; ++r) {
      const TDynamicIntervalModel& expected = *reference.Engine.IntervalModels[r - 1];
      QCOMPARE(p.Table.Objects(r), p.Engine().IntervalModels[r - 1].get());
      const QStringList row = {QString::fromStdString(expected.Name),
                               QString::fromStdString(FormatValue(expected.R2)),
                               QString::fromStdString(FormatValue(expected.R2Adjusted)),
                               QString::fromStdString(FormatValue(expected.IntervalStats[0])),
                               QString::fromStdString(FormatValue(expected.Coefficients[1])),
                               QString::fromStdString(FormatValue(expected.IntervalStats[1])),
                               QString::fromStdString(FormatValue(expected.Coefficients[2]))};
      for (int col = 1; col <= row.size(); ++col) QCOMPARE(p.Table.Cells(col, r), row[col - 1]);
      QVERIFY(!p.Page.ModelRowSelected(r));
    }

    // "R" above the median of the intervals' R.
    std::vector<long double> rs;
    for (const QString& text : p.Column(2)) rs.push_back(CellNumber(text));
    std::vector<long double> sorted = rs;
    std::sort(sorted.begin(), sorted.end());
    const long double threshold = sorted[sorted.size() / 2];
    QStringList kept;
    for (int r = 1; r <= kIntervals; ++r)
      if (rs[r - 1] > threshold) kept << p.Table.Cells(1, r);
    QVERIFY(kept.size() > 2 && kept.size() < kIntervals);
    p.ClickCaption(2);
    TFormFilterShow& window = *p.Table.FormFilterShow();
    QVERIFY(window.isVisible());
    window.ComboBox1->setCurrentIndex(TFilter::kGreater);
    window.Edit1->setText(QString::fromStdString(FormatGeneralExtended(threshold, 15)));
    QTest::mouseClick(window.SpeedButton1, Qt::LeftButton);
    QTest::mouseClick(window.BitBtn2, Qt::LeftButton);
    QVERIFY(!window.isVisible());
    QCOMPARE(p.Column(1), kept);

    // The sort submenu only on numeric columns; "По убыванию" on "Rнорм".
    p.MakeCurrentColumn(1);
    p.W.TabSheet14->PopupMenuFilterPopup();
    QVERIFY(!p.W.N21->isEnabled());
    p.MakeCurrentColumn(3);
    p.W.TabSheet14->PopupMenuFilterPopup();
    QVERIFY(p.W.N21->isEnabled());
    p.W.N23->trigger();
    const QStringList adjusted = p.Column(3);
    QCOMPARE(adjusted.size(), kept.size());
    for (int i = 1; i < adjusted.size(); ++i)
      QVERIFY(CellNumber(adjusted[i - 1]) >= CellNumber(adjusted[i]));

    // The three best rows ticked by their check boxes; the marks follow the models.
    QStringList ticked;
    for (int r = 1; r <= 3; ++r) {
      p.ClickRowHeader(r);
      ticked << p.Table.Cells(1, r);
      QVERIFY(p.Page.ModelRowSelected(r));
    }
    p.ClickRowHeader(2);  // a second click takes the tick off again
    QVERIFY(!p.Page.ModelRowSelected(2));
    ticked.removeAt(1);
    for (const QString& name : ticked) reference.Named(name)->Selected = true;

    QVERIFY(p.RunAverage());
    QVERIFY(p.Engine().AveragedValid);
    QVERIFY(reference.Engine.BuildAveragedModel());
    const TStaticModel& averaged = *p.Engine().AveragedModel;
    const TStaticModel& expected = *reference.Engine.AveragedModel;
    QCOMPARE(averaged.CoefCount, 3);
    for (int slot = 1; slot <= 2; ++slot)
      QVERIFY(averaged.Coefficients[slot] == expected.Coefficients[slot]);
    QCOMPARE(averaged.InputCount, 2);
    QCOMPARE(averaged.InputNames, (std::vector<std::string>{"x1", "x2"}));
    QCOMPARE(averaged.OutputName, std::string("y"));
    QVERIFY(averaged.HasFreeTerm);
    QCOMPARE(p.Page.Edit14->text(), QString::fromStdString(averaged.GetFormula()));
    QCOMPARE(p.Page.Edit15->text(), p.Page.Edit14->text());
    QCOMPARE(p.Page.Edit14->cursorPosition(), 0);

    // The chart: the measured output and the model's, whose mean the free term made the
    // measured mean.
    QCOMPARE(p.Page.Chart10->SeriesCount(), 2);
    QVERIFY(p.Page.Chart10->AxesVisible());
    const TStatisticSeries& measured = p.Page.Chart10->SeriesAt(0).Data();
    TStatisticSeries model = p.Page.Chart10->SeriesAt(1).Data();
    QCOMPARE(measured.Title, std::string("Выходное значение"));
    QCOMPARE(model.Title, std::string("Расчетное значение"));
    QCOMPARE(measured.Count(), p.Project.Series[2]->Count());
    CalcSeriesStatistics(model);
    QVERIFY(std::fabs(static_cast<double>(model.Mean - p.Project.Series[2]->Mean)) < 1e-9);
    QCOMPARE(p.Page.StringGrid2->Cells(1, 1), QString::fromStdString(FormatValue(averaged.R2)));
    QCOMPARE(p.Page.StringGrid2->Cells(1, 2),
             QString::fromStdString(FormatValue(averaged.R2Adjusted)));
    QVERIFY(!p.Page.StringGrid2->Cells(1, 9).isEmpty());

    // "Маркеры" switches the points of both series.
    QTest::mouseClick(p.Page.CheckBox7, Qt::LeftButton);
    for (int i = 0; i < 2; ++i) QVERIFY(p.Page.Chart10->SeriesAt(i).Data().Appearance.ShowPoints);
    // The metrics whole when their tab is shown.
    QWidget* const shown = p.Page.PageControl5->currentWidget();
    p.Page.PageControl5->setCurrentWidget(p.Page.TabSheet16);
    QString cut;
    QTRY_VERIFY2(ShowsEveryCellWhole(*p.Page.StringGrid2, cut), qPrintable(cut));
    p.Page.PageControl5->setCurrentWidget(shown);

    // Saved under the name typed, unique in the project.
    TFormSaveModel dialog(&p.W);
    FormSaveModel = &dialog;
    ScopedModalRunner runner;
    for (int i = 0; i < 2; ++i) {
      runner.Queue([](QDialog& shown) {
        static_cast<TFormSaveModel&>(shown).Edit1->setText(QStringLiteral("avg"));
        return static_cast<int>(QDialog::Accepted);
      });
      QTest::mouseClick(p.Page.SpeedButton12, Qt::LeftButton);
    }
    FormSaveModel = nullptr;
    QCOMPARE(p.Project.StaticModelCount(), 2);
    QCOMPARE(p.Project.StaticModels[0]->Name, std::string("avg"));
    QCOMPARE(p.Project.StaticModels[1]->Name, std::string("avg (1)"));
    QCOMPARE(p.Project.StaticModels[1]->GetFormula(), averaged.GetFormula());
  }

  // The averaging refuses, instead of building a model whose inputs and coefficients disagree,
  // whenever the lists no longer hold the series of the interval models; the report then asks for
  // a valid model first.
  void averagingRefusedAfterTheListsChanged() {
    const struct {
      const char* Change;
      std::function<void(TPlantWindow&)> Apply;
    } cases[] = {
        {"nothing ticked", [](TPlantWindow&) {}},
        {"input removed",
         [](TPlantWindow& p) {
           p.Page.ListBox4->item(1)->setSelected(true);
           p.W.TabSheet14->ListBox4DblClick();
         }},
        {"input added", [](TPlantWindow& p) { DropSeries(p.W, *p.Page.ListBox4, {3}); }},
        {"output replaced", [](TPlantWindow& p) { DropSeries(p.W, *p.Page.ListBox1, {3}); }},
        {"input deleted from the project",
         [](TPlantWindow& p) {
           p.Project.DeleteSeries(1, true);
           p.W.SeriesDeleted(1);
         }},
    };
    for (const auto& c : cases) {
      ScopedRecordingPrompter prompter;
      TPlantWindow p;
      QVERIFY(p.RunIntervalModels());
      if (std::string(c.Change) != "nothing ticked") {
        p.ClickRowHeader(1);
        QVERIFY2(p.RunAverage(), c.Change);
        QVERIFY2(p.Engine().AveragedValid, c.Change);
      }
      c.Apply(p);
      QVERIFY2(p.RunAverage(), c.Change);
      QVERIFY2(!p.Engine().AveragedValid, c.Change);
      QCOMPARE(p.Page.Edit14->text(), TAveragedModelPage::kCalculationErrorText);
      QVERIFY2(!p.Page.Chart10->AxesVisible(), c.Change);
      QTest::mouseClick(p.Page.Button17, Qt::LeftButton);
      QCOMPARE(prompter->Texts(),
               std::vector<std::string>{TAveragedModelPage::kNoAverageText.toStdString()});
    }
  }

  // The messages of a run of the interval models and what stays of the table.
  void intervalModelMessages() {
    ScopedRecordingPrompter prompter;
    {
      TPlantWindow p;
      p.Page.ListBox4->clear();
      QVERIFY(p.RunIntervalModels());
      QCOMPARE(prompter->Texts(),
               std::vector<std::string>{TAveragedModelPage::kNoInputText.toStdString()});
    }
    prompter->Clear();
    {
      TPlantWindow p;
      QVERIFY(p.RunIntervalModels());
      for (int i = 0; i < p.Page.CheckListBox3->count(); ++i)
        p.Page.CheckListBox3->item(i)->setCheckState(Qt::Unchecked);
      QVERIFY(p.RunIntervalModels());
      QCOMPARE(prompter->Texts(),
               std::vector<std::string>{TAveragedModelPage::kNoModelsText.toStdString()});
      QCOMPARE(p.Engine().ModelCount(), 0);
      QCOMPARE(p.Table.ColCount(), 1);
      QVERIFY(p.Table.RowCount() <= 1);
    }
    prompter->Clear();
    {
      // An interval holding one point of the plant: its own message, the others give models.
      const int points = kIntervals * kPointsPerInterval;
      TPlantWindow p(TPlant(points + 1));
      p.W.FragmentChart->AddFragment(kStart + points - 0.2, kStart + points + 0.2);
      QVERIFY(p.RunIntervalModels());  // committed before the run
      QCOMPARE(p.Page.CheckListBox3->count(), kIntervals + 1);
      const std::string name = p.Project.Intervals.back().Name;
      QCOMPARE(prompter->Texts(), std::vector<std::string>{TAveragedModelPage::kTooFewPointsText
                                                               .arg(QString::fromStdString(name))
                                                               .toStdString()});
      QCOMPARE(p.Engine().ModelCount(), kIntervals);
    }
  }

  // Inputs off the output's time grid: the question; Cancel keeps the lists, the table stays
  // empty.
  void unsynchronizedInputsAsk() {
    ScopedRecordingPrompter prompter;
    TPlant plant;
    TPlantWindow p(plant);
    TStatisticSeries shifted = SeriesOfY(plant.X1);
    for (int i = 0; i < shifted.Count(); ++i) shifted.SetXValue(i, kStart + i + 0.5);
    shifted.Title = "late";
    p.Project.AddSeries(shifted, false, true);
    DropSeries(p.W, *p.Page.ListBox4, {4});
    prompter->QueueConfirm(false);
    QVERIFY(p.RunIntervalModels());
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{TAveragedModelPage::kNotSynchronizedText.toStdString()});
    QCOMPARE(ListTexts(*p.Page.ListBox4),
             (QStringList{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("late")}));
    QCOMPARE(p.Engine().ModelCount(), 0);
  }

  // The offer accepted: the synchronisation window gets the page's inputs and output, in front,
  // and the page's lists are emptied.
  void acceptedSynchronizationOffer() {
    ScopedRecordingPrompter prompter;
    TPlant plant;
    TPlantWindow p(plant);
    TFormSync sync(&p.W);
    sync.Attach(p.Project, p.W.SeriesTree());
    FormSync = &sync;
    TStatisticSeries shifted = SeriesOfY(plant.X1);
    for (int i = 0; i < shifted.Count(); ++i) shifted.SetXValue(i, kStart + i + 0.5);
    shifted.Title = "late";
    p.Project.AddSeries(shifted, false, true);
    DropSeries(p.W, *p.Page.ListBox4, {4});
    prompter->QueueConfirm(true);
    QVERIFY(p.RunIntervalModels());
    FormSync = nullptr;
    QCOMPARE(ListTexts(*sync.ListBox1),
             (QStringList{QStringLiteral("x1"), QStringLiteral("x2"), QStringLiteral("late")}));
    QCOMPARE(ListTexts(*sync.ListBox2), QStringList{QStringLiteral("y")});
    QVERIFY(sync.isVisible());
    QCOMPARE(p.Page.ListBox1->count(), 0);
    QCOMPARE(p.Page.ListBox4->count(), 0);
  }

  // "Отчет" writes the averaged model's report at the name the dialog gives: its structure, its
  // formula and the metrics the page shows.
  void reportOfTheAveragedModel() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    TempDir dir;
    TPlantWindow p;
    QVERIFY(p.RunIntervalModels());
    p.ClickRowHeader(1);
    p.ClickRowHeader(2);
    QVERIFY(p.RunAverage());
    dialogs->QueueFileName(QString::fromStdString(dir / "avg.htm"));
    QTest::mouseClick(p.Page.Button17, Qt::LeftButton);
    QVERIFY(prompter->Texts().empty());
    QCOMPARE(dialogs->Requests().back().Options.Filter, p.W.SaveDialog1.Filter);
    const std::filesystem::path html = dir.Path() / "avg" / "avg.htm.html";
    QVERIFY(std::filesystem::exists(html));
    const std::string text = ReadTextFile(html.string());
    const TStaticModel& averaged = *p.Engine().AveragedModel;
    for (const std::string& expected : {std::string("y=A1*X1 + A2*X2 + A0"), averaged.GetFormula(),
                                        p.Page.StringGrid2->Cells(1, 1).toStdString(),
                                        p.Page.StringGrid2->Cells(1, 9).toStdString()})
      QVERIFY2(text.find(expected) != std::string::npos, expected.c_str());
    QVERIFY(std::filesystem::exists(dir.Path() / "avg" / "data" / "educationPlot.bmp"));
  }

  // A rising output ends at the plot's upper right corner, under a legend laid over the plot: the
  // chart's legend stands clear of its plot.
  void legendClearOfThePlot() {
    ScopedRecordingPrompter prompter;
    TPlant plant;
    for (std::size_t i = 0; i < plant.Y.size(); ++i) {
      plant.X1[i] += 0.5 * static_cast<double>(i);
      plant.Y[i] = 2 * plant.X1[i] - plant.X2[i] + 3;
    }
    TPlantWindow p(plant);
    QVERIFY(p.RunIntervalModels());
    p.ClickRowHeader(1);
    p.ClickRowHeader(2);
    QVERIFY(p.RunAverage());
    p.Page.PageControl5->setCurrentWidget(p.Page.TabSheet16);
    QString why;
    QVERIFY2(LegendClearOfPlot(*p.Page.Chart10, why), qPrintable(why));
    QVERIFY(prompter->Texts().empty());
  }

  // ClearAll takes the lists, the table and the averaged state back.
  void clearAllEmptiesThePage() {
    ScopedRecordingPrompter prompter;
    TPlantWindow p;
    QVERIFY(p.RunIntervalModels());
    p.ClickRowHeader(1);
    QVERIFY(p.RunAverage());
    p.W.ClearAll();
    QCOMPARE(p.Page.ListBox1->count(), 0);
    QCOMPARE(p.Page.ListBox4->count(), 0);
    QCOMPARE(p.Page.Edit14->text(), QString());
    QCOMPARE(p.Page.Chart10->SeriesCount(), 0);
    QVERIFY(p.Table.RowCount() <= 2);
    QVERIFY(!p.Engine().AveragedValid);
  }

  void structureText() {
    QCOMPARE(TAveragedModelPage::StructureText(3, true),
             std::string("y=A1*X1 + A2*X2 + A3*X3 + A0"));
    QCOMPARE(TAveragedModelPage::StructureText(1, false), std::string("y=A1*X1 "));
  }
};

KORVEL_REGISTER_QT_TEST(AveragedModelPageTest);

#include "AveragedModelPageTest.moc"
