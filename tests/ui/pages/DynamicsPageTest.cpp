#include <QCheckBox>
#include <QComboBox>
#include <QCursor>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "analysis/root/classKorvel.h"
#include "core/series/uCompHelper.h"
#include "tests/support/FloatCompare.h"
#include "tests/support/RecordingPrompter.h"
#include "tests/support/ScopedFormatSettings.h"
#include "tests/support/TempDir.h"
#include "tests/ui/QtTestRegistry.h"
#include "tests/ui/RecordingJobRunner.h"
#include "tests/ui/RecordingStandardDialogs.h"
#include "tests/ui/ScopedModalRunner.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fEditDynModel.h"
#include "ui/dialogs/fHelpWs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fShowDynModels.h"
#include "ui/pages/DynamicsCurves.h"
#include "ui/pages/pageDynamics.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classEditingStringGrid.h"

namespace {

constexpr double kMinute = 1.0 / 1440;        // days
constexpr double kNineSeconds = 9.0 / 86400;  // days
constexpr double kStart = 45000;              // a day in 2023

QString Q(const std::string& text) { return QString::fromStdString(text); }
QString Value(long double value) { return Q(FormatValue(value)); }

// A step input: a new random level every 4 samples, so that every structure is identifiable.
std::vector<double> StepInput(int n, unsigned seed = 7) {
  std::mt19937 random(seed);
  std::uniform_real_distribution<double> level(-5, 5);
  std::vector<double> x(static_cast<std::size_t>(n));
  double current = 0;
  for (int i = 0; i < n; ++i) {
    if (i % 4 == 0) current = level(random);
    x[static_cast<std::size_t>(i)] = current;
  }
  return x;
}

// y[t] = a·y[t−1] + b·x[t−delay] + c, from y = 0.
std::vector<double> FirstOrderPlant(const std::vector<double>& x, double a, double b, double c,
                                    int delay) {
  std::vector<double> y(x.size(), 0.0);
  for (std::size_t t = 1; t < x.size(); ++t) {
    const double input = t >= static_cast<std::size_t>(delay) ? x[t - delay] : 0.0;
    y[t] = a * y[t - 1] + b * input + c;
  }
  return y;
}

std::vector<double> Stamps(int n, double step) {
  std::vector<double> xs;
  for (int i = 0; i < n; ++i) xs.push_back(kStart + i * step);
  return xs;
}

bool Near(long double a, long double b, long double tolerance) {
  return std::fabs(static_cast<double>(a - b)) <= tolerance;
}

// The main window with its dynamics page open, the page's dialogs in their globals, series and one
// work interval over all of them, sampled every `Step` days.
struct TPageWindow {
  double Step = kMinute;
  TFormMain Form;
  TDynamicsPage& Page;
  TFormHelpWs Help{&Form};
  TFormEditDynModel Edit{&Form};
  TFormSaveModel SaveModel{&Form};
  TDialogJobRunner PreviousRunner = InstallDialogJobRunner({});

  TPageWindow() : Page(*Form.TabSheet17) {
    InstallMainWindowJobRunner(Form);  // the jobs run on the worker, as the program runs them
    FormHelpWs = &Help;
    FormEditDynModel = &Edit;
    FormSaveModel = &SaveModel;
    Form.resize(1400, 900);
    Form.show();
  }
  ~TPageWindow() { InstallDialogJobRunner(PreviousRunner); }

  TKorvel& Korvel() { return *Form.Korvel; }
  TDynamicModel& Model() { return Korvel().DynamicIdent().Model; }

  void AddSeries(const std::string& title, const std::vector<double>& ys) {
    TStatisticSeries series;
    const std::vector<double> xs = Stamps(static_cast<int>(ys.size()), Step);
    for (std::size_t i = 0; i < ys.size(); ++i) series.AddXY(xs[i], ys[i]);
    series.Title = title;
    Korvel().Project().AddSeries(series, false, true);
  }
  // A good fragment over the samples [first, last].
  void MarkInterval(int first, int last) {
    Form.FragmentChart->AddFragment(kStart + first * Step - 1e-9, kStart + last * Step + 1e-9);
  }
  void Open() {
    Form.PageControl1->setCurrentIndex(kStartPageIndex);
    Form.PageControl1->setCurrentIndex(kDynamicsPageIndex);
  }
  // The lists picked and the structure set as a user sets them.
  void Choose(int input, int output, int interval, const QString& delay, int orderX, int orderY) {
    Page.ComboBox4->setCurrentIndex(input);
    Page.ComboBox7->setCurrentIndex(output);
    Page.ComboBox3->setCurrentIndex(interval);
    Page.Edit19->setText(delay);
    Page.ComboBox8->setCurrentIndex(orderX);
    Page.ComboBox9->setCurrentIndex(orderY - 1);
  }
  bool Click(QAbstractButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
    return QTest::qWaitFor([this] { return !Form.JobRunning(); }, 20000);
  }
  bool Calculate() { return Click(Page.Button16); }

