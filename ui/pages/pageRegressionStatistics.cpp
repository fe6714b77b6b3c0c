// The regression page's tab "Статистики": the test of the identified model on other intervals,
// over all of them together and interval by interval; storing the model and its report.

#include <QCheckBox>
#include <QListWidget>

#include <set>

#include "analysis/identification/classStaticIdent.h"
#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/expression/UnitStringExpression.h"
#include "core/project/classProject.h"
#include "core/series/classTimeSeries.h"
#include "core/series/uCompHelper.h"
#include "ui/charts/classChart.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/reports/HtmlReport.h"
#include "ui/widgets/StringGrid.h"

namespace {

// The fewest points of the output's sub-series on which a per-interval column is computed.
constexpr int kIntervalMinPoints = 3;
constexpr const char* kNoValue = "-";

// The project series titled `title`, -1 for none (titles are unique in a project).
int SeriesIndexOfTitle(const TProject& project, const std::string& title) {
  // A linear scan that returns the first match; since titles are unique, that is the only one.
  for (int i = 0; i < project.SeriesCount(); ++i)
    if (project.Series[static_cast<std::size_t>(i)]->Title == title) return i;
  return -1;
}

// The project series of the model's inputs and of its output, by title; false when one of them
// is no longer a project series (deleted or renamed since the identification).
bool ModelSeriesIndexes(const TProject& project, const TStaticModel& model,
                        std::vector<int>& inputs, int& output) {
  // The model keeps its inputs and output by title, not by index, so they are looked up again
  // here; a title with no project series gives -1 in `inputs`.
  inputs.clear();
  for (const std::string& title : model.InputNames)
    inputs.push_back(SeriesIndexOfTitle(project, title));
  output = SeriesIndexOfTitle(project, model.OutputName);
  // Example: input titles A and B, where B was renamed, give inputs {3, -1} and so false even
  // though the output exists.
  return output >= 0 && std::find(inputs.begin(), inputs.end(), -1) == inputs.end();
}

// Only the yes/no answer of ModelSeriesIndexes, with the indexes dropped.
bool ModelSeriesPresent(const TProject& project, const TStaticModel& model) {
  std::vector<int> inputs;
  int output = -1;
  return ModelSeriesIndexes(project, model, inputs, output);
}

// A column of kRegressionMetricRows + 1 = 10 cells: the caption in row 0 and kNoValue in rows 1-9,
// for an interval the model cannot be rated on.
std::vector<std::string> UnratedColumn(std::string caption) {
  std::vector<std::string> column(kRegressionMetricRows + 1, kNoValue);
  column[0] = std::move(caption);
  return column;
}

// The column of one work interval: the model rated on the sub-series of its inputs and output.
std::vector<std::string> IntervalColumn(const TProject& project, const TStaticModel& model,
                                        const std::vector<int>& inputSeries, int outputSeries,
                                        int interval) {
  // The sub-series of a project series on the work interval; IntervalColumns refreshes them with
  // UpdateIntervalSeries before any call here.
  const auto sub = [&](int series) { return project.IntervalSeriesAt(series, interval); };
  const std::string& name = project.Intervals[static_cast<std::size_t>(interval)].Name;
  TStatisticSeries* output = sub(outputSeries);
  // Example: an output sub-series of 2 points gives the caption "name (недостаточно точек)" and
  // dashes, and the inputs are never read.
  if (output->Count() < kIntervalMinPoints) return UnratedColumn(name + " (недостаточно точек)");
  ArrayOfStatSeries inputs;
  for (const int series : inputSeries) {
    // Each input is checked as soon as it is added, so the first input that is off the time grid
    // stops the column.
    inputs.push_back(sub(series));
    // The model pairs the points by index: an input off the output's time grid has no rating.
    if (!SameTimeGrid(*inputs.back(), *output, TRegressionPage::kTestTolerance))
      return UnratedColumn(name + " (ряды не синхронизированы)");
  }
  arrayOfExtended metrics;
  // Evaluate fills `metrics`, and RegressionMetricText turns rows 1-9 into text, with empty text
  // for any metric the vector lacks.
  model.Evaluate(inputs, *output, metrics);
  std::vector<std::string> column{name};
  for (int row = 1; row <= kRegressionMetricRows; ++row)
    column.push_back(RegressionMetricText(metrics, row));
  return column;
}

// The per-interval columns of a test; false when the model's output or an input is no longer a
// project series. Their messages are shown afterwards, each text once.
bool IntervalColumns(TProject& project, const TStaticModel& model, const TRegressionTest& run,
                     std::vector<std::vector<std::string>>& columns, TProgressToken* token) {
  std::vector<int> inputs;
  int output = -1;
  // On false no column is added, so the columns stay empty, ColumnsFilled is false and ShowTest
  // writes blank cells.
  if (!ModelSeriesIndexes(project, model, inputs, output)) return false;
  // This is where the test changes the project: the interval sub-series are brought up to date
  // before they are read.
  project.UpdateIntervalSeries();
  std::vector<TCollectedMessage> messages;
  {
    // The collector lives only for this block, so the messages raised while the columns are
    // computed are gathered instead of shown; they are taken before it ends.
    TMessageCollector collector;
    for (std::size_t t = 0; t < run.IntervalIndexes.size(); ++t) {
      // Cancellation is checked once per interval and throws out of the job.
      ThrowIfCancelled(token);
      const int interval = run.IntervalIndexes[t];
      // An interval index beyond the project's current count gets an unrated column under the
      // fragment's stored name. This keeps exactly one column per ticked interval, in list order.
      if (interval < project.IntervalCount())
        columns.push_back(IntervalColumn(project, model, inputs, output, interval));
      else
        columns.push_back(UnratedColumn(run.Fragments[t].Name));
      // The columns fill the second half of the progress. Example: with 4 intervals, the progress
      // after the second one is 0.5 + 0.5 * 2 / 4 = 0.75.
      ReportProgress(token, 0.5 + 0.5 * static_cast<double>(t + 1) /
                                      static_cast<double>(run.IntervalIndexes.size()));
    }
    messages = collector.Take();
  }
  // Duplicate texts are dropped, and the first occurrence of each keeps its place in the order.
  std::set<std::string> shown;
  std::vector<TCollectedMessage> once;
  for (TCollectedMessage& message : messages)
    if (shown.insert(message.Text).second) once.push_back(std::move(message));
  ShowCollectedMessages(once);
  return true;
}

}  // namespace

