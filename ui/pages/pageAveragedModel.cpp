/*
 * Builds and drives a page for interval-averaged models. On the calculation tab the user drops an
 * output series and input series and ticks work intervals; an identification job then fills the
 * window's shared model table. From the rows ticked in that table, an averaged model is built,
 * rated in a second job, and shown with its formula, curves and metrics on the statistics tab.
 * used_ records the series of the last finished run, and averaging goes on only while the lists
 * still match it. The window's model table and its pop-up menu are bound through bindings_ each
 * time the links change.
 */
#include "ui/pages/pageAveragedModel.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <memory>
#include <utility>

#include "analysis/root/classKorvel.h"
#include "core/base/Messages.h"
#include "core/concurrency/ProgressToken.h"
#include "core/series/uCompHelper.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classChartSeries.h"
#include "ui/charts/uChartHelper.h"
#include "ui/dialogs/DialogJobs.h"
#include "ui/dialogs/StandardDialogs.h"
#include "ui/dialogs/fSaveModel.h"
#include "ui/dialogs/fSync.h"
#include "ui/pages/GridCaptions.h"
#include "ui/pages/uPageHelpers.h"
#include "ui/pages/uSeriesLists.h"
#include "ui/reports/HtmlReport.h"
#include "ui/widgets/Guarded.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/ToolPictures.h"
#include "ui/widgets/WholeTexts.h"
#include "ui/widgets/WorkSpaceTree.h"
#include "ui/widgets/classFiltredStringGrid.h"
#include "ui/widgets/fFilterShow.h"
#include "ui/widgets/uComponents.h"
#include "ui/widgets/uImageLists.h"

namespace {

// The fixed columns of the model table: check, "Имя", "R", "Rнорм"; then V and K per input.
constexpr int kFirstInputColumn = 4;
// Filters start at the R column; the check column and the name column take none.
constexpr int kFirstFilterableColumn = 2;
// The metric rows 1 ... 9 show metrics 0 ... 7 and 9.
constexpr int kShownMetrics[] = {0, 1, 2, 3, 4, 5, 6, 7, 9};
constexpr TColor kOutputColor = 0xFF0000;  // blue
constexpr TColor kModelColor = 0x0000FF;   // red

// The message and report calls take std::string, so QString texts are converted here.
std::string Utf8(const QString& text) { return text.toStdString(); }

}  // namespace