  TStatisticSeries& Curve(int i) { return Page.Chart11->SeriesAt(i).Data(); }
  QString Metric(int row) const { return Page.StringGrid9->Cells(1, row); }
};

// A first-order plant with a 3-sample dead time, sampled every minute: the window with "x" and "y"
// over 200 points, one interval over them all, the page open.
void FirstOrderSetUp(TPageWindow& w, int points = 200) {
  const std::vector<double> x = StepInput(points);
  w.AddSeries("x", x);
  w.AddSeries("y", FirstOrderPlant(x, 0.8, 0.5, 1.0, 3));
  w.MarkInterval(0, points - 1);
  w.Open();
}

// The gain cell's editor in the coefficient dialog, typed into and confirmed with Enter.
void TypeIntoCell(TFormEditDynModel& dialog, int row, const QString& text) {
  editingStringGrid& grid = dialog.CoefGrid();
  QTest::mouseClick(grid.viewport(), Qt::LeftButton, {}, grid.CellRect(1, row).center());
  QLineEdit* editor = grid.Editor();
  editor->setFocus();
  editor->clear();
  QTest::keyClicks(editor, text);
  QTest::keyClick(editor, Qt::Key_Return);
}

// The chart's four curves of `w` and `fresh` the same to the bit: points, statistics, title and
// appearance of each series, and the graph's points and extent.
void CompareCurves(TPageWindow& w, TPageWindow& fresh, const char* step) {
  QVERIFY2(w.Page.Chart11->SeriesCount() == 4, step);
  for (int i = 0; i < 4; ++i) {
    const TChartSeries& a = w.Page.Chart11->SeriesAt(i);
    const TChartSeries& b = fresh.Page.Chart11->SeriesAt(i);
    QVERIFY2(a.Data().Title == b.Data().Title && a.Data().Appearance == b.Data().Appearance, step);
    QVERIFY2(a.Data().Count() == b.Data().Count(), step);
    for (int k = 0; k < a.Data().Count(); ++k)
      QVERIFY2(SameBits(a.Data().XValue(k), b.Data().XValue(k)) &&
                   SameBits(a.Data().YValue(k), b.Data().YValue(k)),
               step);
    QVERIFY2(SameBitsExtended(a.Data().Mean, b.Data().Mean) &&
                 SameBitsExtended(a.Data().Variance, b.Data().Variance) &&
                 SameBitsExtended(a.Data().Median, b.Data().Median),
             step);
    const QCPGraphDataContainer& ga = *a.Graph()->data();
    const QCPGraphDataContainer& gb = *b.Graph()->data();
    QVERIFY2(ga.size() == gb.size() && ga.size() == a.Data().Count(), step);
    for (int k = 0; k < ga.size(); ++k)
      QVERIFY2(SameBits(ga.at(k)->key, gb.at(k)->key) && SameBits(ga.at(k)->value, gb.at(k)->value),
               step);
    QVERIFY2(SameBits(a.Extent().YMin, b.Extent().YMin) &&
                 SameBits(a.Extent().YMax, b.Extent().YMax) &&
                 SameBits(a.Extent().XMax, b.Extent().XMax),
             step);
  }
  for (int row = 1; row <= 5; ++row) QVERIFY2(w.Metric(row) == fresh.Metric(row), step);
}

}  // namespace

class DynamicsPageTest : public QObject {
  Q_OBJECT

 private Q_SLOTS:
  void init() { settings_ = std::make_unique<ScopedFormatSettings>(); }
  void cleanup() { settings_.reset(); }