std::unique_ptr<TRegressionTest> TRegressionPage::PrepareTest(
    const TProject& project, const TStaticIdentificationAll& engine) {
  // Without a model, the test chart's axes and legend are hidden as well as the message shown.
  if (!engine.Identified) {
    ShowMessage("Сначала произведите идентификацию модели.");
    Chart9->SetAxesVisible(false);
    Chart9->SetLegendVisible(false);
    return nullptr;
  }
  if (!ModelSeriesPresent(project, engine.Model)) {
    ShowMessage(kModelSeriesGoneText);
    return nullptr;
  }
  Chart9->SetAxesVisible(true);
  Chart9->SetLegendVisible(true);
  auto run = std::make_unique<TRegressionTest>();
  // A row index is also the work-interval index, because the list mirrors the project's intervals;
  // ticked rows past IntervalCount are skipped.
  for (int row = 0; row < CheckListBox2->count(); ++row)
    if (CheckListBox2->item(row)->checkState() == Qt::Checked && row < project.IntervalCount()) {
      run->Fragments.push_back(project.Intervals[static_cast<std::size_t>(row)]);
      run->IntervalIndexes.push_back(row);
    }
  if (run->Fragments.empty()) {
    ShowMessage("Выберите тестовые интервалы!");
    return nullptr;
  }
  return run;
}

void TRegressionPage::Test(TStaticIdentificationAll& engine, TProject& project,
                           TRegressionTest& run, TProgressToken* token) {
  ThrowIfCancelled(token);
  // A null result means the engine refused the test; then Measured, the drawings and the columns
  // stay empty, but Completed is still set.
  run.Modelled = engine.Test(run.Fragments, SeriesList(engine.Inputs), *engine.Output, run.Metrics,
                             kTestTolerance);
  if (run.Modelled != nullptr) {
    run.Measured = std::make_unique<TStatisticSeries>();
    // The chart gets its own copy of the output the engine tested on, so the engine's data is not
    // moved onto the chart.
    CopySeries(*run.Measured, *engine.Data.OutputCopy);
    // The drawings are made here, off the GUI thread, so ShowTest only attaches them.
    run.Drawings = MakeChartPoints({run.Measured.get(), run.Modelled.get()});
    ReportProgress(token, 0.5);
    run.ColumnsFilled = IntervalColumns(project, engine.Model, run, run.Columns, token);
  }
  run.Completed = true;
}