// Builds and names every widget; Bind connects the handlers later. The calculation tab places the
// three lists and the button in a column beside the model groups. The statistics tab places the
// formula row above the metric grid and the chart.
TAveragedModelPage::TAveragedModelPage(QWidget* parent)
    : TMainPage(parent, "TabSheet14", QStringLiteral("2 метод")) {
  PageControl5 = Named(new QTabWidget(this), "PageControl5");

  TabSheet15 = Named(new QWidget(PageControl5), "TabSheet15");
  ListBox1 = MakeListBox(TabSheet15, "ListBox1", QStringLiteral("Перетащите выбранные ряды"));
  // The output list is kept short because a drop fills it with one focused series only.
  ListBox1->setMaximumHeight(60);
  ListBox4 = MakeListBox(TabSheet15, "ListBox4",
                         QStringLiteral("Перетащите выбранные ряды. Для удаления дважды кликните "
                                        "по выбранному праметру."));
  CheckListBox3 = MakeCheckListBox(TabSheet15, "CheckListBox3");
  Button14 = MakeButton(TabSheet15, "Button14", QStringLiteral("Расчет"));
  GroupBox35 = MakeGroupBox(TabSheet15, "GroupBox35", QStringLiteral("Выбор моделей"),
                            QStringLiteral("Для задания фильтров - нажмите ЛКМ по заголовку. Для "
                                           "сортировки нажмите ПКМ в заданном столбце. "));
  VBoxOn(GroupBox35, {});
  Image3 = MakeLabel(TabSheet15, "Image3", {});
  Image3->setPixmap(FilterPicture());
  Image3->hide();
  AveragedGroup = MakeGroupBox(TabSheet15, nullptr, QStringLiteral("Регуляризованная модель"),
                               QStringLiteral("Сохранить полученную модель"));
  SpeedButton12 =
      MakeSpeedButton(AveragedGroup, "SpeedButton12", QStringLiteral("Сохранить полученную модель"),
                      TToolPicture::Save);
  Button15 = MakeButton(AveragedGroup, "Button15", QStringLiteral("Расчет"));
  Edit14 = MakeFormulaField(AveragedGroup, "Edit14");
  HBoxOn(AveragedGroup, {SpeedButton12, Button15, Edit14});
  // The formula field is the third item of the row, so it takes the spare width.
  static_cast<QHBoxLayout*>(AveragedGroup->layout())->setStretch(2, 1);
  for (QListWidget* list : {ListBox1, ListBox4, CheckListBox3}) KeepItemsWhole(*list);
  auto* lists =
      VBox({Captioned(TabSheet15, QStringLiteral("Выходной параметр"), ListBox1),
            Captioned(TabSheet15, QStringLiteral("Входной параметр"), ListBox4),
            Captioned(TabSheet15, QStringLiteral("Обучающие интервалы"), CheckListBox3), Button14});
  auto* models = VBox({GroupBox35, AveragedGroup});
  models->setStretch(0, 1);
  auto* calculation = new QHBoxLayout(TabSheet15);
  calculation->addLayout(lists);
  calculation->addLayout(models, 1);

  TabSheet16 = Named(new QWidget(PageControl5), "TabSheet16");
  StringGrid2 = MakeGrid(TabSheet16, "StringGrid2", 2, 10, 1, 1);
  StringGrid2->SetDefaultColWidth(150);
  StringGrid2->SetShownWhole(Qt::Horizontal | Qt::Vertical);
  Chart10 = MakeChart(TabSheet16, "Chart10");
  PlaceLegendBelowPlot(*Chart10, 2);  // clear of the curves' last points
  CheckBox7 = MakeCheckBox(TabSheet16, "CheckBox7", QStringLiteral("Маркеры"));
  auto* modelGroup = MakeGroupBox(TabSheet16, nullptr, QStringLiteral("Модель"));
  Edit15 = MakeFormulaField(modelGroup, "Edit15");
  Button17 = MakeReportButton(modelGroup, "Button17");
  HBoxOn(modelGroup, {Edit15, Button17});
  static_cast<QHBoxLayout*>(modelGroup->layout())->setStretch(0, 1);
  auto* statistics = new QGridLayout(TabSheet16);
  statistics->addWidget(modelGroup, 0, 0, 1, 2);
  statistics->addWidget(StringGrid2, 1, 0);
  statistics->addWidget(Chart10, 1, 1);
  statistics->addWidget(CheckBox7, 2, 1);
  statistics->setColumnStretch(1, 1);
  statistics->setRowStretch(1, 1);

  PageControl5->addTab(TabSheet15, QStringLiteral("Расчет"));
  PageControl5->addTab(TabSheet16, QStringLiteral("Статистика"));
  // A chart drawn while its tab was hidden lays out its axis marks for the size it has when
  // shown only on the replot after that: one more once the tab is shown.
  connect(PageControl5, &QTabWidget::currentChanged, this, [this](int index) {
    // Only the statistics tab holds the chart. The zero-delay timer lets the tab switch finish
    // before the repaint, and with Chart10 as its context the call is dropped if the chart is
    // destroyed first.
    if (PageControl5->widget(index) == TabSheet16)
      QTimer::singleShot(0, Chart10, [chart = Chart10] { chart->Repaint(); });
  });
  VBoxOn(this, {PageControl5});
}