  // A first-order plant with dead time identified through the page: gain 2.5, time constant 4
  // minutes and dead time 3 minutes, exactly what the engine alone gives on the same sub-series;
  // the fraction, the exponent, the metrics and the four curves with the ±1.69·RMSE band. The
  // identification runs with the progress window and its "Отмена".
  void firstOrderPlantWithDeadTime() {
    ScopedRecordingPrompter prompter;
    TPageWindow w;
    ScopedRecordingJobRunner jobs;
    FirstOrderSetUp(w);
    QCOMPARE(w.Page.ComboBox4->count(), 2);
    QCOMPARE(w.Page.ComboBox3->count(), 1);
    QCOMPARE(w.Page.ComboBox4->currentIndex(), -1);  // picked by the user only
    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    QVERIFY(w.Calculate());
    QCOMPARE(prompter->Texts(), std::vector<std::string>{});
    QCOMPARE(jobs.Jobs().size(), std::size_t{1});
    QVERIFY(jobs.Jobs()[0].ShowProgress && jobs.Jobs()[0].CanCancel);

    const TDynamicModel& model = w.Model();
    QVERIFY(w.Korvel().DynamicIdent().Identified);
    QVERIFY(Near(model.Gain, 2.5, 1e-9));
    QCOMPARE(model.Denominator.size(), std::size_t{2});
    // The time constant and the dead time in minutes: a step of one minute is exactly 1 whatever
    // the rounding of time stamps around day 45000.
    QCOMPARE(model.SampleTime, 1.0);
    QVERIFY(Near(model.Denominator[1], 4.0, 1e-6));
    QVERIFY(SameBitsExtended(model.DeadTime, 3.0L));

    // The engine alone on the same sub-series, with the same structure and delay.
    TDynamicIdent engine;
    TApproxTableAutoGrid table;
    const auto& sub = w.Korvel().Project().IntervalSeries;
    TDelayedIdentification alone =
        engine.IdentifyWithDelay(*sub[0][0], *sub[1][0], 3, 0, 1, 0, table);
    QVERIFY(alone.Identified);
    QVERIFY(SameBitsExtended(model.Gain, engine.Model.Gain));
    QVERIFY(SameBitsExtended(model.Denominator[1], engine.Model.Denominator[1]));
    QVERIFY(SameBitsExtended(model.DeadTime, engine.Model.DeadTime));
    std::string numerator;
    std::string denominator;
    QVERIFY(engine.Model.GetTransferFunction(numerator, denominator));
    QCOMPARE(w.Page.Edit20->text(), Q(numerator));
    QCOMPARE(w.Page.Edit21->text(), Q(denominator));
    QCOMPARE(w.Page.Edit21->palette().color(QPalette::Text), QColor(Qt::black));
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(3)*s"));
    // The fraction is as wide as its wider line: neither line is cut.
    for (QLineEdit* line : {w.Page.Edit20, w.Page.Edit21}) {
      QTRY_VERIFY(line->width() > line->fontMetrics().horizontalAdvance(line->text()));
      QCOMPARE(line->cursorPosition(), 0);
    }

    arrayOfExtended metrics;
    const ArrayOfStatSeries inputs{&alone.Input};
    std::unique_ptr<TStatisticSeries> output = engine.Model.Evaluate(inputs, alone.Output, metrics);
    for (int row = 1; row <= 5; ++row) QCOMPARE(w.Metric(row), Value(metrics[row - 1]));

    QCOMPARE(w.Page.Chart11->SeriesCount(), 4);
    const TColor colors[] = {clBlue, clRed, 0x009999FF, 0x009999FF};
    for (int i = 0; i < 4; ++i) {
      QCOMPARE(Q(w.Curve(i).Title), TDynamicsPage::kCurveTitles[i]);
      QCOMPARE(w.Curve(i).Appearance.SeriesColor, colors[i]);
    }
    QCOMPARE(w.Curve(0).Count(), 197);  // 200 points less the delay
    QCOMPARE(w.Curve(1).Count(), output->Count());
    for (int i = 0; i < output->Count(); i += 37) {
      QVERIFY(SameBits(w.Curve(1).YValue(i), output->YValue(i)));
      const double band = static_cast<double>(1.69L * metrics[dmRootMeanSquareError]);
      QVERIFY(Near(w.Curve(2).YValue(i) - output->YValue(i), band, 1e-9));
      QVERIFY(Near(output->YValue(i) - w.Curve(3).YValue(i), band, 1e-9));
    }
    QVERIFY(w.Page.Chart11->AxesVisible() && w.Page.Chart11->LegendVisible());

    // Shown again, the page keeps the choices.
    w.Open();
    QCOMPARE(w.Page.ComboBox4->currentIndex(), 0);
    QCOMPARE(w.Page.ComboBox7->currentIndex(), 1);
    QCOMPARE(w.Page.ComboBox3->currentIndex(), 0);
  }

