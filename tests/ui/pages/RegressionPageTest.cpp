#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDropEvent>
#include <QImage>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/classStaticIdent.h"
#include "analysis/root/classKorvel.h"
#include "core/series/uCompHelper.h"
#include "core/text/TextFiles.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/SeriesPoints.h"
#include "tests/support/TempDir.h"
#include "tests/ui/LegendPlace.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingJobRunner.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "tests/ui/SeriesDrops.h"
#include "tests/ui/WholeGrid.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fViewStatModel.h"
#include "ui/pages/pageRegression.h"
#include "ui/reports/ReportPictures.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace fs = std::filesystem;

namespace {

constexpr int kJobTimeout = 20000;  // ms
constexpr double kDay0 = 45000;
constexpr double kMinute = 1.0 / 1440;

bool WaitForJobs(const TFormMain& w) {
  return QTest::qWaitFor([&w] { return !w.JobRunning(); }, kJobTimeout);
}

void AddSeries(TFormMain& w, const std::string& title, const std::vector<double>& xs,
               const std::vector<double>& ys) {
  TStatisticSeries series = SeriesOf(xs, ys);
  series.Title = title;
  w.Korvel->Project().AddSeries(series, false, true);
}

// A drag from the series tree with nodes `nodes` selected in that order, dropped on `target`.
bool DropSeries(TFormMain& w, QWidget& target, const std::vector<int>& nodes) {
  return DropSeriesNodes(*w.PanelWorkSpace->TreeView1, target, nodes);
}

QStringList Texts(std::initializer_list<const char*> texts) {
  QStringList list;
  for (const char* text : texts) list << QString::fromUtf8(text);
  return list;
}

QStringList Items(const QListWidget& list) {
  QStringList texts;
  for (int row = 0; row < list.count(); ++row) texts << list.item(row)->text();
  return texts;
}

QList<bool> Ticks(const QListWidget& list) {
  QList<bool> ticks;
  for (int row = 0; row < list.count(); ++row)
    ticks << (list.item(row)->checkState() == Qt::Checked);
  return ticks;
}

void Tick(QListWidget& list, const QList<bool>& ticks) {
  for (int row = 0; row < list.count(); ++row)
    list.item(row)->setCheckState(ticks.value(row) ? Qt::Checked : Qt::Unchecked);
}

QStringList Column(const TStringGrid& grid, int col) {
  QStringList texts;
  for (int row = 0; row < grid.RowCount(); ++row) texts << grid.Cells(col, row);
  return texts;
}

QStringList MetricTexts(const QString& caption, const arrayOfExtended& metrics) {
  QStringList texts{caption};
  for (int row = 1; row <= kRegressionMetricRows; ++row)
    texts << QString::fromStdString(RegressionMetricText(metrics, row));
  return texts;
}

// The main window, shown, with the regression page's interval lists filled from the chart; the
// page's jobs run on the window's worker, as in the program.
struct Window {
  Window() {
    InstallMainWindowJobRunner(w);
    w.resize(1400, 900);
    w.show();
    w.FragmentChart->NewFragmentKind = TFragment::kGood;
  }
  ~Window() { InstallDialogJobRunner(previousRunner); }
  void Interval(const std::string& name, double start, double end) {
    w.FragmentChart->AddNamedFragment(name, TFragment::kGood, start, end);
  }
  TRegressionPage& Page() {
    w.PageControl1->setCurrentIndex(kStartPageIndex);
    w.PageControl1->setCurrentIndex(kRegressionPageIndex);
    return *w.TabSheet5;
  }
  void Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    QVERIFY(WaitForJobs(w));
  }
  TDialogJobRunner previousRunner = InstallDialogJobRunner({});
  TFormMain w;
};

// A plant of two inputs and an output Y = 2*X1 - 3*X2 + 5 + a small disturbance, sampled every
// minute over two intervals "A" (points 0-99) and "B" (points 100-199).
void AddPlant(Window& window) {
  std::vector<double> xs, x1, x2, y;
  for (int i = 0; i < 200; ++i) {
    xs.push_back(kDay0 + i * kMinute);
    x1.push_back(std::sin(i * 0.1) * 10);
    x2.push_back(std::cos(i * 0.07) * 4 + i * 0.01);
    y.push_back(2 * x1.back() - 3 * x2.back() + 5 + std::sin(i * 1.7) * 0.3);
  }
  AddSeries(window.w, "X1", xs, x1);
  AddSeries(window.w, "X2", xs, x2);
  AddSeries(window.w, "Y", xs, y);
  window.Interval("A", xs[0], xs[99]);
  window.Interval("B", xs[100], xs[199]);
}