void TAveragedModelPage::Bind() {
  connect(Button14, &QPushButton::clicked, this, Guarded([this] { Button14Click(); }));
  connect(Button15, &QPushButton::clicked, this, Guarded([this] { Button15Click(); }));
  connect(Button17, &QPushButton::clicked, this, Guarded([this] { Button17Click(); }));
  connect(SpeedButton12, &QToolButton::clicked, this, Guarded([this] { SpeedButton12Click(); }));
  connect(CheckBox7, &QCheckBox::clicked, this, Guarded([this] { CheckBox7Click(); }));
  connect(ListBox4, &QListWidget::itemDoubleClicked, this, Guarded([this] { ListBox4DblClick(); }));
}

// Runs on every SetLinks, including the empty links at teardown. The model grid is bound again
// first. Then the two lists become drop targets of the series tree, or stop being targets when
// there is no tree.
void TAveragedModelPage::LinksSet() {
  BindModelGrid();
  if (Links().SeriesTree == nullptr) {
    RemoveSeriesDropTarget(*ListBox1);
    RemoveSeriesDropTarget(*ListBox4);
    return;
  }
  InstallSeriesDropTarget(*ListBox1, *Links().SeriesTree, Guarded([this](const TSeriesDrop& drop) {
    // The output list takes the focused series; the input list below takes every selected series.
    ListBox1DragDrop(drop.Selected, drop.Focused);
  }));
  InstallSeriesDropTarget(*ListBox4, *Links().SeriesTree, Guarded([this](const TSeriesDrop& drop) {
    ListBox4DragDrop(drop.Selected, drop.Focused);
  }));
}

void TAveragedModelPage::BindModelGrid() {
  // Earlier bindings are taken back first, so a second SetLinks does not leave an old grid's
  // callbacks pointing at this page.
  bindings_.Undo();
  if (TFiltredStringGrid* grid = Links().ModelGrid) {
    grid->OnChooseChecked = [this](int row) { return ModelRowSelected(row); };
    grid->OnClickCheckBox = [this](int row) { ToggleModelRow(row); };
    // The undo step clears both callbacks, so the grid stops calling into this page once the links
    // are taken back.
    bindings_.Add([grid] {
      grid->OnChooseChecked = nullptr;
      grid->OnClickCheckBox = nullptr;
    });
  }
  const TModelGridMenu& menu = Links().ModelGridMenu;
  // Items the window did not make are null, and BindTriggered skips them.
  bindings_.BindTriggered(menu.N20, this, [this] { N20Click(); });
  bindings_.BindTriggered(menu.N22, this, [this] { N22Click(); });
  bindings_.BindTriggered(menu.N23, this, [this] { N23Click(); });
  if (menu.Menu != nullptr)
    bindings_.Add(
        connect(menu.Menu, &QMenu::aboutToShow, this, Guarded([this] { PopupMenuFilterPopup(); })));
}

void TAveragedModelPage::ShowStartState() { PageControl5->setCurrentIndex(0); }

void TAveragedModelPage::SetGridTexts() { SetRegressionMetricCaptions(*StringGrid2); }

// Only the grid's value column is cleared, so its captions stay. used_ is reset, so averaging
// refuses until a new run finishes.
void TAveragedModelPage::ClearPage() {
  ClearChartSeries(*Chart10);
  ClearValueColumn(*StringGrid2);
  Edit14->clear();
  Edit15->clear();
  ListBox1->clear();
  ListBox4->clear();
  CheckListBox3->clear();
  used_ = {};
}

void TAveragedModelPage::SeriesDeleted(int index) {
  ListSeriesDeleted(*ListBox1, index);
  ListSeriesDeleted(*ListBox4, index);
  // Deleting a series that the last run used makes its entry -1, and ListsMatchRun then rejects
  // the lists.
  for (int& input : used_.Inputs) input = SeriesIndexAfterDeletion(input, index);
  used_.Output = SeriesIndexAfterDeletion(used_.Output, index);
}

// Fragments are committed first, so the list reads the current work intervals; ticks are not kept,
// so every interval comes back ticked.
void TAveragedModelPage::TabSheet14Show() {
  if (Links().CommitFragments) Links().CommitFragments();
  RefillTrainingList(false);
}

