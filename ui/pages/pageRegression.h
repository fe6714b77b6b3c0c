#pragma once
// Page 6 "Статическая идентификация": a regression model over the ticked work intervals (tab
// "Модель") and its test on other intervals (tab "Статистики"), the stored model and its report.
//
// The lists refer to project series by index (the item's data), titles shown; a deleted series
// leaves them (SeriesDeleted) and the others follow their new indexes. The interval lists mirror
// the project's work intervals: rebuilt whenever they differ from them (the page shown, a
// command run after a commit), each name keeping its tick; a new name is ticked in the training
// list and not in the test list.
//
// The identification and the test run in three steps, so that the long part runs on a worker
// under the main window's busy lock (the page's job, with progress and "Отмена"): Prepare (GUI
// thread: the checks and their messages, the request), the work (any thread: the engine's run and
// what the page will show, made ready), and Show (GUI thread: charts, grids, formulas, the
// synchronisation offer). The engine's own messages come through the message seam while the work
// runs.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "analysis/identification/RegressionIdentification.h"
#include "core/models/classModel.h"
#include "core/series/classFragment.h"
#include "core/series/classTimeSeries.h"
#include "ui/charts/ChartPoints.h"
#include "ui/charts/DrawnSeriesPool.h"
#include "ui/pages/MainPage.h"

class QCheckBox;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTabWidget;
class QToolButton;
class TChart;
class TProgressToken;
class TProject;
class TStaticIdentificationAll;
class TStringGrid;
struct TSeriesDrop;

// The places of the training chart's curves: the measured output and the model output.
enum TTrainingCurve : std::size_t { kTrainingOutput, kTrainingModel, kTrainingCurveCount };

// One identification: the request the page made and what the work made ready for Show.
struct TRegressionIdentification {
  TRegressionRequest Request;
  std::vector<int> InputIndexes;  // the project indexes of the request's inputs
  int OutputIndex = -1;

  bool Completed = false;  // the work ran to its end (not cancelled, nothing thrown)
  bool CheckRan = false;   // the synchronisation check ran (the output kept 2 points or more)
  // With a model: the measured output the model was fitted on and the model output
  // (TTrainingCurve), drawn for the chart, in memory the training chart's pool lent.
  TDrawnCurves Curves;
  arrayOfExtended Metrics;
};

// One test on the ticked test intervals.
struct TRegressionTest {
  ArrayOfFragment Fragments;         // in list order
  std::vector<int> IntervalIndexes;  // their work-interval indexes

  bool Completed = false;
  std::unique_ptr<TStatisticSeries> Measured;  // none: the engine refused the test
  std::unique_ptr<TStatisticSeries> Modelled;
  std::vector<TChartPoints> Drawings;  // of Measured and Modelled, for the chart
  arrayOfExtended Metrics;
  // The per-interval columns: row 0 and rows 1-9 of each, in list order; empty when the model's
  // output or an input is no longer a project series.
  std::vector<std::vector<std::string>> Columns;
  bool ColumnsFilled = false;
};

class TRegressionPage : public TMainPage {
  Q_OBJECT

 public:
  explicit TRegressionPage(QWidget* parent = nullptr);

  QTabWidget* PageControl4;
  QWidget* TabSheet12;         // "Модель"
  QListWidget* ListBox2;       // "Выходной параметр"
  QListWidget* ListBox3;       // "Входные параметры"
  QListWidget* CheckListBox1;  // "Обучающие интервалы"
  QCheckBox* CheckBox11;       // "Учитывать свободный член"
  QPushButton* Button2;        // "Расчет"
  QToolButton* SpeedButton10;  // store the model
  QLineEdit* Edit12;           // the formula
  TStringGrid* StringGrid1;    // training metrics
  TChart* Chart8;              // training chart
  QCheckBox* CheckBox4;        // "Маркеры" of the training chart
  QWidget* TabSheet13;         // "Статистики"
  TStringGrid* StringGrid8;    // test metrics
  TChart* Chart9;              // test chart
  QCheckBox* CheckBox3;        // "Маркеры" of the test chart
  QLineEdit* Edit13;           // the formula
  QPushButton* Button12;       // "Расчет" (test)
  QPushButton* Button13;       // "Отчет"
  QListWidget* CheckListBox2;  // "Тестовые интервалы"

  // The time tolerances of the identification and of the test, days.
  static constexpr long double kIdentificationTolerance = kRegressionTolerance;
  static constexpr long double kTestTolerance = 0.01L;

  // Connects the page's widgets to its handlers; the model-name dialog and the synchronisation
  // window are the program's (FormSaveModel, FormSync) unless a caller sets the seams below.
  void Bind() override;
  void ClearPage() override;
  void ShowStartState() override;
  void SetGridTexts() override;
  void SeriesDeleted(int index) override;
  void PageShown() override { TabSheet5Show(); }