// A fourth series "Off" whose stamps lie 0.002 days after the plant's: not synchronised with Y.
void AddOffSeries(Window& window) {
  std::vector<double> shifted, ys;
  for (int i = 0; i < 200; ++i) {
    shifted.push_back(kDay0 + i * kMinute + 0.002);
    ys.push_back(i);
  }
  AddSeries(window.w, "Off", shifted, ys);
}

// The plant on the page: Y dropped as the output, X1 and X2 as the inputs.
TRegressionPage& PlantOnThePage(Window& window) {
  AddPlant(window);
  TRegressionPage& page = window.Page();
  if (!DropSeries(window.w, *page.ListBox2, {2}) || !DropSeries(window.w, *page.ListBox3, {0, 1}))
    qFatal("the plant's series do not drop on the regression page");
  return page;
}

}  // namespace

class RegressionPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  // The user drops the output and the inputs, trains on "A", tests on "B", stores the model twice
  // and writes the report: formula and metrics are those of the engine run alone.
  void identifyTestStoreAndReport() {
    ScopedRecordingPrompter prompter;
    ScopedRecordingStandardDialogs dialogs;
    TempDir dir;
    Window window;
    TFormMain& w = window.w;
    AddPlant(window);
    TRegressionPage& page = window.Page();
    QCOMPARE(Items(*page.CheckListBox1), Texts({"A", "B"}));
    QCOMPARE(Ticks(*page.CheckListBox1), (QList<bool>{true, true}));
    QCOMPARE(Ticks(*page.CheckListBox2), (QList<bool>{false, false}));

    QVERIFY(DropSeries(w, *page.ListBox2, {0}));
    QVERIFY(DropSeries(w, *page.ListBox2, {2}));  // a second drop replaces the first
    QVERIFY(DropSeries(w, *page.ListBox3, {0, 1}));
    QVERIFY(DropSeries(w, *page.ListBox3, {1}));  // already listed
    QCOMPARE(Items(*page.ListBox2), Texts({"Y"}));
    QCOMPARE(Items(*page.ListBox3), Texts({"X1", "X2"}));

    Tick(*page.CheckListBox1, {true, false});
    window.Click(page.Button2);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});

    TProject& project = w.Korvel->Project();
    TStaticIdentificationAll alone;
    const ArrayOfStatSeries inputs{project.Series[0].get(), project.Series[1].get()};
    alone.Identify({project.Intervals[0]}, inputs, *project.Series[2], true,
                   TRegressionPage::kIdentificationTolerance);
    QVERIFY(alone.Identified);
    arrayOfExtended trained;
    alone.Model.Evaluate(SeriesList(alone.InputCopies), *alone.OutputCopy, trained);
    const QString formula = QString::fromStdString(alone.Model.GetFormula());
    QCOMPARE(page.Edit12->text(), formula);
    QCOMPARE(page.Edit13->text(), formula);
    // Read from its start where the field is narrower than the formula.
    QCOMPARE(page.Edit12->cursorPosition(), 0);
    QCOMPARE(page.Edit13->cursorPosition(), 0);
    QCOMPARE(Column(*page.StringGrid1, 1), MetricTexts(QStringLiteral("Значение"), trained));
    QVERIFY(std::abs(alone.Model.Coefficients[1] - 2) < 0.05);
    QCOMPARE(page.Chart8->SeriesCount(), 2);
    QCOMPARE(page.Chart8->SeriesAt(0).Data().Title, std::string("Выходное значение"));
    QCOMPARE(page.Chart8->SeriesAt(0).Data().Appearance.SeriesColor, clBlue);
    QCOMPARE(page.Chart8->SeriesAt(1).Data().Title, std::string("Расчетное значение"));
    QCOMPARE(page.Chart8->SeriesAt(1).Data().Appearance.SeriesColor, clRed);
    QCOMPARE(page.Chart8->SeriesAt(0).Data().Count(), 100);
    QVERIFY(page.Chart8->AxesVisible());

    // The report needs a test of this model first.
    window.Click(page.Button13);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Необходимо выполнить тестовый просчет!"});
    prompter->Clear();

    Tick(*page.CheckListBox2, {false, true});
    window.Click(page.Button12);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});
    arrayOfExtended tested;
    QVERIFY(alone.Test({project.Intervals[1]}, SeriesList(alone.Inputs), *alone.Output, tested,
                       TRegressionPage::kTestTolerance) != nullptr);
    QCOMPARE(Column(*page.StringGrid8, 1), MetricTexts(QStringLiteral("Все интервалы"), tested));
    QCOMPARE(page.StringGrid8->ColCount(), 3);
    arrayOfExtended onB;
    ArrayOfStatSeries subInputs{project.IntervalSeries[0][1].get(),
                                project.IntervalSeries[1][1].get()};
    alone.Model.Evaluate(subInputs, *project.IntervalSeries[2][1], onB);
    QCOMPARE(Column(*page.StringGrid8, 2), MetricTexts(QStringLiteral("B"), onB));
    QCOMPARE(page.Chart9->SeriesCount(), 2);
    QCOMPARE(page.Chart9->SeriesAt(0).Data().Count(), 100);
    // Both metric grids show every row and every text whole, as each tab is shown.
    QString cut;
    page.PageControl4->setCurrentWidget(page.TabSheet13);
    QTRY_VERIFY2(ShowsEveryCellWhole(*page.StringGrid8, cut), qPrintable(cut));
    page.PageControl4->setCurrentWidget(page.TabSheet12);
    QTRY_VERIFY2(ShowsEveryCellWhole(*page.StringGrid1, cut), qPrintable(cut));

    // Stored twice under an empty name: "model", then a unique "model (1)".
    std::vector<std::string> proposed;
    page.AskModelName = [&proposed](std::string& name) {
      proposed.push_back(name);
      name.clear();
      return true;
    };
    QTest::mouseClick(page.SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(page.SpeedButton10, Qt::LeftButton);
    QCOMPARE(proposed, (std::vector<std::string>{"Y", "model"}));
    QCOMPARE(project.StaticModelCount(), 2);
    QCOMPARE(project.StaticModels[0]->Name, std::string("model"));
    QCOMPARE(project.StaticModels[1]->Name, std::string("model (1)"));
    QCOMPARE(project.StaticModels[1]->GetFormula(), formula.toStdString());
    QCOMPARE(w.PanelWorkSpace->TreeView3->topLevelItemCount(), 2);

    dialogs->QueueFileName(QString::fromStdString(dir / "plant.txt"));
    window.Click(page.Button13);
    const fs::path report = dir.Path() / "plant";
    QVERIFY(fs::is_regular_file(report / "plant.txt.html"));
    // Both pictures at the size the report shows them, not at the charts' sizes on the page.
    QVERIFY(page.Chart8->size() != kReportPictureSize && page.Chart9->size() != kReportPictureSize);
    for (const char* picture : {"educationPlot.bmp", "testPlot.bmp"})
      QCOMPARE(QImage(QString::fromStdString((report / "data" / picture).string())).size(),
               kReportPictureSize);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});
    QVERIFY(ReadTextFile((report / "plant.txt.html").string())
                .find("<td style=\"width: 100%;\">y=A1*X1 + A2*X2 + A0</td>") != std::string::npos);

    // A new identification needs a new test before a report.
    window.Click(page.Button2);
    QCOMPARE(page.Chart9->SeriesCount(), 0);
    QCOMPARE(page.StringGrid8->Cells(1, 1), QString());
    window.Click(page.Button13);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Необходимо выполнить тестовый просчет!"});
  }

  // Pressed again and again on intervals of the same and of other sizes (the chart's previous
  // series lend their memory to the next run's): the chart shows, to the bit, the series and
  // drawings a first run makes, and the grid the engine's metrics.
  void repeatedIdentificationsShowWhatAFreshRunShows() {
    Window window;
    TFormMain& w = window.w;
    TRegressionPage& page = PlantOnThePage(window);
    TProject& project = w.Korvel->Project();
    const ArrayOfStatSeries inputs{project.Series[0].get(), project.Series[1].get()};
    const auto sameBits = [](const auto& a, const auto& b) {
      return std::memcmp(&a, &b, sizeof a) == 0;
    };
    for (const QList<bool>& ticks : {QList<bool>{true, false}, QList<bool>{true, true},
                                     QList<bool>{false, true}, QList<bool>{true, true}}) {
      Tick(*page.CheckListBox1, ticks);
      window.Click(page.Button2);
      ArrayOfFragment fragments;
      for (int k = 0; k < 2; ++k)
        if (ticks[k]) fragments.push_back(project.Intervals[static_cast<std::size_t>(k)]);
      TStaticIdentificationAll alone;
      alone.Identify(fragments, inputs, *project.Series[2], true,
                     TRegressionPage::kIdentificationTolerance);
      QVERIFY(alone.Identified);
      arrayOfExtended metrics;
      TDrawnSeries modelled;
      modelled.Series =
          alone.Model.Evaluate(SeriesList(alone.InputCopies), *alone.OutputCopy, metrics);
      modelled.Drawing = MakeChartPoints(modelled.Series->Points());
      QCOMPARE(Column(*page.StringGrid1, 1), MetricTexts(QStringLiteral("Значение"), metrics));
      const TDrawnSeries expected[] = {DrawnCopy(*alone.OutputCopy), std::move(modelled)};
      QCOMPARE(page.Chart8->SeriesCount(), 2);
      for (int i = 0; i < 2; ++i) {
        const TChartSeries& shown = page.Chart8->SeriesAt(i);
        const TStatisticSeries& data = shown.Data();
        TStatisticSeries want;
        CopyStatisticSeries(want, *expected[i].Series);
        want.Title = data.Title;
        want.Appearance.SeriesColor = data.Appearance.SeriesColor;
        want.Appearance.ShowPoints = false;  // the box is not ticked
        QCOMPARE(data.Title, std::string(i == 0 ? "Выходное значение" : "Расчетное значение"));
        QVERIFY(data.Appearance == want.Appearance);
        QCOMPARE(data.IsLab, want.IsLab);
        QVERIFY(!data.HasPointColors());
        QVERIFY(SameBitsExtended(data.Mean, want.Mean) &&
                SameBitsExtended(data.Variance, want.Variance));
        QCOMPARE(data.Count(), want.Count());
        QVERIFY(std::memcmp(data.Points().data(), want.Points().data(),
                            data.Points().size_bytes()) == 0);
        const QCPGraphDataContainer& drawn = *shown.Graph()->data();
        const QCPGraphDataContainer& made = *expected[i].Drawing.Data;
        QCOMPARE(drawn.size(), made.size());
        for (int k = 0; k < drawn.size(); ++k)
          QVERIFY(sameBits(drawn.at(k)->key, made.at(k)->key) &&
                  sameBits(drawn.at(k)->value, made.at(k)->value));
        QVERIFY(sameBits(shown.Extent().YMin, expected[i].Drawing.Extent.YMin) &&
                sameBits(shown.Extent().YMax, expected[i].Drawing.Extent.YMax));
      }
    }
  }

  // Without "Учитывать свободный член" the model has no free term: formula and metrics are those
  // of the engine run alone without one.
  void withoutTheFreeTerm() {
    ScopedRecordingPrompter prompter;
    Window window;
    TFormMain& w = window.w;
    TRegressionPage& page = PlantOnThePage(window);
    Tick(*page.CheckListBox1, {true, false});
    page.CheckBox11->setChecked(false);
    window.Click(page.Button2);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});

    TProject& project = w.Korvel->Project();
    TStaticIdentificationAll alone;
    alone.Identify({project.Intervals[0]}, {project.Series[0].get(), project.Series[1].get()},
                   *project.Series[2], false, TRegressionPage::kIdentificationTolerance);
    QVERIFY(alone.Identified);
    QVERIFY(!alone.Model.HasFreeTerm);
    QVERIFY(!w.Korvel->StaticIdentAll().Model.HasFreeTerm);
    QCOMPARE(page.Edit12->text(), QString::fromStdString(alone.Model.GetFormula()));
    arrayOfExtended trained;
    alone.Model.Evaluate(SeriesList(alone.InputCopies), *alone.OutputCopy, trained);
    QCOMPARE(Column(*page.StringGrid1, 1), MetricTexts(QStringLiteral("Значение"), trained));
  }

  // The model-name dialog proposes the model's name; the name typed there is the stored one.
  void storingThroughTheNameDialog() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner runner;
    Window window;
    TFormSaveModel dialog;
    FormSaveModel = &dialog;
    AddPlant(window);
    TRegressionPage& page = window.Page();
    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 1}));
    window.Click(page.Button2);
    QString proposed;
    runner.Queue([&proposed](QDialog& shown) {
      auto& names = dynamic_cast<TFormSaveModel&>(shown);
      proposed = names.Edit1->text();
      names.Edit1->setText(QStringLiteral("Печь 1"));
      return static_cast<int>(QDialog::Accepted);
    });
    QTest::mouseClick(page.SpeedButton10, Qt::LeftButton);
    QTest::mouseClick(page.SpeedButton10, Qt::LeftButton);  // cancelled: nothing stored
    FormSaveModel = nullptr;
    QCOMPARE(proposed, QStringLiteral("Y"));
    const TProject& project = window.w.Korvel->Project();
    QCOMPARE(project.StaticModelCount(), 1);
    QCOMPARE(project.StaticModels[0]->Name, std::string("Печь 1"));
  }

  // The checks before any work, each overwriting the one before, and those of the test.
  void messagesBeforeTheWork_data() {
    QTest::addColumn<bool>("tick");
    QTest::addColumn<bool>("output");
    QTest::addColumn<bool>("inputs");
    QTest::addColumn<bool>("emptyOutput");
    QTest::addColumn<QString>("message");
    QTest::newRow("nothing at all")
        << false << false << false << false << QStringLiteral("Нет входных перменных!");
    QTest::newRow("no interval") << false << true << true << false
                                 << QStringLiteral("Выберите хотя бы 1 интервал!");
    QTest::newRow("no output") << true << false << true << false
                               << QStringLiteral("Нет выходной перменной!");
    QTest::newRow("no output, no interval")
        << false << false << true << false << QStringLiteral("Нет выходной перменной!");
    QTest::newRow("empty output") << true << true << true << true
                                  << QStringLiteral("Пустой выходной ряд!");
  }
  void messagesBeforeTheWork() {
    QFETCH(bool, tick);
    QFETCH(bool, output);
    QFETCH(bool, inputs);
    QFETCH(bool, emptyOutput);
    QFETCH(QString, message);
    ScopedRecordingPrompter prompter;
    Window window;
    AddPlant(window);
    AddSeries(window.w, "Empty", {}, {});
    TRegressionPage& page = window.Page();
    if (output) QVERIFY(DropSeries(window.w, *page.ListBox2, {emptyOutput ? 3 : 2}));
    if (inputs) QVERIFY(DropSeries(window.w, *page.ListBox3, {0}));
    Tick(*page.CheckListBox1, {tick, tick});
    window.Click(page.Button2);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{message.toStdString()});
    QVERIFY(!window.w.Korvel->StaticIdentAll().Identified);
    QVERIFY(!page.Chart8->AxesVisible());

    prompter->Clear();
    window.Click(page.Button12);
    QCOMPARE(prompter->Texts(),
             std::vector<std::string>{"Сначала произведите идентификацию модели."});
  }

  // Per interval: "-" where the output has fewer than 3 points or an input is off the output's
  // time grid there, while "Все интервалы" rates the model over all of them together.
  void perIntervalColumns() {
    ScopedRecordingPrompter prompter;
    Window window;
    const auto at = [](std::initializer_list<double> offsets) {
      std::vector<double> xs;
      for (const double offset : offsets) xs.push_back(kDay0 + offset);
      return xs;
    };
    // Training on "D" (exact), tested on "A", "B" and "C". Over A and B together the input's
    // points pair with the output's within the test's tolerance, but the point at 1.0 of the
    // output falls into A and its partner at 1.005 into B.
    const std::vector<double> out =
        at({0.2, 0.4, 0.6, 1.0, 1.2, 1.4, 1.6, 2.6, 2.8, 3.1, 3.3, 3.5});
    const std::vector<double> in =
        at({0.2, 0.4, 0.6, 1.005, 1.2, 1.4, 1.6, 2.6, 2.8, 3.1, 3.3, 3.5});
    AddSeries(window.w, "X", in, {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12});
    AddSeries(window.w, "Y", out, {3, 5, 7, 9, 11, 13, 15, 17, 19, 21, 23, 25});
    window.Interval("A", kDay0, kDay0 + 1);
    window.Interval("B", kDay0 + 1.004, kDay0 + 2);
    window.Interval("C", kDay0 + 2.5, kDay0 + 2.9);
    window.Interval("D", kDay0 + 3, kDay0 + 4);
    TRegressionPage& page = window.Page();
    QVERIFY(DropSeries(window.w, *page.ListBox2, {1}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0}));
    Tick(*page.CheckListBox1, {false, false, false, true});
    window.Click(page.Button2);
    QVERIFY(window.w.Korvel->StaticIdentAll().Identified);
    Tick(*page.CheckListBox2, {true, true, true, false});
    window.Click(page.Button12);
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});
    QCOMPARE(page.StringGrid8->ColCount(), 5);
    QCOMPARE(page.StringGrid8->Cells(1, 1), QStringLiteral("1"));  // R² over A, B and C
    const QStringList dashes(kRegressionMetricRows, QStringLiteral("-"));
    QCOMPARE(Column(*page.StringGrid8, 2), Texts({"A (ряды не синхронизированы)"}) + dashes);
    QCOMPARE(Column(*page.StringGrid8, 3), Texts({"B (ряды не синхронизированы)"}) + dashes);
    QCOMPARE(Column(*page.StringGrid8, 4), Texts({"C (недостаточно точек)"}) + dashes);

    // Once the model's input has left the project the model is not tested: its intervals' ratings
    // would read series that are gone.
    prompter->QueueConfirm(true);
    window.w.PanelWorkSpace->TreeView1->SelectIndex(0);
    window.w.N15Click();  // "Удалить ряд" X
    QCOMPARE(window.w.Korvel->Project().SeriesCount(), 1);
    const QStringList before = Column(*page.StringGrid8, 1);
    window.Click(page.Button12);
    QCOMPARE(prompter->Texts().back(), std::string(kModelSeriesGoneText));
    QCOMPARE(Column(*page.StringGrid8, 1), before);
  }

  // The offer comes when the check of this identification dropped an input, and OK hands the
  // page's series to the synchronisation window and empties the lists; an identification that
  // stopped before the check offers nothing, whatever the one before found.
  void synchronisationOffer() {
    ScopedRecordingPrompter prompter;
    Window window;
    AddPlant(window);
    AddOffSeries(window);
    window.Interval("Z", kDay0 + 10, kDay0 + 11);  // no point of any series
    TRegressionPage& page = window.Page();
    std::vector<std::pair<std::vector<int>, int>> offers;
    page.OfferSynchronization = [&offers](const std::vector<int>& inputs, int output) {
      offers.emplace_back(inputs, output);
    };
    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 3}));
    Tick(*page.CheckListBox1, {true, true, false});
    prompter->QueueConfirm(false);
    window.Click(page.Button2);
    QVERIFY(window.w.Korvel->StaticIdentAll().Identified);
    const auto entries = prompter->Entries();
    QCOMPARE(entries.size(), std::size_t{2});
    QCOMPARE(entries[0].Kind, RecordingPrompter::Entry::What::CheckBoxWarning);
    QCOMPARE(entries[1].Text, std::string("Некоторые входные ряды не синхронизированы с "
                                          "выходным. Запустить модуль синхронизации?"));
    QVERIFY(offers.empty());
    QCOMPARE(page.ListBox3->count(), 2);  // Cancel keeps the lists

    prompter->Clear();
    Tick(*page.CheckListBox1, {false, false, true});
    window.Click(page.Button2);
    QCOMPARE(prompter->Texts(),
             (std::vector<std::string>{"Колличество точек выходного ряда на данных интервалах "
                                       "меньше 2. Расчет не проведен.",
                                       "Ошибка расчета!"}));

    prompter->Clear();
    Tick(*page.CheckListBox1, {true, false, false});
    window.Click(page.Button2);  // the offer answered OK by default
    QCOMPARE(offers.size(), std::size_t{1});
    QCOMPARE(offers[0].first, (std::vector<int>{0, 3}));
    QCOMPARE(offers[0].second, 2);
    QCOMPARE(page.ListBox2->count(), 0);
    QCOMPARE(page.ListBox3->count(), 0);
  }

  // The identification and the test are the page's jobs on the window's worker, each with the
  // progress window and its "Отмена"; the identification's result, and with it the
  // synchronisation offer, comes after the busy lock is given back.
  void identificationAndTestAreJobs() {
    ScopedRecordingPrompter prompter;
    Window window;
    AddPlant(window);
    AddOffSeries(window);
    TRegressionPage& page = window.Page();
    ScopedRecordingJobRunner jobs;
    std::vector<bool> lockedAtOffer;
    page.OfferSynchronization = [&](const std::vector<int>&, int) {
      lockedAtOffer.push_back(window.w.UILocked());
    };
    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 3}));
    window.Click(page.Button2);
    QVERIFY(window.w.Korvel->StaticIdentAll().Identified);
    QCOMPARE(lockedAtOffer, std::vector<bool>{false});
    Tick(*page.CheckListBox2, {true, true});
    window.Click(page.Button12);
    QCOMPARE(page.Chart9->SeriesCount(), 2);
    QCOMPARE(jobs.Jobs().size(), std::size_t{2});
    for (const auto& job : jobs.Jobs()) QVERIFY(job.ShowProgress && job.CanCancel);
  }

  // The interval lists follow a recommit of the work intervals, each name keeping its ticks; a
  // deleted series leaves the series lists and the others keep naming theirs.
  void listsFollowTheProject() {
    ScopedRecordingPrompter prompter;
    Window window;
    AddPlant(window);
    TRegressionPage& page = window.Page();
    Tick(*page.CheckListBox1, {false, true});
    Tick(*page.CheckListBox2, {false, true});
    window.Interval("0", kDay0 - 1, kDay0 - 0.5);
    window.Page();
    QCOMPARE(Items(*page.CheckListBox1), Texts({"0", "A", "B"}));
    QCOMPARE(Ticks(*page.CheckListBox1), (QList<bool>{true, false, true}));
    QCOMPARE(Ticks(*page.CheckListBox2), (QList<bool>{false, false, true}));

    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 1}));
    prompter->QueueConfirm(true);
    window.w.PanelWorkSpace->TreeView1->SelectIndex(0);
    window.w.N15Click();  // "Удалить ряд" X1
    QCOMPARE(Items(*page.ListBox3), Texts({"X2"}));
    QCOMPARE(ListedSeriesIndex(*page.ListBox3, 0), 0);
    QCOMPARE(ListedSeriesIndex(*page.ListBox2, 0), 1);
    page.ListBox3->item(0)->setSelected(true);
    window.w.TabSheet5->ListBox3DblClick();
    QCOMPARE(page.ListBox3->count(), 0);
  }

  // "Маркеры" beside each chart switches that chart's markers only.
  void markersPerChart() {
    ScopedRecordingPrompter prompter;
    Window window;
    AddPlant(window);
    TRegressionPage& page = window.Page();
    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 1}));
    window.Click(page.Button2);
    Tick(*page.CheckListBox2, {true, true});
    window.Click(page.Button12);
    const auto markers = [](const TChart& chart) {
      QList<bool> shown;
      for (int i = 0; i < chart.SeriesCount(); ++i)
        shown << chart.SeriesAt(i).Data().Appearance.ShowPoints;
      return shown;
    };
    page.CheckBox4->setChecked(true);
    QCOMPARE(markers(*page.Chart8), (QList<bool>{true, true}));
    QCOMPARE(markers(*page.Chart9), (QList<bool>{false, false}));
    page.CheckBox3->setChecked(true);
    page.CheckBox4->setChecked(false);
    QCOMPARE(markers(*page.Chart8), (QList<bool>{false, false}));
    QCOMPARE(markers(*page.Chart9), (QList<bool>{true, true}));
  }

  // Rising curves end at the plot's upper right corner, under a legend laid over the plot: the
  // legends of both charts stand clear of their plots, each as its tab shows it.
  void legendsClearOfThePlots() {
    ScopedRecordingPrompter prompter;
    Window window;
    std::vector<double> xs, x1, x2, y;
    for (int i = 0; i < 200; ++i) {
      xs.push_back(kDay0 + i * kMinute);
      x1.push_back(i);
      x2.push_back(std::sqrt(i) + std::sin(i * 0.3));
      y.push_back(2 * x1.back() + 3 * x2.back() + std::sin(i * 1.7));
    }
    AddSeries(window.w, "X1", xs, x1);
    AddSeries(window.w, "X2", xs, x2);
    AddSeries(window.w, "Y", xs, y);
    window.Interval("A", xs[0], xs[99]);
    window.Interval("B", xs[100], xs[199]);
    TRegressionPage& page = window.Page();
    QVERIFY(DropSeries(window.w, *page.ListBox2, {2}));
    QVERIFY(DropSeries(window.w, *page.ListBox3, {0, 1}));
    Tick(*page.CheckListBox1, {true, false});
    window.Click(page.Button2);
    QString why;
    QVERIFY2(LegendClearOfPlot(*page.Chart8, why), qPrintable(why));
    page.PageControl4->setCurrentWidget(page.TabSheet13);
    Tick(*page.CheckListBox2, {false, true});
    window.Click(page.Button12);
    QVERIFY2(LegendClearOfPlot(*page.Chart9, why), qPrintable(why));
    QVERIFY(prompter->Texts().empty());
  }

  // "Открыть" on a stored model shows the viewer on a copy of it.
  void viewerShowsTheStoredModel() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner runner;
    Window window;
    TStaticModel model;
    model.Name = "M";
    model.OutputName = "Y";
    model.InputNames = {"X1", "X2"};
    model.InputCount = 2;
    model.CoefCount = 4;
    model.Coefficients = {0, 1.5, -2, 3};
    model.HasFreeTerm = true;
    model.FreeTerm = 3;
    model.R2 = 0.975;
    model.R2Adjusted = 0.5;
    window.w.Korvel->Project().AddStaticModel(model, true);
    QString formula, name, output, grid;
    QStringList inputs;
    runner.Queue([&](QDialog& dialog) {
      auto& viewer = dynamic_cast<TFormViewStatModel&>(dialog);
      window.w.Korvel->Project().ClearStaticModels();  // the viewer keeps its own copy
      formula = viewer.Edit1->text();
      name = viewer.Label3->text();
      output = viewer.ListBox1->item(0)->text();
      inputs = Items(*viewer.ListBox2);
      grid = Column(*viewer.StringGrid1, 0).join(QLatin1Char('|')) + QLatin1Char('|') +
             Column(*viewer.StringGrid1, 1).join(QLatin1Char('|'));
      return static_cast<int>(QDialog::Accepted);
    });
    window.w.PanelWorkSpace->TreeView3->SelectIndex(0);
    window.w.N19Click();
    QCOMPARE(runner.Shown().size(), std::size_t{1});
    QCOMPARE(formula, QString::fromStdString(model.GetFormula()));
    QCOMPARE(name, QStringLiteral("M"));
    QCOMPARE(output, QStringLiteral("Y"));
    QCOMPARE(inputs, Texts({"X1", "X2"}));
    QCOMPARE(grid, QStringLiteral("R2|R2(нормированный)|0.975|0.5"));
  }

  void structureText_data() {
    QTest::addColumn<int>("inputs");
    QTest::addColumn<bool>("freeTerm");
    QTest::addColumn<QString>("text");
    QTest::newRow("two inputs, free term") << 2 << true << QStringLiteral("y=A1*X1 + A2*X2 + A0");
    QTest::newRow("two inputs") << 2 << false << QStringLiteral("y=A1*X1 + A2*X2 ");
    QTest::newRow("one input, free term") << 1 << true << QStringLiteral("y=A1*X1 + A0");
    QTest::newRow("three inputs") << 3 << false << QStringLiteral("y=A1*X1 + A2*X2 + A3*X3 ");
  }
  void structureText() {
    QFETCH(int, inputs);
    QFETCH(bool, freeTerm);
    QFETCH(QString, text);
    TStaticModel model;
    model.HasFreeTerm = freeTerm;
    model.CoefCount = inputs + (freeTerm ? 2 : 1);
    QCOMPARE(QString::fromStdString(TRegressionPage::StructureText(model)), text);
  }
};

KORVEL_REGISTER_QT_TEST(RegressionPageTest);

#include "RegressionPageTest.moc"