void TRegressionPage::ShowTest(TStaticIdentificationAll& engine, TRegressionTest& run) {
  // A refused, cancelled or failed test shows nothing and leaves Tested as it was, so the report
  // stays unavailable.
  if (!run.Completed || run.Modelled == nullptr || run.Measured == nullptr) return;
  engine.Tested = true;
  ClearChartSeries(*Chart9);
  // Makes indexes 0 and 1 exist; a missing drawing is default-constructed.
  run.Drawings.resize(2);  // a drawing missing is made here
  const bool markers = CheckBox3->isChecked();
  AddResultSeries(*Chart9, std::move(run.Measured), std::move(run.Drawings[0]), "Выходное значение",
                  clBlue, markers);
  AddResultSeries(*Chart9, std::move(run.Modelled), std::move(run.Drawings[1]),
                  "Расчетное значение", clRed, markers);
  ShowMetrics(*StringGrid8, 1, run.Metrics);

  // Column 1 holds the metrics over all intervals and each ticked interval takes one column from 2
  // on. Example: 3 intervals give 5 columns.
  const int columns = static_cast<int>(run.IntervalIndexes.size());
  StringGrid8->SetColCount(columns + 2);
  for (int t = 0; t < columns; ++t)
    for (int row = 0; row <= kRegressionMetricRows; ++row)
      StringGrid8->SetCells(
          t + 2, row,
          run.ColumnsFilled
              ? QString::fromStdString(
                    run.Columns[static_cast<std::size_t>(t)][static_cast<std::size_t>(row)])
              : QString());
  StringGrid8->FitToTexts();
}

void TRegressionPage::SpeedButton10Click() {
  // Without the engine's owner there is nothing to store.
  if (Links().Korvel == nullptr) return;
  TStaticIdentificationAll& engine = Links().Korvel->StaticIdentAll();
  // Without the AskModelName seam the model is never stored.
  if (!engine.Identified || !AskModelName) return;
  std::string name = engine.Model.Name;
  if (!AskModelName(name)) return;
  // The name is kept on the engine's model, so the next store proposes it.
  engine.Model.Name = name.empty() ? "model" : name;
  Links().Korvel->Project().AddStaticModel(engine.Model, true);
}

void TRegressionPage::Button13Click() {
  if (Links().Korvel == nullptr) return;
  const TStaticIdentificationAll& engine = Links().Korvel->StaticIdentAll();
  // Only a completed test shown by ShowTest sets Tested.
  if (!engine.Tested) {
    ShowMessage("Необходимо выполнить тестовый просчет!");
    return;
  }
  if (Links().ReportDialog == nullptr) return;
  const QString fileName = StandardDialogs().SaveFileName(window(), *Links().ReportDialog);
  // The file dialog cancelled: no report.
  if (fileName.isEmpty()) return;
  WriteReport(engine, fileName.toStdString());
}

std::string TRegressionPage::StructureText(const TStaticModel& model) {
  // CoefCount counts one more coefficient than the inputs, plus one for the free term. Example:
  // HasFreeTerm with CoefCount 4 gives 2 inputs and "y=A1*X1 + A2*X2 + A0".
  const int inputs = model.HasFreeTerm ? model.CoefCount - 2 : model.CoefCount - 1;
  std::string text = "y=A1*X1 ";
  for (std::int32_t i = 2; i <= inputs; ++i)
    text += "+ A" + IntegerToText(i) + "*X" + IntegerToText(i) + " ";
  if (model.HasFreeTerm) text += "+ A0";
  return text;
}

void TRegressionPage::WriteReport(const TStaticIdentificationAll& engine,
                                  const std::string& fileName) {
  // Column 1, rows 1-9, of a grid (the over-all metrics) go into texts[0]-[8].
  const auto values = [](const TStringGrid& grid) {
    arrayOfString texts;
    for (int row = 1; row <= kRegressionMetricRows; ++row)
      texts[static_cast<std::size_t>(row - 1)] = grid.Cells(1, row).toStdString();
    return texts;
  };
  // The report takes the training grid's and the test grid's over-all metrics and both charts, as
  // they are currently shown.
  WriteStaticReport(fileName, engine.Model.OutputName, StructureText(engine.Model),
                    engine.Model.GetFormula(), values(*StringGrid1), values(*StringGrid8), *Chart8,
                    *Chart9);
}