  // The page shown: the work intervals committed, the interval lists following them and the
  // listed series their project titles.
  void TabSheet5Show();
  // Drops from the series tree: the output list takes the focused series alone; the input list
  // appends every selected series not yet listed, in selection order.
  void ListBox2DragDrop(const TSeriesDrop& drop);
  void ListBox3DragDrop(const TSeriesDrop& drop);
  // Double click on the input list: its selected items leave it.
  void ListBox3DblClick();
  // "Расчет" (training): the work intervals committed, the checks (PrepareIdentification), then
  // the identification as a job; its result shown after the unlock, so that the synchronisation
  // offer may open the synchronisation window.
  void Button2Click();
  // "Расчет" (test): the checks (PrepareTest), then the test as a job, shown before the unlock.
  void Button12Click();
  // "Отчет": "Необходимо выполнить тестовый просчет!" when the model was not tested; otherwise
  // the file (the links' report dialog) and the report.
  void Button13Click();
  // Storing the model: only with a model; the name asked through AskModelName (proposed: the
  // model's name; empty: "model"), then the project stores a copy under a unique name.
  void SpeedButton10Click();
  // "Маркеры" of the training chart and of the test chart: every series of that chart shows
  // point markers exactly when its box is checked.
  void CheckBox4Click();
  void CheckBox3Click();

  // The interval lists rebuilt when their names differ from the project's work intervals.
  void FollowWorkIntervals(const TProject& project);
  // ListBox2DragDrop and ListBox3DragDrop on `project`.
  void OutputDropped(const TProject& project, const TSeriesDrop& drop);
  void InputsDropped(const TProject& project, const TSeriesDrop& drop);

  // The first failing check's message (TRegressionRequest::Validate) and none; otherwise the
  // request, whose curves the training chart's pool lends.
  std::unique_ptr<TRegressionIdentification> PrepareIdentification(const TProject& project);
  // The engine's identification and, with a model, its output and metrics on the fitted copies.
  // Any thread; the project is not changed.
  static void Identify(TStaticIdentificationAll& engine, TRegressionIdentification& run,
                       TProgressToken* token);
  // The result on the page; then, when the check ran and dropped an input, the offer of the
  // synchronisation window.
  // The series of `run` move onto the training chart.
  void ShowIdentification(const TStaticIdentificationAll& engine, TRegressionIdentification& run);

  // The test's checks: "Сначала произведите идентификацию модели." without a model,
  // kModelSeriesGoneText when an input or the output of the model is no longer a project series
  // (the per-interval ratings read the project's series), "Выберите тестовые интервалы!" without
  // a ticked interval.
  std::unique_ptr<TRegressionTest> PrepareTest(const TProject& project,
                                               const TStaticIdentificationAll& engine);
  // The engine's test and the per-interval columns. Any thread; brings the project's sub-series
  // up to date.
  static void Test(TStaticIdentificationAll& engine, TProject& project, TRegressionTest& run,
                   TProgressToken* token);
  // The series of `run` move onto the test chart; a completed test sets the engine's Tested.
  void ShowTest(TStaticIdentificationAll& engine, TRegressionTest& run);

  // "y=A1*X1 + A2*X2 + A0" for the model.
  static std::string StructureText(const TStaticModel& model);

  // The model-name dialog: the name confirmed, or false when cancelled.
  std::function<bool(std::string& name)> AskModelName;
  // The synchronisation window offered the page's inputs and output (project indexes).
  std::function<void(const std::vector<int>& inputs, int output)> OfferSynchronization;

 protected:
  void LinksSet() override;

 private:
  void AddSeriesItem(QListWidget& list, const TProject& project, int index);
  // Every series of `chart` shows point markers exactly when `show`.
  static void ShowMarkers(TChart& chart, bool show);
  void WriteReport(const TStaticIdentificationAll& engine, const std::string& fileName);
  void ShowMetrics(TStringGrid& grid, int col, const arrayOfExtended& metrics);
  // A line series of a result chart: `series` titled and coloured, with markers as its box says,
  // and the drawing the work made of its points.
  static void AddResultSeries(TChart& chart, std::unique_ptr<TStatisticSeries> series,
                              TChartPoints drawing, const char* title, TColor color, bool markers);

  // The work-interval names the interval lists were built from.
  std::vector<std::string> listedIntervals_;
  // The training chart's curves, each identification's written into the memory of those it
  // showed before.
  std::unique_ptr<TDrawnSeriesPool> trainingCurves_;
};

// Refuses a test of a model whose input or output series has left the project.
inline constexpr const char* kModelSeriesGoneText = "Ряды модели отсутствуют в проекте!";

// The metric rows of the training and test grids: rows 1-9 show the metrics [0]-[7] and [9] of
// TStaticModel::Evaluate, each as FormatValue (the empty text for a metric the vector lacks).
inline constexpr int kRegressionMetricRows = 9;
std::string RegressionMetricText(const arrayOfExtended& metrics, int row);

// The series index an item of a series list refers to.
int ListedSeriesIndex(const QListWidget& list, int row);