// With work intervals: their names in project order; each ticked, or with `keepTicks` ticked as
// the item of the same name was (a new name ticked). Without any the list stays as it was.
void TAveragedModelPage::RefillTrainingList(bool keepTicks) {
  if (Links().Korvel == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  if (project.IntervalCount() == 0) return;
  // Names and ticks are copied out before clear, because clear deletes the items.
  std::vector<std::pair<QString, bool>> previous;
  for (int i = 0; i < CheckListBox3->count(); ++i)
    previous.emplace_back(CheckListBox3->item(i)->text(),
                          CheckListBox3->item(i)->checkState() == Qt::Checked);
  CheckListBox3->clear();
  for (const TFragment& interval : project.Intervals) {
    const QString name = QString::fromStdString(interval.Name);
    bool ticked = true;
    if (keepTicks) {
      // Matching is by name, so a renamed interval comes back ticked. With duplicate old names,
      // the first one decides.
      const auto same = std::find_if(previous.begin(), previous.end(),
                                     [&name](const auto& item) { return item.first == name; });
      if (same != previous.end()) ticked = same->second;
    }
    auto* item = new QListWidgetItem(name, CheckListBox3);
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(ticked ? Qt::Checked : Qt::Unchecked);
  }
}

// The ticked positions that name a work interval, in list order.
std::vector<int> TAveragedModelPage::TickedIntervals() const {
  std::vector<int> ticked;
  // Items past the project's interval count are ignored, so no returned position exceeds
  // Intervals.
  const int count = Links().Korvel != nullptr ? Links().Korvel->Project().IntervalCount() : 0;
  for (int i = 0; i < CheckListBox3->count() && i < count; ++i)
    if (CheckListBox3->item(i)->checkState() == Qt::Checked) ticked.push_back(i);
  return ticked;
}

void TAveragedModelPage::ListBox1DragDrop(const std::vector<int>&, int focused) {
  if (Links().Korvel != nullptr) ReplaceListSeries(*ListBox1, Links().Korvel->Project(), focused);
}

void TAveragedModelPage::ListBox4DragDrop(const std::vector<int>& selected, int) {
  if (Links().Korvel != nullptr) AppendListSeries(*ListBox4, Links().Korvel->Project(), selected);
}

void TAveragedModelPage::ListBox4DblClick() { RemoveSelectedListItems(*ListBox4); }

void TAveragedModelPage::Button14Click() {
  if (Links().Korvel == nullptr) return;
  TKorvel& korvel = *Links().Korvel;
  TProject& project = korvel.Project();
  // Only the first listed output is used. An empty list gives -1, which the lambda below turns
  // into a null output for Validate to see.
  const std::vector<int> inputIndexes = ListedSeriesIndexes(*ListBox4, project);
  const std::vector<int> outputIndexes = ListedSeriesIndexes(*ListBox1, project);
  const int outputIndex = outputIndexes.empty() ? -1 : outputIndexes.front();
  const auto series = [&project](int index) {
    return index < 0 ? nullptr : project.Series[static_cast<std::size_t>(index)].get();
  };
  TIntervalModelsRequest request;
  for (int index : inputIndexes) request.Inputs.push_back(series(index));
  request.Output = series(outputIndex);
  std::string error;
  // Validation runs before any state changes, so a rejected request leaves the engine, the table
  // and used_ as they were.
  if (!request.Validate(&error)) {
    ShowMessage(error);
    return;
  }
  // The sub-series are read below: the work intervals must be those of the chart's fragments.
  if (Links().CommitFragments) Links().CommitFragments();
  // The list is refilled after the commit, with ticks kept, so ticked positions match the
  // project's current intervals.
  RefillTrainingList(true);

  TStaticIdentificationInterval& engine = korvel.StaticIdentInterval();
  // The previous run is discarded before the synchronization check. Even an unsynchronized request
  // therefore leaves the engine, used_ and the table empty.
  engine.Clear();
  used_ = {};
  EmptyModelTable();
  if (!request.Synchronized()) {
    OfferSynchronization(inputIndexes, outputIndex);
    return;
  }
  // Adds the sub-series of every ticked interval. The request's skip messages are shown one by one
  // before the job is queued.
  AddTickedIntervals(request, inputIndexes, outputIndex);
  for (const std::string& skipped : request.SkippedIntervals()) ShowMessage(skipped);

  // A cancelled run keeps no interval model, and the table shows none.
  auto cancelled = std::make_shared<bool>(false);
  TDialogJob job;
  job.ShowProgress = true;
  job.CanCancel = true;
  job.FailureCaption = kCalculationErrorText;
  // The request is moved into Work. Work marks a cancellation in the shared flag and rethrows, so
  // the runner still sees it and Finish can skip the table.
  job.Work = [&engine, request = std::move(request), cancelled](TProgressToken* token) {
    try {
      request.Run(engine, token);
    } catch (const ECancelled&) {
      *cancelled = true;
      throw;
    }
  };
  // Finish may run after this handler has returned, so it captures copies of the indexes. used_ is
  // set only here, after a run that produced models, so averaging is tied to a finished, non-empty
  // run.
  job.Finish = [this, &engine, inputIndexes, outputIndex, cancelled] {
    if (*cancelled) return;
    if (engine.ModelCount() == 0) {
      EmptyModelTable();
      ShowMessage(Utf8(kNoModelsText));
      return;
    }
    used_.Inputs = inputIndexes;
    used_.Output = outputIndex;
    FillModelTable();
  };
  RunJob(std::move(job));
}

// On cancel the page's lists stay as they are. After OK, the form's output list is cleared and
// refilled from these indexes, the form is closed and shown again, and both page lists are emptied
// even when no form exists.
void TAveragedModelPage::OfferSynchronization(const std::vector<int>& inputs, int output) {
  if (!ConfirmOkCancel(Utf8(kNotSynchronizedText))) return;
  if (FormSync != nullptr) {
    FormSync->ListBox1->clear();
    FormSync->ListBox1DragDrop(inputs);
    FormSync->ListBox2DragDrop(output);
    FormSync->close();
    FormSync->show();
  }
  ListBox1->clear();
  ListBox4->clear();
}

// Adds one entry per ticked position: the interval's name, its output sub-series, and one input
// sub-series per input in list order. Korvel must be set; Button14Click checks it.
void TAveragedModelPage::AddTickedIntervals(TIntervalModelsRequest& request,
                                            const std::vector<int>& inputs, int output) const {
  const TProject& project = Links().Korvel->Project();
  for (int interval : TickedIntervals()) {
    TIntervalModelData& data = request.Intervals.emplace_back();
    data.Name = project.Intervals[static_cast<std::size_t>(interval)].Name;
    data.Output = project.IntervalSeriesAt(output, interval);
    for (int input : inputs) data.Inputs.push_back(project.IntervalSeriesAt(input, interval));
  }
}

// A 1×1 source with its filters cleared stands for the empty table.
void TAveragedModelPage::EmptyModelTable() {
  TFiltredStringGrid* grid = Links().ModelGrid;
  if (grid == nullptr) return;
  TStringTable& source = grid->SourceGrid();
  source.ClearCells();
  source.SetSize(1, 1);
  grid->ClearFilters();
}

// Row 0 is the header; row r holds model r−1 and carries it as the row object for the check
// callbacks. Column 0 has no text. With two inputs there are 8 columns: V1 and K1 in columns 4 and
// 5, V2 and K2 in 6 and 7. Coefficient slot+1 is shown, so coefficient 0 never is, and a missing
// weight or coefficient shows as 0.
void FillModelTableSource(TStringTable& source,
                          const std::vector<std::unique_ptr<TDynamicIntervalModel>>& models,
                          const std::vector<std::string>& inputTitles) {
  const int inputs = static_cast<int>(inputTitles.size());
  source.ClearCells();
  source.SetSize(inputs * 2 + kFirstInputColumn, static_cast<std::int32_t>(models.size()) + 1);
  source.SetCell(1, 0, "Имя");
  source.SetCell(2, 0, "R");
  source.SetCell(3, 0, "Rнорм");
  for (int i = 0; i < inputs; ++i) {
    const std::string& title = inputTitles[static_cast<std::size_t>(i)];
    const std::string number = std::to_string(i + 1);
    source.SetCell(2 * i + kFirstInputColumn, 0, "V" + number + "(" + title + ")");
    source.SetCell(2 * i + kFirstInputColumn + 1, 0, "K" + number + "(" + title + ")");
  }
  for (int r = 1; r <= static_cast<int>(models.size()); ++r) {
    TDynamicIntervalModel& model = *models[static_cast<std::size_t>(r - 1)];
    source.SetObject(r, &model);
    source.SetCell(1, r, model.Name);
    source.SetCell(2, r, FormatValue(model.R2));
    source.SetCell(3, r, FormatValue(model.R2Adjusted));
    for (int i = 0; i < inputs; ++i) {
      const std::size_t slot = static_cast<std::size_t>(i);
      const long double weight = slot < model.IntervalStats.size() ? model.IntervalStats[slot] : 0;
      const long double coefficient =
          slot + 1 < model.Coefficients.size() ? model.Coefficients[slot + 1] : 0;
      source.SetCell(2 * i + kFirstInputColumn, r, FormatValue(weight));
      source.SetCell(2 * i + kFirstInputColumn + 1, r, FormatValue(coefficient));
    }
  }
}

// The V/K headers use the titles of used_.Inputs, so used_ must be set first, as Finish does.
// Sorting starts off for the new content; N22Click and N23Click turn it on.
void TAveragedModelPage::FillModelTable() {
  TFiltredStringGrid* grid = Links().ModelGrid;
  if (grid == nullptr) return;
  const TProject& project = Links().Korvel->Project();
  std::vector<std::string> titles;
  for (int index : used_.Inputs)
    titles.push_back(project.Series[static_cast<std::size_t>(index)]->Title);
  TStringTable& source = grid->SourceGrid();
  FillModelTableSource(source, Links().Korvel->StaticIdentInterval().IntervalModels, titles);
  std::vector<std::int32_t> filterable;
  for (int col = kFirstFilterableColumn; col < source.ColCount(); ++col) filterable.push_back(col);
  grid->SetFilterableCols(std::move(filterable));
  grid->SetSortingEnabled(false);
  grid->ClearFilters();
  grid->Reload();
  grid->FitColumnsToTexts();
}

// Averaging proceeds only when the lists still show exactly the last run's series: the same inputs
// in the same order, one output equal to used_.Output, and no input deleted since (-1).
bool TAveragedModelPage::ListsMatchRun() const {
  if (Links().Korvel == nullptr || used_.Output < 0) return false;
  const TProject& project = Links().Korvel->Project();
  const std::vector<int> outputs = ListedSeriesIndexes(*ListBox1, project);
  return ListedSeriesIndexes(*ListBox4, project) == used_.Inputs && outputs.size() == 1 &&
         outputs.front() == used_.Output &&
         std::find(used_.Inputs.begin(), used_.Inputs.end(), -1) == used_.Inputs.end();
}

// Marks the averaged model as not valid, which makes the report and save handlers refuse it, and
// hides the chart's axes and legend.
void TAveragedModelPage::AveragingFailed() {
  if (Links().Korvel != nullptr) Links().Korvel->StaticIdentInterval().AveragedValid = false;
  Edit14->setText(kCalculationErrorText);
  Chart10->SetAxesVisible(false);
  Chart10->SetLegendVisible(false);
  Chart10->Repaint();
}

void TAveragedModelPage::Button15Click() {
  if (Links().Korvel == nullptr) return;
  TKorvel& korvel = *Links().Korvel;
  TStaticIdentificationInterval& engine = korvel.StaticIdentInterval();
  // Short-circuit evaluation means BuildAveragedModel runs only when the lists match.
  if (!ListsMatchRun() || !engine.BuildAveragedModel()) {
    AveragingFailed();
    return;
  }
  Chart10->SetAxesVisible(true);
  Chart10->SetLegendVisible(true);
  TProject& project = korvel.Project();
  TAveragedModelRequest request;
  for (int index : used_.Inputs)
    request.Inputs.push_back(project.Series[static_cast<std::size_t>(index)].get());
  request.Output = project.Series[static_cast<std::size_t>(used_.Output)].get();
  // If naming fails, the handler stops here without queuing a job.
  if (!request.NameModel(engine)) return;

  auto rating = std::make_shared<TAveragedModelRating>();
  TDialogJob job;
  job.ShowProgress = false;
  // The averaged model is read by reference inside the job, and the rating returns through the
  // shared pointer.
  job.Work = [&averaged = *engine.AveragedModel, request, rating](TProgressToken*) {
    *rating = request.Rate(averaged);
  };
  job.Finish = [this, rating] {
    // Korvel or the averaged model may be gone when Finish runs, so both are checked again.
    if (Links().Korvel == nullptr || !Links().Korvel->StaticIdentInterval().AveragedModel) return;
    ShowAveragedModel(std::move(rating->ModelOutput), rating->Metrics);
  };
  RunJob(std::move(job));
}

void TAveragedModelPage::ShowAveragedModel(std::unique_ptr<TStatisticSeries> modelOutput,
                                           const std::vector<long double>& metrics) {
  // Both formula fields get the text. The chart is rebuilt from a new copy of the measured output,
  // when used_.Output still names a series, and from the model output, which the chart takes over.
  TKorvel& korvel = *Links().Korvel;
  const TStaticModel& averaged = *korvel.StaticIdentInterval().AveragedModel;
  const QString formula = QString::fromStdString(averaged.GetFormula());
  // Read from its start: the output's name and the first terms.
  for (QLineEdit* field : {Edit14, Edit15}) {
    field->setText(formula);
    field->setCursorPosition(0);
  }

  Chart10->RemoveAllSeries();
  const TProject& project = korvel.Project();
  if (used_.Output >= 0 && used_.Output < project.SeriesCount()) {
    auto measured = std::make_unique<TStatisticSeries>();
    CopySeries(*measured, *project.Series[static_cast<std::size_t>(used_.Output)]);
    measured->Title = "Выходное значение";
    SetSeriesColor(*measured, kOutputColor);
    Chart10->AddSeries(std::move(measured));
  }
  if (modelOutput) {
    modelOutput->Title = "Расчетное значение";
    SetSeriesColor(*modelOutput, kModelColor);
    Chart10->AddSeries(std::move(modelOutput));
  }
  // Applies the marker box to the new series and repaints.
  CheckBox7Click();

  // If the metrics vector is too short for a shown index, that row's value cell is left empty.
  for (int row = 1; row <= static_cast<int>(std::size(kShownMetrics)); ++row) {
    const std::size_t metric = static_cast<std::size_t>(kShownMetrics[row - 1]);
    StringGrid2->SetCells(
        1, row,
        metric < metrics.size() ? QString::fromStdString(FormatValue(metrics[metric])) : QString());
  }
  StringGrid2->FitToTexts();
}

void TAveragedModelPage::CheckBox7Click() {
  for (int i = 0; i < Chart10->SeriesCount(); ++i) {
    TChartSeries& series = Chart10->SeriesAt(i);
    series.Data().Appearance.ShowPoints = CheckBox7->isChecked();
    series.AppearanceChanged();
  }
  Chart10->Repaint();
}

// Example: three inputs with a free term give "y=A1*X1 + A2*X2 + A3*X3 + A0". With zero inputs the
// text still holds A1*X1.
std::string TAveragedModelPage::StructureText(int inputCount, bool withFreeTerm) {
  std::string text = "y=A1*X1 ";
  for (int i = 2; i <= inputCount; ++i)
    text += "+ A" + std::to_string(i) + "*X" + std::to_string(i) + " ";
  if (withFreeTerm) text += "+ A0";
  return text;
}

// The report's metric values are read back from the grid's value column, so the report carries
// what the page last showed.
void TAveragedModelPage::Button17Click() {
  if (Links().Korvel == nullptr || !Links().Korvel->StaticIdentInterval().AveragedValid ||
      !Links().Korvel->StaticIdentInterval().AveragedModel) {
    ShowMessage(Utf8(kNoAverageText));
    return;
  }
  if (Links().ReportDialog == nullptr) return;
  const QString fileName = StandardDialogs().SaveFileName(this, *Links().ReportDialog);
  if (fileName.isEmpty()) return;
  const TStaticModel& averaged = *Links().Korvel->StaticIdentInterval().AveragedModel;
  arrayOfString values;
  for (int row = 1; row <= static_cast<int>(std::size(kShownMetrics)); ++row)
    values[static_cast<std::size_t>(row - 1)] = Utf8(StringGrid2->Cells(1, row));
  WriteRegularizedReport(Utf8(fileName), averaged.OutputName,
                         StructureText(averaged.InputCount, averaged.HasFreeTerm),
                         averaged.GetFormula(), values, *Chart10);
}

void TAveragedModelPage::SpeedButton12Click() {
  if (Links().Korvel == nullptr || FormSaveModel == nullptr) return;
  TStaticIdentificationInterval& engine = Links().Korvel->StaticIdentInterval();
  if (!engine.AveragedValid || !engine.AveragedModel) return;
  TStaticModel& averaged = *engine.AveragedModel;
  QString name = QString::fromStdString(averaged.Name);
  // The dialog may change the name. If the answer is empty, the model is stored as "model".
  if (!FormSaveModel->Ask(name)) return;
  averaged.Name = name.isEmpty() ? std::string("model") : Utf8(name);
  Links().Korvel->Project().AddStaticModel(averaged, true);
}

bool TAveragedModelPage::ModelRowSelected(int row) const {
  if (Links().ModelGrid == nullptr) return false;
  // Row objects are the models FillModelTableSource attached; a row without one, such as the
  // header, reads as not selected.
  const auto* model = static_cast<const TDynamicIntervalModel*>(Links().ModelGrid->Objects(row));
  return model != nullptr && model->Selected;
}

void TAveragedModelPage::ToggleModelRow(int row) {
  if (Links().ModelGrid == nullptr) return;
  if (auto* model = static_cast<TDynamicIntervalModel*>(Links().ModelGrid->Objects(row)))
    model->Selected = !model->Selected;
}

void TAveragedModelPage::N20Click() {
  if (Links().ModelGrid != nullptr) Links().ModelGrid->ClearFilters();
}

// Sorting is switched on only when asked for, then the current column is sorted ascending;
// N23Click does the same descending.
void TAveragedModelPage::N22Click() {
  TFiltredStringGrid* grid = Links().ModelGrid;
  if (grid == nullptr) return;
  grid->SetSortingEnabled(true);
  grid->SetSort(grid->CurrentColumn(), true);
}

void TAveragedModelPage::N23Click() {
  TFiltredStringGrid* grid = Links().ModelGrid;
  if (grid == nullptr) return;
  grid->SetSortingEnabled(true);
  grid->SetSort(grid->CurrentColumn(), false);
}

void TAveragedModelPage::PopupMenuFilterPopup() {
  if (Links().ModelGridMenu.N21 != nullptr)
    Links().ModelGridMenu.N21->setEnabled(SortMenuEnabled());
}

bool TAveragedModelPage::SortMenuEnabled() const {
  // Sorting is offered only past columns 0 and 1, the check and name columns.
  return Links().ModelGrid != nullptr && Links().ModelGrid->CurrentColumn() > 1;
}