  // Runs after the first write their band and drawings into the memory of the curves the chart
  // showed before (of the same length, or not): each shows exactly what the same run shows on a
  // fresh page; so does an edit of the model.
  void repeatedRunsShowWhatAFreshPageShows() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPageWindow w;
    FirstOrderSetUp(w);
    struct Run {
      const char* Delay;
      int OrderY;
    };
    // 197, 198, 197 points (into the memory of the first run's curves), 197 (the second's are a
    // point longer), 198, 198 (the third's and the fourth's are a point shorter).
    for (const Run& run :
         {Run{"3", 1}, Run{"2", 2}, Run{"3", 2}, Run{"3", 1}, Run{"2", 1}, Run{"2", 2}}) {
      w.Choose(0, 1, 0, QString::fromLatin1(run.Delay), 0, run.OrderY);
      QVERIFY(w.Calculate());
      TPageWindow fresh;
      FirstOrderSetUp(fresh);
      fresh.Choose(0, 1, 0, QString::fromLatin1(run.Delay), 0, run.OrderY);
      QVERIFY(fresh.Calculate());
      CompareCurves(w, fresh, run.Delay);
      if (QTest::currentTestFailed()) return;
    }
    // An edit accepted without a change, into the memory of the fifth run's curves: the model's
    // evaluation on the engine's copies and its band at 1.96·RMSE, drawn as they are.
    // The page's dialogs again, after those of the fresh windows.
    FormHelpWs = &w.Help;
    FormEditDynModel = &w.Edit;
    FormSaveModel = &w.SaveModel;
    modal.Queue([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    QVERIFY(w.Click(w.Page.SpeedButton14));
    const TDynamicIdent& ident = w.Korvel().DynamicIdent();
    TStatisticSeries measured;
    CopyStatisticSeries(measured, *ident.OutputCopy);
    arrayOfExtended metrics;
    const ArrayOfStatSeries inputs{ident.InputCopy.get()};
    const std::unique_ptr<TStatisticSeries> output =
        ident.Model.Evaluate(inputs, measured, metrics);
    const long double width =
        static_cast<long double>(kEditedBandFactor) * metrics[dmRootMeanSquareError];
    for (int k = 0; k < output->Count(); ++k) {
      const long double y = output->YValue(k);
      const double expected[] = {measured.YValue(k), output->YValue(k),
                                 static_cast<double>(y + width), static_cast<double>(y - width)};
      for (int i = 0; i < 4; ++i) {
        const TChartSeries& curve = w.Page.Chart11->SeriesAt(i);
        QVERIFY(SameBits(curve.Data().YValue(k), expected[i]));
        QVERIFY(SameBits(curve.Graph()->data()->at(k)->value, expected[i]));
      }
    }
    QVERIFY(prompter->Texts().empty());
  }

  // A pure integrator, y[t] = y[t−1] + 0.5·x[t]: with one integrator imposed the denominator is
  // (0, T) and the gain 0.5; the integrator order equal to the denominator order is accepted.
  void integratingPlant() {
    ScopedRecordingPrompter prompter;
    TPageWindow w;
    const std::vector<double> x = StepInput(120, 11);
    w.AddSeries("flow", x);
    w.AddSeries("level", FirstOrderPlant(x, 1.0, 0.5, 0.0, 0));
    w.MarkInterval(0, 119);
    w.Open();
    w.Choose(0, 1, 0, QStringLiteral("0"), 0, 1);
    w.Page.CheckBox13->click();
    QVERIFY(w.Page.Edit25->isEnabled());
    w.Page.Edit25->setText(QStringLiteral("1"));
    QVERIFY(w.Calculate());
    QVERIFY(prompter->Texts().empty());
    const TDynamicModel& model = w.Model();
    QCOMPARE(model.IntegratorOrder, 1);
    QVERIFY(Near(model.Gain, 0.5, 1e-9));
    QVERIFY(Near(model.Denominator[0], 0.0, 1e-12));
    QVERIFY(Near(model.Denominator[1], 1.0, 1e-6));  // T, one minute
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(0)*s"));
    QVERIFY(Near(model.R2, 1.0, 1e-9));
  }

  // The checks before anything is computed, each with its message; a refused run leaves the
  // previous model and curves in place.
  void fieldsAreCheckedFirst() {
    struct Case {
      const char* Name;
      std::function<void(TPageWindow&)> Set;
      std::string Message;
    };
    const std::vector<Case> cases = {
        {"no interval", [](TPageWindow& w) { w.Page.ComboBox3->setCurrentIndex(-1); },
         "Заполните все поля!"},
        {"empty integrator order, integrator off", [](TPageWindow& w) { w.Page.Edit25->clear(); },
         "Заполните все поля!"},
        {"integrator above the denominator",
         [](TPageWindow& w) {
           w.Page.CheckBox13->setChecked(true);
           w.Page.Edit25->setText(QStringLiteral("2"));
         },
         "Порядок интегратора не может быть больше порядка знаменателя!"},
        {"integrator of order 0",
         [](TPageWindow& w) {
           w.Page.CheckBox13->setChecked(true);
           w.Page.Edit25->setText(QStringLiteral("0"));
         },
         "Порядок интегратора не может быть равен 0!"},
        {"integrator order beyond an integer",
         [](TPageWindow& w) {
           w.Page.CheckBox13->setChecked(true);
           w.Page.Edit25->setText(QStringLiteral("99999999999"));
         },
         "Введите степень интегратора!"},
        {"delay not a number", [](TPageWindow& w) { w.Page.Edit19->setText(QStringLiteral("-")); },
         "Введите запаздывание целым числом!"},
        {"delay as large as the interval",
         [](TPageWindow& w) { w.Page.Edit19->setText(QStringLiteral("200")); },
         "Недостаточно точек во входном параметре на данном интервале!"},
        {"delay far beyond the interval",
         [](TPageWindow& w) { w.Page.Edit19->setText(QStringLiteral("-100000")); },
         "Недостаточно точек во входном параметре на данном интервале!"},
        {"nine points left", [](TPageWindow& w) { w.Page.Edit19->setText(QStringLiteral("191")); },
         "Недостаточно точек во входном параметре на данном интервале!"},
    };
    for (const Case& c : cases) {
      ScopedRecordingPrompter prompter;
      TPageWindow w;
      FirstOrderSetUp(w);
      w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
      QVERIFY(w.Calculate());
      const long double gain = w.Model().Gain;
      const QString numerator = w.Page.Edit20->text();
      c.Set(w);
      QVERIFY2(w.Calculate(), c.Name);
      QCOMPARE(prompter->Texts(), std::vector<std::string>{c.Message});
      QVERIFY2(SameBitsExtended(w.Model().Gain, gain), c.Name);
      QVERIFY2(SameBitsExtended(w.Model().DeadTime, 3.0L * w.Model().SampleTime), c.Name);
      QCOMPARE(w.Page.Edit20->text(), numerator);
      QCOMPARE(w.Page.Chart11->SeriesCount(), 4);
      QVERIFY(w.Page.Chart11->AxesVisible());
    }
  }

  // Exactly 10 points after the shift are identified; a failed fit says "Ошибка расчета!" after
  // the engine's own message and only hides the axes and the legend.
  void tenPointsPassAndAFailedFitKeepsTheResults() {
    ScopedRecordingPrompter prompter;
    TPageWindow w;
    FirstOrderSetUp(w);
    w.Choose(0, 1, 0, QStringLiteral("190"), 0, 1);
    QVERIFY(w.Calculate());
    QVERIFY(prompter->Texts().empty());
    QCOMPARE(w.Curve(0).Count(), 10);
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(190)*s"));

    w.AddSeries("gappy", StepInput(200));
    // A time stamp out of order makes the output irregular.
    w.Korvel().Project().Series[2]->SetXValue(50, kStart);
    w.Korvel().Project().MarkIntervalSeriesDirty();
    w.Choose(0, 2, 0, QStringLiteral("0"), 0, 1);
    w.Open();
    w.Choose(0, 2, 0, QStringLiteral("0"), 0, 1);
    QVERIFY(w.Calculate());
    const std::vector<std::string> texts = prompter->Texts();
    QCOMPARE(texts.size(), std::size_t{2});
    QVERIFY(texts[0].rfind("Ошибка! Загружен неоднородный выходной ряд.", 0) == 0);
    QCOMPARE(texts[1], std::string("Ошибка расчета!"));
    QVERIFY(!w.Page.Chart11->AxesVisible() && !w.Page.Chart11->LegendVisible());
    QCOMPARE(w.Curve(0).Count(), 10);
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(190)*s"));
  }

  // Every cell of the coefficient dialog is read before anything is written; an untouched cell
  // keeps the model's exact value; the difference equation follows the edit, and the band is
  // ±1.96·RMSE drawn in full red.
  void editingACoefficient() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    TPageWindow w;
    FirstOrderSetUp(w);
    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    QVERIFY(w.Calculate());
    TDynamicModel before;
    CopyDynamicModel(before, w.Model());

    // Cancel changes nothing.
    QVERIFY(w.Click(w.Page.SpeedButton14));
    QCOMPARE(modal.Shown().size(), std::size_t{1});
    QVERIFY(SameBitsExtended(w.Model().Gain, before.Gain));
    QCOMPARE(w.Curve(2).Appearance.SeriesColor, TColor{0x009999FF});

    modal.Queue([](QDialog& d) {
      auto& dialog = static_cast<TFormEditDynModel&>(d);
      dialog.show();
      editingStringGrid& grid = dialog.CoefGrid();
      const QStringList labels = {QStringLiteral("K"), QStringLiteral("A0"), QStringLiteral("B1"),
                                  QStringLiteral("B0")};
      for (int row = 1; row <= 4; ++row)
        if (grid.Cells(0, row) != labels[row - 1]) return static_cast<int>(QDialog::Rejected);
      TypeIntoCell(dialog, 1, QStringLiteral("5"));
      TypeIntoCell(dialog, 3, QStringLiteral("abc"));  // refused: the cell keeps its text
      dialog.hide();
      return static_cast<int>(QDialog::Accepted);
    });
    QVERIFY(w.Click(w.Page.SpeedButton14));
    const TDynamicModel& model = w.Model();
    QCOMPARE(static_cast<double>(model.Gain), 5.0);
    for (std::size_t k = 0; k < 2; ++k)
      QVERIFY(SameBitsExtended(model.Denominator[k], before.Denominator[k]));
    QVERIFY(SameBitsExtended(model.Numerator[0], before.Numerator[0]));
    TDynamicModel expected;
    CopyDynamicModel(expected, before);
    expected.Gain = 5;
    expected.Offset = w.Model().Offset;
    TransferFunctionToDifferenceEquation(expected);
    QVERIFY(SameBitsExtended(model.CoefX[0], expected.CoefX[0]));
    QVERIFY(!SameBitsExtended(model.CoefX[0], before.CoefX[0]));
    QVERIFY(SameBitsExtended(model.DeadTime, 3.0L * model.SampleTime));
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(3)*s"));
    // The fraction is as wide as its wider line: neither line is cut.
    for (QLineEdit* line : {w.Page.Edit20, w.Page.Edit21}) {
      QTRY_VERIFY(line->width() > line->fontMetrics().horizontalAdvance(line->text()));
      QCOMPARE(line->cursorPosition(), 0);
    }

    arrayOfExtended metrics;
    TStatisticSeries measured;
    CopyStatisticSeries(measured, *w.Korvel().DynamicIdent().OutputCopy);
    const ArrayOfStatSeries inputs{w.Korvel().DynamicIdent().InputCopy.get()};
    std::unique_ptr<TStatisticSeries> output = model.Evaluate(inputs, measured, metrics);
    QCOMPARE(w.Metric(3), Value(metrics[dmRootMeanSquareError]));
    for (int i : {0, 50, 196}) {
      const double band = static_cast<double>(1.96L * metrics[dmRootMeanSquareError]);
      QVERIFY(Near(w.Curve(2).YValue(i) - output->YValue(i), band, 1e-9 * (1 + band)));
    }
    for (int i : {2, 3}) QCOMPARE(w.Curve(i).Appearance.SeriesColor, clRed);

    // Accepted without a change: every value exactly as it was, and the band of the edit.
    TDynamicModel edited;
    CopyDynamicModel(edited, model);
    modal.Queue([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    QVERIFY(w.Click(w.Page.SpeedButton14));
    QVERIFY(SameBitsExtended(model.Gain, edited.Gain));
    QVERIFY(SameBitsExtended(model.Denominator[1], edited.Denominator[1]));
    QVERIFY(prompter->Texts().empty());
  }

  // A negative denominator coefficient shows the denominator in orange; an edit that makes it
  // positive turns it black again.
  void negativeDenominatorIsOrange() {
    ScopedModalRunner modal;
    TPageWindow w;
    const std::vector<double> x = StepInput(60, 3);
    w.AddSeries("u", x);
    w.AddSeries("v", FirstOrderPlant(x, 1.1, 0.5, 0.0, 0));
    w.MarkInterval(0, 59);
    w.Open();
    w.Choose(0, 1, 0, QStringLiteral("0"), 0, 1);
    QVERIFY(w.Calculate());
    QVERIFY(w.Model().Denominator[1] < 0);
    QCOMPARE(w.Page.Edit21->palette().color(QPalette::Text), QColor(255, 90, 0));
    modal.Queue([](QDialog& d) {
      auto& dialog = static_cast<TFormEditDynModel&>(d);
      dialog.show();
      TypeIntoCell(dialog, 3, QStringLiteral("11"));
      dialog.hide();
      return static_cast<int>(QDialog::Accepted);
    });
    QVERIFY(w.Click(w.Page.SpeedButton14));
    QCOMPARE(static_cast<double>(w.Model().Denominator[1]), 11.0);
    QCOMPARE(w.Page.Edit21->palette().color(QPalette::Text), QColor(Qt::black));
  }

  // The coefficient cells take numbers with the system's separator, and the texts the grid shows
  // for NaN and the infinities.
  void coefficientCellsTakeNumbersOnly() {
    const struct {
      const char* Text;
      bool Accepted;
    } cases[] = {{"1.5", true}, {"-2E-3", true}, {"Nan", true},  {"+Inf", true}, {"-Inf", true},
                 {" 7 ", true}, {"1,5", false},  {"abc", false}, {"", false},    {"1.5.2", false}};
    for (const auto& c : cases) {
      bool canWrite = !c.Accepted;
      ValidateFloatCell(nullptr, 1, 1, QString::fromUtf8(c.Text), canWrite);
      QVERIFY2(canWrite == c.Accepted, c.Text);
    }
    TFormEditDynModel dialog;
    TDynamicModel model;
    model.OrderX = 0;
    model.OrderY = 1;
    model.Gain = 1.0L / 3;
    model.Numerator = {1};
    model.Denominator = {1, 0.1L};
    dialog.Prepare(model);
    QCOMPARE(dialog.CoefGrid().RowCount(), 5);
    dialog.CoefGrid().SetCells(1, 2, QStringLiteral("Nan"));
    dialog.CoefGrid().SetCells(1, 3, QStringLiteral("-Inf"));
    QVERIFY(dialog.ApplyTo(model));
    QVERIFY(SameBitsExtended(model.Gain, 1.0L / 3));
    QVERIFY(std::isnan(model.Numerator[0]));
    QVERIFY(std::isinf(model.Denominator[1]) && model.Denominator[1] < 0);
    QVERIFY(SameBitsExtended(model.Denominator[0], 1.0L));
    // A cell that does not convert leaves the whole model as it was.
    dialog.Prepare(model);
    dialog.CoefGrid().SetCells(1, 1, QStringLiteral("2"));
    dialog.CoefGrid().SetCells(1, 4, QStringLiteral("x"));
    QVERIFY(!dialog.ApplyTo(model));
    QVERIFY(SameBitsExtended(model.Gain, 1.0L / 3));
  }

  // Storing puts a copy into the project under the name confirmed in the model-name dialog (a
  // counter for a taken one); the report holds the model's texts and the metrics as shown. Before
  // an identification the three buttons do nothing. Sampled every nine seconds, the step is 0.15
  // minutes and 3 samples' dead time 0.45 on the page and in the report.
  void storingAndReporting() {
    ScopedRecordingPrompter prompter;
    ScopedModalRunner modal;
    ScopedRecordingStandardDialogs dialogs;
    TPageWindow w;
    w.Step = kNineSeconds;
    FirstOrderSetUp(w);
    for (QAbstractButton* button : std::initializer_list<QAbstractButton*>{
             w.Page.SpeedButton13, w.Page.SpeedButton14, w.Page.Button18})
      QVERIFY(w.Click(button));
    QVERIFY(modal.Shown().empty() && dialogs->Requests().empty());

    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    QVERIFY(w.Calculate());
    QCOMPARE(w.Page.Label29->text(), QStringLiteral("-(0.45)*s"));
    // The time constant of 4 samples: 0.6 minutes.
    QCOMPARE(w.Page.Edit21->text(), QStringLiteral("0.6*s^1 + 1"));
    std::vector<QString> proposed;
    const auto answer = [&proposed](const QString& typed) {
      return [&proposed, typed](QDialog& d) {
        auto& dialog = static_cast<TFormSaveModel&>(d);
        proposed.push_back(dialog.Edit1->text());
        dialog.Edit1->setText(typed);
        return static_cast<int>(QDialog::Accepted);
      };
    };
    modal.Queue(answer(QStringLiteral("model")));
    modal.Queue(answer(QStringLiteral("model")));
    modal.Queue([](QDialog&) { return static_cast<int>(QDialog::Rejected); });
    modal.Queue(answer(QStringLiteral("Печь")));
    for (int i = 0; i < 4; ++i) QVERIFY(w.Click(w.Page.SpeedButton13));
    // The engine names the model after the sub-series it ran on.
    QCOMPARE(proposed, (std::vector<QString>{QStringLiteral("x_Интервал 1-y_Интервал 1"),
                                             QStringLiteral("model"), QStringLiteral("model")}));
    TProject& project = w.Korvel().Project();
    QCOMPARE(project.DynamicModelCount(), 3);
    QCOMPARE(project.DynamicModels[0]->Name, std::string("model"));
    QCOMPARE(project.DynamicModels[1]->Name, std::string("model(1)"));
    QCOMPARE(project.DynamicModels[2]->Name, std::string("Печь"));
    QCOMPARE(w.Model().Name, std::string("Печь"));
    QCOMPARE(w.Form.PanelWorkSpace->TreeView4->topLevelItemCount(), 3);
    QVERIFY(SameBitsExtended(project.DynamicModels[0]->Gain, w.Model().Gain));
    QVERIFY(SameBitsExtended(project.DynamicModels[0]->DeadTime, w.Model().DeadTime));

    TempDir dir;
    QVERIFY(w.Click(w.Page.Button18));  // the file dialog cancelled: no report
    QVERIFY(std::filesystem::is_empty(dir.Path()));
    const std::string file = (std::filesystem::path(dir.Path()) / "furnace").string();
    dialogs->QueueFileName(Q(file));
    QVERIFY(w.Click(w.Page.Button18));
    const std::filesystem::path html = std::filesystem::path(file) / "furnace.html";
    QVERIFY(std::filesystem::exists(html));
    QVERIFY(std::filesystem::exists(std::filesystem::path(file) / "data" / "educationPlot.bmp"));
    QFile report(QString::fromStdString(html.string()));
    QVERIFY(report.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(report.readAll());
    for (const QString& shown : {QStringLiteral("Печь"), w.Page.Edit20->text(),
                                 w.Page.Edit21->text(), w.Metric(1), w.Metric(3), w.Metric(5)})
      QVERIFY2(text.contains(shown.toHtmlEscaped()), qPrintable(shown));
    const auto row = [](const char* label, const char* value) {
      return QStringLiteral(
                 "<td style=\"width: 333px; text-align: left; height: 36px;\">%1</td>\n"
                 "<td style=\"width: 107px; text-align: left; height: 36px;\">%2</td>")
          .arg(QString::fromUtf8(label), QString::fromUtf8(value));
    };
    QVERIFY(text.contains(row("Шаг дискретизации", "0.15")));
    QVERIFY(text.contains(row("Запаздывание", "0.45")));
    QVERIFY(text.contains(QStringLiteral("<p>&nbsp;-(0.45)*s&nbsp;</p>")));
    QVERIFY(prompter->Texts().empty());
  }

  // The stored model's viewer: name, difference equation, fraction, exponent, input and output,
  // and the table (a numerator of order 0 shows one coefficient and a blank); sampled every nine
  // seconds, the step 0.15 and 3 samples' dead time 0.45 minutes.
  void viewerShowsTheStoredModel() {
    ScopedModalRunner modal;
    TPageWindow w;
    w.Step = kNineSeconds;
    FirstOrderSetUp(w);
    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    QVERIFY(w.Calculate());
    modal.Queue([](QDialog&) { return static_cast<int>(QDialog::Accepted); });
    QVERIFY(w.Click(w.Page.SpeedButton13));
    const TDynamicModel& stored = *w.Korvel().Project().DynamicModels[0];
    w.Form.PanelWorkSpace->TreeView4->SelectIndex(0);
    QStringList cells;
    QString name, equation, numerator, denominator, exponent, input, output;
    bool onTop = false;
    modal.Queue([&](QDialog& d) {
      auto& viewer = static_cast<TFormShowDynModels&>(d);
      name = viewer.Label1->text();
      equation = viewer.Edit1->text();
      numerator = viewer.Edit20->text();
      denominator = viewer.Edit21->text();
      exponent = viewer.Label29->text();
      input = viewer.ListBox1->item(0)->text();
      output = viewer.ListBox2->item(0)->text();
      onTop = viewer.windowFlags().testFlag(Qt::WindowStaysOnTopHint);
      for (int row = 0; row < 9; ++row)
        cells << viewer.StringGrid1->Cells(0, row) + QStringLiteral("|") +
                     viewer.StringGrid1->Cells(1, row);
      return static_cast<int>(QDialog::Rejected);
    });
    w.Form.N24Click();
    QCOMPARE(modal.Shown().size(), std::size_t{2});  // the model-name dialog, then the viewer
    QCOMPARE(name, QStringLiteral("x_Интервал 1-y_Интервал 1"));
    QCOMPARE(equation, Q(stored.GetDifferenceEquation()));
    QCOMPARE(numerator, w.Page.Edit20->text());
    QCOMPARE(denominator, w.Page.Edit21->text());
    QCOMPARE(exponent, QStringLiteral("-(0.45)*s"));
    QCOMPARE(input, QStringLiteral("x_Интервал 1"));
    QCOMPARE(output, QStringLiteral("y_Интервал 1"));
    QVERIFY(onTop);
    const QStringList expected = {
        QStringLiteral("Порядок числителя|0"),
        QStringLiteral("Порядок знаменателя|1"),
        QStringLiteral("Шаг дискретизации(мин)|0.15"),
        QStringLiteral("Коэффициент усиления|") + Value(stored.Gain),
        QStringLiteral("Коэффициенты числителя ПФ|") + Value(stored.Numerator[0]) +
            QStringLiteral(" "),
        QStringLiteral("Коэффициенты знаменателя ПФ|") + Value(stored.Denominator[1]) +
            QStringLiteral(" ") + Value(stored.Denominator[0]) + QStringLiteral(" "),
        QStringLiteral("Запаздывание(мин)|0.45"),
        QStringLiteral("R2|") + Value(stored.R2),
        QStringLiteral("R2(нормированный)|") + Value(stored.R2Adjusted),
    };
    QCOMPARE(cells, expected);
  }

  // "Маркеры" follows on the measured and modelled output whatever their line state; the band
  // is left alone.
  void markersFollowTheBox() {
    TPageWindow w;
    FirstOrderSetUp(w);
    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    QVERIFY(w.Calculate());
    for (int i = 0; i < 4; ++i) QVERIFY(!w.Curve(i).Appearance.ShowPoints);
    w.Curve(1).Appearance.ShowLines = false;  // a legend click took its lines off
    w.Page.CheckBox8->click();
    QVERIFY(w.Curve(0).Appearance.ShowPoints && w.Curve(1).Appearance.ShowPoints);
    QVERIFY(!w.Curve(2).Appearance.ShowPoints && !w.Curve(3).Appearance.ShowPoints);
    QVERIFY(w.Calculate());  // a new run draws every curve with markers
    for (int i = 0; i < 4; ++i) QVERIFY(w.Curve(i).Appearance.ShowPoints);
    w.Page.CheckBox8->click();
    QVERIFY(!w.Curve(0).Appearance.ShowPoints && !w.Curve(1).Appearance.ShowPoints);
  }

  // The lists follow the project: stale fragments are committed and the lists refilled before a
  // run, and a deleted series leaves no stale choice behind.
  void listsFollowTheProject() {
    ScopedRecordingPrompter prompter;
    TPageWindow w;
    FirstOrderSetUp(w);
    w.Choose(0, 1, 0, QStringLiteral("3"), 0, 1);
    // A second interval marked while the page stays open: the run commits it first.
    w.MarkInterval(100, 199);
    QVERIFY(w.Calculate());
    QCOMPARE(w.Page.ComboBox3->count(), 2);
    QVERIFY(prompter->Texts().empty());
    w.Page.ComboBox7->setCurrentIndex(0);
    w.Korvel().Project().DeleteSeries(0, true);
    w.Form.SeriesDeleted(0);
    QCOMPARE(w.Page.ComboBox7->currentIndex(), -1);
    QCOMPARE(w.Page.ComboBox4->currentIndex(), -1);
    QCOMPARE(w.Page.ComboBox4->count(), 1);
    QVERIFY(w.Calculate());
    QCOMPARE(prompter->Texts(), std::vector<std::string>{"Заполните все поля!"});
  }

  // Typed keys: the lists take none, the delay only digits and "-", the integrator order only
  // digits; an emptied delay becomes "0" when the field is left.
  void typedKeysAreFiltered() {
    TPageWindow w;
    FirstOrderSetUp(w);
    w.Page.ComboBox4->setFocus();
    QTest::keyClicks(w.Page.ComboBox4, QStringLiteral("y"));
    QCOMPARE(w.Page.ComboBox4->currentIndex(), -1);
    w.Page.Edit19->clear();
    QTest::keyClicks(w.Page.Edit19, QStringLiteral("-1a2.5"));
    QCOMPARE(w.Page.Edit19->text(), QStringLiteral("-125"));
    w.Page.CheckBox13->setChecked(true);
    w.Page.Edit25->clear();
    QTest::keyClicks(w.Page.Edit25, QStringLiteral("-3x"));
    QCOMPARE(w.Page.Edit25->text(), QStringLiteral("3"));
    w.Page.CheckBox13->setChecked(false);
    QVERIFY(!w.Page.Edit25->isEnabled());
    w.Page.Edit19->clear();
    QFocusEvent focusOut(QEvent::FocusOut, Qt::TabFocusReason);
    QApplication::sendEvent(w.Page.Edit19, &focusOut);
    QCOMPARE(w.Page.Edit19->text(), QStringLiteral("0"));
  }

  // The help window opens 500 ms after the mouse entered the picture, 5 pixels right of and below
  // the mouse, and closes when the mouse leaves; a leave before the timer keeps it closed.
  void helpWindowFollowsTheMouse() {
    TPageWindow w;
    w.Open();
    QCOMPARE(w.Form.TabSheet17->Timer2->interval(), 500);
    QCOMPARE(w.Help.Image1->pixmap().size(), QSize(354, 156));
    QEvent enter(QEvent::Enter);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(w.Page.Image4, &enter);
    QVERIFY(w.Form.TabSheet17->Timer2->isActive());
    QApplication::sendEvent(w.Page.Image4, &leave);
    QVERIFY(!w.Form.TabSheet17->Timer2->isActive());
    QTest::qWait(600);
    QVERIFY(!w.Help.isVisible());

    QApplication::sendEvent(w.Page.Image4, &enter);
    QTest::qWait(300);
    QVERIFY(!w.Help.isVisible());
    QTRY_VERIFY_WITH_TIMEOUT(w.Help.isVisible(), 2000);
    QVERIFY(!w.Form.TabSheet17->Timer2->isActive());
    QCOMPARE(w.Help.pos(), QCursor::pos() + QPoint(5, 5));
    QApplication::sendEvent(w.Page.Image4, &enter);  // already shown: no new timer
    QVERIFY(!w.Form.TabSheet17->Timer2->isActive());
    QApplication::sendEvent(w.Page.Image4, &leave);
    QVERIFY(!w.Help.isVisible());
  }

 private:
  std::unique_ptr<ScopedFormatSettings> settings_;
};

KORVEL_REGISTER_QT_TEST(DynamicsPageTest);

#include "DynamicsPageTest.moc"
