/*
 * Lays out and drives the static regression identification page and its test tab. Series dropped
 * from the series tree fill the single-output list and the input list, and the work intervals fill
 * two tickable lists whose ticks survive rebuilds by interval name. "Расчет" reads the ticks and
 * lists into a request and runs it as a job: Identify runs the engine, copies the measured output
 * and makes the model curve. ShowIdentification then shows the formula, curves and metrics, and
 * may offer synchronisation. The test tab's "Расчет" goes through PrepareTest, Test and ShowTest
 * the same way.
 */
#include "ui/pages/pageRegression.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <map>
#include <utility>

#include "analysis/identification/classStaticIdent.h"
#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/concurrency/ParallelFor.h"
#include "core/concurrency/RunBeside.h"
#include "core/project/classProject.h"
#include "core/series/uCompHelper.h"
#include "ui/charts/classChart.h"
#include "ui/charts/uChartHelper.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/uComponents.h"

namespace {

constexpr const char* kOutputHint = "Перетащите выбранные ряды";
constexpr const char* kInputHint =
    "Перетащите выбранные ряды. Для удаления дважды кликните по выбранному параметру.";
constexpr const char* kSyncOffer =
    "Некоторые входные ряды не синхронизированы с выходным. Запустить модуль синхронизации?";

// The list item role that holds the project series index.
constexpr int kSeriesRole = Qt::UserRole;
// The least width of the test grid's value columns, in pixels.
constexpr int kTestValueWidth = 90;

// The list rebuilt with `names`, each keeping the tick of the same name (its n-th occurrence that
// of the n-th before); a new name gets `newTick`.
void RebuildCheckList(QListWidget& list, const std::vector<std::string>& names, bool newTick) {
  // The ticks are gathered from the last row to the first, so pop_back hands them out
  // first-row-first. Example: rows A (ticked), B, A (unticked) give A → [unticked, ticked]. The
  // first new A then gets "ticked" and the second gets "unticked".
  std::map<QString, std::vector<bool>> ticks;
  for (int row = list.count() - 1; row >= 0; --row)
    ticks[list.item(row)->text()].push_back(list.item(row)->checkState() == Qt::Checked);
  list.clear();
  for (const std::string& name : names) {
    const QString text = QString::fromStdString(name);
    bool ticked = newTick;
    if (auto found = ticks.find(text); found != ticks.end() && !found->second.empty()) {
      ticked = found->second.back();
      found->second.pop_back();
    }
    auto* item = new QListWidgetItem(text, &list);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

void ShowChartFrame(TChart& chart, bool show) {
  chart.SetAxesVisible(show);
  chart.SetLegendVisible(show);
}

}  // namespace

// Returns -1 for a row the list does not have.
int ListedSeriesIndex(const QListWidget& list, int row) {
  const QListWidgetItem* item = list.item(row);
  return item != nullptr ? item->data(kSeriesRole).toInt() : -1;
}

TRegressionPage::TRegressionPage(QWidget* parent)
    : TMainPage(parent, "TabSheet5", QStringLiteral("Статическая идентификация")) {
  PageControl4 = Named(new QTabWidget(this), "PageControl4");

  TabSheet12 = Named(new QWidget(PageControl4), "TabSheet12");
  ListBox2 = MakeListBox(TabSheet12, "ListBox2", QString::fromUtf8(kOutputHint));
  // A short box, because OutputDropped keeps at most one output series.
  ListBox2->setMaximumHeight(60);
  ListBox3 = MakeListBox(TabSheet12, "ListBox3", QString::fromUtf8(kInputHint));
  CheckListBox1 = MakeCheckListBox(TabSheet12, "CheckListBox1");
  CheckBox11 =
      MakeCheckBox(TabSheet12, "CheckBox11", QStringLiteral("Учитывать свободный член"), true);
  Button2 = MakeButton(TabSheet12, "Button2", QStringLiteral("Расчет"));
  SpeedButton10 =
      MakeSpeedButton(TabSheet12, "SpeedButton10", QStringLiteral("Сохранить полученную модель"),
                      TToolPicture::Save);
  Edit12 = MakeFormulaField(TabSheet12, "Edit12");
  StringGrid1 = MakeGrid(TabSheet12, "StringGrid1", 2, 10, 1, 1);
  StringGrid1->SetDefaultColWidth(150);
  StringGrid1->SetShownWhole(Qt::Horizontal | Qt::Vertical);
  Chart8 = MakeChart(TabSheet12, "Chart8");
  PlaceLegendBelowPlot(*Chart8, 2);  // clear of the curves' last points
  // The training chart's curves go through a pool. PrepareIdentification lends curves from it and
  // ShowIdentification hands them back to it for display.
  trainingCurves_ = std::make_unique<TDrawnSeriesPool>(*Chart8);
  CheckBox4 = MakeCheckBox(TabSheet12, "CheckBox4", QStringLiteral("Маркеры"));
  auto* lists = VBox({Captioned(TabSheet12, QStringLiteral("Выходной параметр"), ListBox2),
                      Captioned(TabSheet12, QStringLiteral("Входные параметры"), ListBox3),
                      Captioned(TabSheet12, QStringLiteral("Обучающие интервалы"), CheckListBox1),
                      CheckBox11});
  lists->addLayout(HBox({Button2, SpeedButton10, nullptr}));
  // The metrics above the chart, as on the test tab: beside the lists a 1366-pixel screen holds
  // the whole grid or a readable chart beside it, not both.
  auto* results = VBox({Edit12});
  results->addWidget(StringGrid1, 0, Qt::AlignLeft);
  results->addWidget(Chart8, 1);
  results->addWidget(CheckBox4);
  auto* model = new QHBoxLayout(TabSheet12);
  model->addLayout(lists);
  model->addLayout(results, 1);

  TabSheet13 = Named(new QWidget(PageControl4), "TabSheet13");
  StringGrid8 = MakeGrid(TabSheet13, "StringGrid8", 2, 10, 1, 1);
  // The value columns as wide as their texts (each test fits them), so that a 1366-pixel screen
  // holds the column of all intervals and those of several tested ones side by side.
  StringGrid8->SetDefaultColWidth(kTestValueWidth);
  // All its rows shown; a column per tested interval, as many as the page holds side by side.
  StringGrid8->SetShownWhole(Qt::Vertical);
  Chart9 = MakeChart(TabSheet13, "Chart9");
  PlaceLegendBelowPlot(*Chart9, 2);
  CheckBox3 = MakeCheckBox(TabSheet13, "CheckBox3", QStringLiteral("Маркеры"));
  auto* modelGroup = MakeGroupBox(TabSheet13, nullptr, QStringLiteral("Модель"));
  Edit13 = MakeFormulaField(modelGroup, "Edit13");
  Button12 = MakeButton(modelGroup, "Button12", QStringLiteral("Расчет"));
  Button13 = MakeReportButton(modelGroup, "Button13");
  HBoxOn(modelGroup, {Edit13, Button12, Button13});
  static_cast<QHBoxLayout*>(modelGroup->layout())->setStretch(0, 1);
  CheckListBox2 = MakeCheckListBox(TabSheet13, "CheckListBox2");
  for (QListWidget* list : {ListBox2, ListBox3, CheckListBox1, CheckListBox2})
    KeepItemsWhole(*list);
  // The grid across the whole tab; the intervals to test beside the chart of the test.
  auto* test = new QGridLayout(TabSheet13);
  test->addWidget(modelGroup, 0, 0, 1, 2);
  test->addWidget(StringGrid8, 1, 0, 1, 2);
  test->addWidget(Chart9, 2, 0);
  test->addWidget(Captioned(TabSheet13, QStringLiteral("Тестовые интервалы"), CheckListBox2), 2, 1);
  test->addWidget(CheckBox3, 3, 0);
  test->setRowStretch(2, 1);
  test->setColumnStretch(0, 1);

  PageControl4->addTab(TabSheet12, QStringLiteral("Модель"));
  PageControl4->addTab(TabSheet13, QStringLiteral("Статистики"));
  VBoxOn(this, {PageControl4});
}

void TRegressionPage::ShowStartState() { PageControl4->setCurrentIndex(0); }

void TRegressionPage::SetGridTexts() {
  SetRegressionMetricCaptions(*StringGrid1);
  SetRegressionMetricCaptions(*StringGrid8);
  // Column 1 of the test grid holds the metrics over all intervals. Each tested interval gets a
  // column after it.
  StringGrid8->SetCells(1, 0, QStringLiteral("Все интервалы"));
  StringGrid8->WidenColumnToTexts(1);
}

void TRegressionPage::ClearPage() {
  for (TChart* chart : {Chart8, Chart9}) ClearChartSeries(*chart);
  ClearValueColumn(*StringGrid1);
  ClearValueColumn(*StringGrid8);
  // Back to the caption column and the "Все интервалы" column only.
  StringGrid8->SetColCount(2);
  Edit12->clear();
  Edit13->clear();
  trainingCurves_->Clear();
  ListBox2->clear();
  ListBox3->clear();
  CheckListBox1->clear();
  CheckListBox2->clear();
  // Forgetting the listed names makes the next FollowWorkIntervals rebuild both interval lists.
  listedIntervals_.clear();
}

void TRegressionPage::SeriesDeleted(int index) {
  for (QListWidget* list : {ListBox2, ListBox3}) {
    // Rows are visited from last to first, so deleting an item does not shift a row not yet
    // visited. An item whose series was deleted (a negative new index) is removed, and the others
    // get the shifted index.
    for (int row = list->count() - 1; row >= 0; --row) {
      QListWidgetItem* item = list->item(row);
      const int now = SeriesIndexAfterDeletion(item->data(kSeriesRole).toInt(), index);
      if (now < 0)
        delete item;
      else
        item->setData(kSeriesRole, now);
    }
  }
}

void TRegressionPage::Bind() {
  connect(ListBox3, &QListWidget::itemDoubleClicked, this, Guarded([this] { ListBox3DblClick(); }));
  connect(Button2, &QPushButton::clicked, this, Guarded([this] { Button2Click(); }));
  connect(Button12, &QPushButton::clicked, this, Guarded([this] { Button12Click(); }));
  connect(Button13, &QPushButton::clicked, this, Guarded([this] { Button13Click(); }));
  connect(SpeedButton10, &QToolButton::clicked, this, Guarded([this] { SpeedButton10Click(); }));
  connect(CheckBox4, &QCheckBox::toggled, this, Guarded([this] { CheckBox4Click(); }));
  connect(CheckBox3, &QCheckBox::toggled, this, Guarded([this] { CheckBox3Click(); }));
  // The name is written back only when the save dialog exists and the user accepts it. Otherwise
  // the function returns false and the name is unchanged.
  AskModelName = [](std::string& name) {
    QString text = QString::fromStdString(name);
    if (FormSaveModel == nullptr || !FormSaveModel->Ask(text)) return false;
    name = text.toStdString();
    return true;
  };
  // The synchronisation window closed and shown again: refreshed and in front.
  OfferSynchronization = [](const std::vector<int>& inputs, int output) {
    if (FormSync == nullptr) return;
    FormSync->ListBox1->clear();
    FormSync->ListBox1DragDrop(inputs);
    FormSync->ListBox2DragDrop(output);
    FormSync->close();
    FormSync->show();
    FormSync->raise();
  };
}

void TRegressionPage::LinksSet() {
  if (Links().SeriesTree == nullptr) {
    RemoveSeriesDropTarget(*ListBox2);
    RemoveSeriesDropTarget(*ListBox3);
    return;
  }
  InstallSeriesDropTarget(*ListBox2, *Links().SeriesTree,
                          Guarded([this](const TSeriesDrop& drop) { ListBox2DragDrop(drop); }));
  InstallSeriesDropTarget(*ListBox3, *Links().SeriesTree,
                          Guarded([this](const TSeriesDrop& drop) { ListBox3DragDrop(drop); }));
}

void TRegressionPage::TabSheet5Show() {
  // Fragments are committed before the project's intervals and titles are read.
  if (Links().CommitFragments) Links().CommitFragments();
  if (Links().Korvel == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  FollowWorkIntervals(project);
  // Titles of listed series are refreshed from the project, since a series may have been renamed.
  // Items whose index is out of range keep their text.
  for (QListWidget* list : {ListBox2, ListBox3})
    for (int row = 0; row < list->count(); ++row) {
      const int index = ListedSeriesIndex(*list, row);
      if (index >= 0 && index < project.SeriesCount())
        list->item(row)->setText(
            QString::fromStdString(project.Series[static_cast<std::size_t>(index)]->Title));
    }
}

void TRegressionPage::FollowWorkIntervals(const TProject& project) {
  std::vector<std::string> names;
  names.reserve(project.Intervals.size());
  for (const TFragment& interval : project.Intervals) names.push_back(interval.Name);
  // The lists are left as they are when the interval names and both list sizes already match. A
  // rebuild keeps each tick by name, ticks new intervals for training and leaves them unticked for
  // testing.
  if (names == listedIntervals_ && CheckListBox1->count() == static_cast<int>(names.size()) &&
      CheckListBox2->count() == static_cast<int>(names.size()))
    return;
  RebuildCheckList(*CheckListBox1, names, true);
  RebuildCheckList(*CheckListBox2, names, false);
  listedIntervals_ = std::move(names);
}

void TRegressionPage::AddSeriesItem(QListWidget& list, const TProject& project, int index) {
  // The index is not checked here; each caller checks it against the project first.
  auto* item = new QListWidgetItem(
      QString::fromStdString(project.Series[static_cast<std::size_t>(index)]->Title), &list);
  item->setData(kSeriesRole, index);
}

void TRegressionPage::OutputDropped(const TProject& project, const TSeriesDrop& drop) {
  // Only the focused series counts, and it replaces whatever output was listed before.
  if (drop.Focused < 0 || drop.Focused >= project.SeriesCount()) return;
  ListBox2->clear();
  AddSeriesItem(*ListBox2, project, drop.Focused);
}

void TRegressionPage::InputsDropped(const TProject& project, const TSeriesDrop& drop) {
  // Selected series are appended in order, skipping indices outside the project and series already
  // listed.
  for (const int index : drop.Selected) {
    if (index < 0 || index >= project.SeriesCount()) continue;
    bool listed = false;
    for (int row = 0; row < ListBox3->count() && !listed; ++row)
      listed = ListedSeriesIndex(*ListBox3, row) == index;
    if (!listed) AddSeriesItem(*ListBox3, project, index);
  }
}

void TRegressionPage::ListBox2DragDrop(const TSeriesDrop& drop) {
  if (Links().Korvel != nullptr) OutputDropped(Links().Korvel->Project(), drop);
}

void TRegressionPage::ListBox3DragDrop(const TSeriesDrop& drop) {
  if (Links().Korvel != nullptr) InputsDropped(Links().Korvel->Project(), drop);
}

// Deleting a QListWidgetItem removes it from its list, so all selected inputs go at once.
void TRegressionPage::ListBox3DblClick() { qDeleteAll(ListBox3->selectedItems()); }

void TRegressionPage::Button2Click() {
  if (Links().Korvel == nullptr) return;
  // Intervals are committed and the interval lists refreshed first, so the ticked rows line up
  // with project.Intervals when PrepareIdentification reads them by row.
  if (Links().CommitFragments) Links().CommitFragments();
  FollowWorkIntervals(Links().Korvel->Project());
  std::shared_ptr<TRegressionIdentification> run = PrepareIdentification(Links().Korvel->Project());
  if (run == nullptr) return;
  TStaticIdentificationAll* engine = &Links().Korvel->StaticIdentAll();
  TDialogJob job;
  job.ShowProgress = true;
  job.CanCancel = true;
  // The worker gets the engine and the run object. The run is shared with Done, which reads its
  // results on the main thread.
  job.Work = [engine, run](TProgressToken* token) { Identify(*engine, *run, token); };
  // After the unlock: the synchronisation offer may open the synchronisation window.
  job.Done = [this, run] {
    if (Links().Korvel != nullptr) ShowIdentification(Links().Korvel->StaticIdentAll(), *run);
  };
  RunJob(std::move(job));
}

void TRegressionPage::Button12Click() {
  if (Links().Korvel == nullptr) return;
  if (Links().CommitFragments) Links().CommitFragments();
  TKorvel* korvel = Links().Korvel;
  FollowWorkIntervals(korvel->Project());
  std::shared_ptr<TRegressionTest> run = PrepareTest(korvel->Project(), korvel->StaticIdentAll());
  if (run == nullptr) return;
  TDialogJob job;
  job.ShowProgress = true;
  job.CanCancel = true;
  // Test reads the engine and the project through the root captured when the job was made.
  // ShowTest runs in Finish and looks up the current root again.
  job.Work = [korvel, run](TProgressToken* token) {
    Test(korvel->StaticIdentAll(), korvel->Project(), *run, token);
  };
  job.Finish = [this, run] {
    if (Links().Korvel != nullptr) ShowTest(Links().Korvel->StaticIdentAll(), *run);
  };
  RunJob(std::move(job));
}

void TRegressionPage::CheckBox4Click() { ShowMarkers(*Chart8, CheckBox4->isChecked()); }

void TRegressionPage::CheckBox3Click() { ShowMarkers(*Chart9, CheckBox3->isChecked()); }

void TRegressionPage::AddResultSeries(TChart& chart, std::unique_ptr<TStatisticSeries> series,
                                      TChartPoints drawing, const char* title, TColor color,
                                      bool markers) {
  // The series gets its title, colour and marker setting before the chart takes ownership of it.
  series->Title = title;
  series->Appearance.SeriesColor = color;
  series->Appearance.ShowPoints = markers;
  chart.AddSeries(std::move(series), std::move(drawing));
}

void TRegressionPage::ShowMarkers(TChart& chart, bool show) {
  // Each series is told that its look changed, and the chart is repainted once after the loop.
  for (int i = 0; i < chart.SeriesCount(); ++i) {
    TChartSeries& series = chart.SeriesAt(i);
    series.Data().Appearance.ShowPoints = show;
    series.AppearanceChanged();
  }
  chart.Repaint();
}

std::unique_ptr<TRegressionIdentification> TRegressionPage::PrepareIdentification(
    const TProject& project) {
  auto run = std::make_unique<TRegressionIdentification>();
  TRegressionRequest& request = run->Request;
  // Only ticked rows that still have a project interval are used, in list order.
  for (int row = 0; row < CheckListBox1->count(); ++row)
    if (CheckListBox1->item(row)->checkState() == Qt::Checked && row < project.IntervalCount())
      request.Fragments.push_back(project.Intervals[static_cast<std::size_t>(row)]);
  // An item whose index names no project series counts as not listed.
  const auto valid = [&project](int index) { return index >= 0 && index < project.SeriesCount(); };
  for (int row = 0; row < ListBox3->count(); ++row)
    if (const int index = ListedSeriesIndex(*ListBox3, row); valid(index)) {
      run->InputIndexes.push_back(index);
      request.Inputs.push_back(project.Series[static_cast<std::size_t>(index)].get());
    }
  // The output is row 0 of ListBox2. When the row is missing or stale, the output stays unset and
  // Validate reports it.
  if (const int index = ListedSeriesIndex(*ListBox2, 0); valid(index)) {
    run->OutputIndex = index;
    request.Output = project.Series[static_cast<std::size_t>(index)].get();
  }
  request.WithFreeTerm = CheckBox11->isChecked();
  std::string message;
  // On a refused request, the message is shown and null is returned, so Button2Click starts no
  // job.
  if (!request.Validate(&message)) {
    ShowMessage(message);
    return nullptr;
  }
  // Curves are lent only once the request is valid, so a refused request takes none from the pool.
  run->Curves = trainingCurves_->Lend(kTrainingCurveCount);
  return run;
}

void TRegressionPage::Identify(TStaticIdentificationAll& engine, TRegressionIdentification& run,
                               TProgressToken* token) {
  run.Request.Run(engine, token);
  // The synchronisation check counts as run only when the output copy has at least two points.
  // ShowIdentification offers synchronisation only then.
  run.CheckRan = engine.Data.OutputCopy != nullptr && engine.Data.OutputCopy->Count() >= 2;
  if (engine.Identified) {
    // The measured output's copy and drawing are made beside the model's run, which only reads
    // the points they are made of (and writes the cached statistics, which a copy leaves).
    const TStatisticSeries& fitted = *engine.OutputCopy;
    TDrawnCurves& curves = run.Curves;
    RunBeside(
        fitted.Count() >= static_cast<int>(kSmallWork),
        [&fitted, &curves] {
          curves.Copy(kTrainingOutput, fitted);
          curves.Draw({kTrainingOutput});
          return true;
        },
        [&] {
          curves.Make(kTrainingModel, [&](std::unique_ptr<TStatisticSeries> onto) {
            // The model output the engine rated its fit by is copied, not simulated again.
            if (const TStatisticSeries* simulated = engine.FittedOutput())
              return engine.Model.EvaluateSimulated(*simulated, *engine.OutputCopy, run.Metrics,
                                                    std::move(onto));
            return engine.Model.Evaluate(SeriesList(engine.InputCopies), *engine.OutputCopy,
                                         run.Metrics, std::move(onto));
          });
          curves.Draw({kTrainingModel});
        });
  }
  // Set only after every step above has returned. ShowIdentification hides the chart frame for a
  // run without it.
  run.Completed = true;
}

void TRegressionPage::ShowMetrics(TStringGrid& grid, int col, const arrayOfExtended& metrics) {
  // Rows 1..kRegressionMetricRows get one metric each in column col; row 0 keeps its caption.
  for (int row = 1; row <= kRegressionMetricRows; ++row)
    grid.SetCells(col, row, QString::fromStdString(RegressionMetricText(metrics, row)));
}

void TRegressionPage::ShowIdentification(const TStaticIdentificationAll& engine,
                                         TRegressionIdentification& run) {
  if (!run.Completed) {
    ShowChartFrame(*Chart8, false);
    return;
  }
  // Results are shown only when the engine identified a model and every lent curve was made.
  if (engine.Identified && run.Curves.Complete()) {
    ShowChartFrame(*Chart8, true);
    const QString formula = QString::fromStdString(engine.Model.GetFormula());
    // Read from its start: the output's name and the first terms.
    for (QLineEdit* field : {Edit12, Edit13}) {
      field->setText(formula);
      field->setCursorPosition(0);
    }
    const bool markers = CheckBox4->isChecked();
    const TCurveLook looks[kTrainingCurveCount] = {{"Выходное значение", clBlue, markers},
                                                   {"Расчетное значение", clRed, markers}};
    trainingCurves_->Show(std::move(run.Curves), looks);
    // The test chart and test column are cleared, because they belonged to the previous model.
    ClearChartSeries(*Chart9);
    ClearValueColumn(*StringGrid8);
    ShowMetrics(*StringGrid1, 1, run.Metrics);
    StringGrid1->FitToTexts();
  } else {
    // With no input copies, the message names the missing inputs; any other failure gets the
    // general calculation error.
    ShowMessage(engine.Data.InputCopies().empty() ? "Отсутствуют входные ряды!"
                                                  : "Ошибка расчета!");
    ShowChartFrame(*Chart8, false);
  }
  // Offered only when the check ran and found unsynchronised inputs, and the user confirms. The
  // series lists are then emptied after the synchronisation window gets the run's indices.
  if (run.CheckRan && !engine.Data.AllSynchronized && ConfirmOkCancel(kSyncOffer)) {
    if (OfferSynchronization) OfferSynchronization(run.InputIndexes, run.OutputIndex);
    ListBox2->clear();
    ListBox3->clear();
  }
}

std::string RegressionMetricText(const arrayOfExtended& metrics, int row) {
  // Row 0 is the caption row and maps to no metric (-1). Rows 1..kRegressionMetricRows map to
  // metric indices in the metrics array.
  static constexpr int kMetricOfRow[kRegressionMetricRows + 1] = {-1,
                                                                  smDetermination,
                                                                  smDeterminationAdjusted,
                                                                  smMeanActual,
                                                                  smMeanModel,
                                                                  smStdDevActual,
                                                                  smStdDevModel,
                                                                  smIndex,
                                                                  smErrorStdDev,
                                                                  smMeanAbsoluteError};
  if (row < 1 || row > kRegressionMetricRows) return {};
  const auto metric = static_cast<std::size_t>(kMetricOfRow[row]);
  // A metric index beyond the array's size gives an empty text, as does a row outside
  // 1..kRegressionMetricRows.
  return metric < metrics.size() ? FormatValue(metrics[metric]) : std::string();
}
