// A plant engineer's whole workflow at the designed sizes: the synthetic plant's export (the
// workbook the workflow scenario imports) with 100,000 rows and 95 more measurements, so that the
// project holds 100 series of 100,000 points, and 1,000 fragments on the fragment chart. The
// program is started as it starts (its forms, the dialogs' jobs on the main window's worker), and
// each step is driven through its page as the user drives it: the buttons clicked, the menus
// triggered, the drops made through the pages' drop handlers, the dialogs answered through the
// seams. Each step is one benchmark (`BM_Flow/<step>`, timed from the click to the end of its
// job, with `frame_gap_ms` and `busy`), taken once in the order of the workflow, and is paired
// with the core or engine call that does the same work on the same data, measured in the same
// run (`BM_FlowRef_<work>`).
//
// The flow's job is to print each step's time beside the core's figure for it. A step keeps a
// goal only where it is the same work at the same size as the target of a page's own benchmark:
// the commit of the fragments (100 series of 100,000 points, 1,000 fragments: 1.5x, as the
// fragments page's), the heat map (100 series of 100,000 points: 1.2x, as its own) and the
// project's load (100 series of 100,000 points: 1.2x, as the project commands'). Every other
// step is reported only: the pages' targets are measured at other sizes (the spreadsheet and the
// quick import on 200,000 rows x 50 columns, the preparation on a column of 1,000,000 rows, the
// identifications on 1,000,000 points or a 10 x 10 matrix), and with 1,000 work intervals the
// flow's interval steps work on a hundred points each, where a page's fixed cost outweighs the
// engine's and a ratio to it says nothing about the page.
//
// A filter that selects a later step alone takes the steps before it untimed, in a program of its
// own.

#include <benchmark/benchmark.h>

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QToolButton>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "analysis/identification/classDynamicIdent.h"
#include "analysis/identification/classDynamicMIMO.h"
#include "analysis/identification/classStaticIdent.h"
#include "analysis/identification/classStaticIdentInterval.h"
#include "analysis/leastsquares/uApprox.h"
#include "analysis/root/classKorvel.h"
#include "bench/BenchFolder.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchFragmentChart.h"
#include "bench/UiBenchPictures.h"
#include "core/project/PreparationSource.h"
#include "core/project/QuickLoad.h"
#include "core/project/classProject.h"
#include "core/series/classFilteringObject.h"
#include "core/series/uCompHelper.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/xlsx/classGridExcelData.h"
#include "tests/support/PlantWorkbook.h"
#include "ui/app/ProgramMain.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/dialogs/ModalDialogs.h"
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
#include "ui/pages/pageFragments.h"
#include "ui/pages/pageLoad.h"
#include "ui/pages/pageMIMO.h"
#include "ui/pages/pageRegression.h"
#include "ui/pages/pageStatistics.h"
#include "ui/widgets/RadioGroup.h"
#include "ui/widgets/SeriesDrag.h"
#include "ui/widgets/StringGrid.h"
#include "ui/widgets/WorkSpacePanel.h"
#include "ui/widgets/WorkSpaceTree.h"

namespace fs = std::filesystem;

namespace {

constexpr int kRows = 100'000;
constexpr int kExtraColumns = 95;
constexpr int kSeries = 100;  // u1, y1, y2 and p1 ... p95 imported, u2 and u3 prepared
constexpr int kFragments = 1000;
constexpr int kWorkIntervals = 1000;  // the good fragments, a quarter of them cut in two
constexpr int kLag = 20;
constexpr double kU2UpperLimit = 100;  // cuts u2's spike
// The interval models' matching of time stamps (days), as the averaged-model page matches them.
constexpr long double kIntervalTolerance = 0.001L;

fs::path Root() { return BenchFolder("workflow"); }

std::unique_ptr<struct TFlow>& FlowHolder();

void DestroyApplication() {
  FlowHolder().reset();
  DestroyBenchApplication();
  RemoveBenchFolder("workflow");
}

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyApplication);

// The export, written once for the run.
const fs::path& Workbook() {
  static const fs::path path = [] {
    fs::create_directories(Root());
    const fs::path file = Root() / "plant.xlsx";
    if (!TPlantWorkbook::Write(file.string(), {kRows, kExtraColumns, true}))
      throw std::runtime_error("the workbook was not written");
    return file;
  }();
  return path;
}

fs::path ProjectFile() { return Root() / "plant.prj"; }
fs::path SavedProjectFile() { return Root() / "plant" / "plant.prj"; }

// The program as it starts, with the seams answered as the engineer answers them: no box shown,
// every question confirmed, the file dialogs given the names of the step, the modal dialogs
// played (the columns ticked in the quick import, the series and the models named).
struct TFlow {
  TSilentMessages Messages{true};
  TChosenFiles Files{{}, {}};
  TModalRunner PreviousModal;
  TApplicationForms Forms = CreateApplicationForms();
  TFormMain& W = *Forms.Main;
  TMainWindowJobs Jobs{W};
  int Done = 0;  // the steps taken
  QString ModelName;

  TFlow() {
    PreviousModal = InstallModalRunner([this](QDialog& d) { return Answer(d); });
    W.resize(1500, 900);
    W.show();
    QCoreApplication::processEvents();
  }
  ~TFlow() { InstallModalRunner(PreviousModal); }

  TProject& Project() const { return W.Korvel->Project(); }
  int Series(const std::string& title) const {
    const auto& series = Project().Series;
    for (std::size_t i = 0; i < series.size(); ++i)
      if (series[i]->Title == title) return static_cast<int>(i);
    return -1;
  }
  // The series titled `titles` as the series tree's drag carries them.
  TSeriesDrop Drop(const std::vector<std::string>& titles) const {
    TSeriesDrop drop;
    for (const std::string& title : titles) drop.Selected.push_back(Series(title));
    drop.Focused = drop.Selected.front();
    return drop;
  }
  TStatisticSeries& SubSeries(const std::string& title, int interval) const {
    return *Project().IntervalSeries[static_cast<std::size_t>(Series(title))]
                                    [static_cast<std::size_t>(interval)];
  }
  void Click(QAbstractButton& button) {
    button.click();
    WaitForJob(W);
    QCoreApplication::processEvents();
  }
  void Trigger(QAction& action) {
    action.trigger();
    WaitForJob(W);
    QCoreApplication::processEvents();
  }

 private:
  int Answer(QDialog& d) {
    if (auto* quick = dynamic_cast<TFormQuickLoad*>(&d)) {
      // Every column but the raw u2 and u3 (prepared on the filter page) and the text column.
      for (int item = 1; item < quick->CheckListBox1->count(); ++item)
        quick->CheckListBox1->item(item)->setCheckState(
            item == 2 || item == 3 || item == 6 ? Qt::Unchecked : Qt::Checked);
      return QDialog::Accepted;
    }
    if (auto* names = dynamic_cast<TFormSaveModel*>(&d)) {
      names->Edit1->setText(ModelName);
      names->Button1->click();
      return d.result();
    }
    if (dynamic_cast<TFormSaveSeries*>(&d) != nullptr) return QDialog::Accepted;
    return QDialog::Rejected;
  }
};

std::unique_ptr<TFlow>& FlowHolder() {
  static std::unique_ptr<TFlow> flow;
  return flow;
}

// One step of the workflow: what the user sets up before the action (not timed), the action up to
// the end of its job (timed), and what the user does after it (not timed) with whether the step
// did its work.
struct TStep {
  std::function<void(TFlow&)> SetUp;
  std::function<void(TFlow&)> Act;
  std::function<bool(TFlow&)> Finish;
};

enum TStepIndex : int {
  kOpenSheet,
  kImportColumns,
  kPrepareColumns,
  kSynchronise,
  kCommitFragments,
  kStatistics,
  kCorrelation,
  kHeatMap,
  kIdentify,
  kStoreModel,
  kTestModel,
  kReport,
  kIntervalModels,
  kAverage,
  kFactors,
  kDynamics,
  kMatrix,
  kSaveAs,
  kNew,
  kLoad,
  kStepCount
};

void Nothing(TFlow&) {}

// u2's spike cut by its upper limit, u3's gap filled with the value before it, each saved as a
// project series.
void PrepareColumn(TFlow& f, const QString& column, double upperLimit) {
  TFilterPage& page = *f.W.TabSheet7;
  page.ComboBox5->setCurrentIndex(page.ComboBox5->findText(column));
  f.Click(*page.Button8);  // "Загрузить"
  if (upperLimit > 0) {
    page.Edit7->setText(QString::number(upperLimit));
    page.StoreLimit(page.Edit7);
  }
  f.Click(*page.Button9);             // "Отфильтровать"
  page.RadioGroup1->SetItemIndex(2);  // the previous value
  f.Click(*page.Button11);            // "Показать ряд"
  f.Click(*page.Button10);            // "Сохранить"
}

// The regression page's training intervals: the first half; its test intervals: the rest.
constexpr int kTrainingIntervals = kWorkIntervals / 2;

const std::array<TStep, kStepCount>& Steps() {
  static const std::array<TStep, kStepCount> steps = {{
      // kOpenSheet
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kLoadPageIndex);
         f.Files.SetOpen(QString::fromStdString(Workbook().string()));
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet1->Button1); },
       [](TFlow& f) { return f.W.LoadData->RowCount() == kRows + 2; }},
      // kImportColumns
      {Nothing, [](TFlow& f) { f.Click(*f.W.TabSheet1->Button4); },
       [](TFlow& f) {
         return f.Project().SeriesCount() == kSeries - 2 &&
                f.Project().Series.back()->Count() == kRows;
       }},
      // kPrepareColumns
      {[](TFlow& f) { f.W.PageControl1->setCurrentIndex(kFilterPageIndex); },
       [](TFlow& f) {
         PrepareColumn(f, QStringLiteral("u2"), kU2UpperLimit);
         PrepareColumn(f, QStringLiteral("u3"), 0);
       },
       [](TFlow& f) {
         return f.Project().SeriesCount() == kSeries && f.Series("u3") == kSeries - 1;
       }},
      // kSynchronise
      {[](TFlow& f) {
         // Every other series onto the time stamps of u1, in place.
         f.W.N27->trigger();
         std::vector<int> led;
         for (int i = 0; i < kSeries; ++i)
           if (i != f.Series("u1")) led.push_back(i);
         FormSync->ListBox1DragDrop(led);
         FormSync->ListBox2DragDrop(f.Series("u1"));
         FormSync->CheckBox1->setChecked(false);
         FormSync->RadioButton1->click();
       },
       [](TFlow& f) { f.Click(*FormSync->Button1); },
       [](TFlow& f) {
         FormSync->close();
         return f.Project().Series.back()->Count() == kRows;
       }},
      // kCommitFragments
      {[](TFlow& f) {
         // The fragments as the engineer marks them on the chart, y1 shown.
         f.W.PageControl1->setCurrentIndex(kFragmentsPageIndex);
         f.W.FragmentChartDragDrop({f.Series("y1")});
         AddWorkFragments(*f.W.FragmentChart, TPlantWorkbook::kStartDay, kRows / 1440.0,
                          kFragments);
         QCoreApplication::processEvents();
       },
       // Leaving the page commits them.
       [](TFlow& f) { f.W.PageControl1->setCurrentIndex(kStatisticsPageIndex); },
       [](TFlow& f) {
         return f.Project().IntervalCount() == kWorkIntervals && !f.Project().IntervalSeriesDirty();
       }},
      // kStatistics
      {[](TFlow& f) { f.W.PanelWorkSpace->TreeView1->SelectIndex(f.Series("y1")); },
       [](TFlow& f) {
         f.W.TabSheet3->ShowSeriesStatistics();  // the drop of y1 on the field
         WaitForJob(f.W);
       },
       [](TFlow& f) { return f.W.TabSheet3->StringGrid5->RowCount() == kRows + 1; }},
      // kCorrelation
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kCorrelationPageIndex);
         TCorrelationPage& page = *f.W.TabSheet6;
         page.Edit2DragDrop(f.Series("u1"));
         page.Edit3DragDrop(f.Series("y2"));
         page.Edit5->setText(QString::number(kLag));
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet6->Button6); },
       [](TFlow& f) {
         return f.W.TabSheet6->Chart4->SeriesCount() == 1 &&
                f.W.TabSheet6->Chart4->SeriesAt(0).Data().Count() == kLag + 1;
       }},
      // kHeatMap
      {[](TFlow& f) { f.W.PanelWorkSpace->TreeView1->clearSelection(); },
       [](TFlow& f) { f.Click(*f.W.TabSheet6->Button5); },
       [](TFlow&) {
         FormKorrMap->close();
         return FormKorrMap->StringGrid1->ColCount() == kSeries + 1;
       }},
      // kIdentify
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kRegressionPageIndex);
         TRegressionPage& page = *f.W.TabSheet5;
         page.OutputDropped(f.Project(), f.Drop({"y1"}));
         page.InputsDropped(f.Project(), f.Drop({"u1", "u2"}));
         for (int row = 0; row < page.CheckListBox1->count(); ++row)
           page.CheckListBox1->item(row)->setCheckState(row < kTrainingIntervals ? Qt::Checked
                                                                                 : Qt::Unchecked);
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet5->Button2); },
       [](TFlow& f) { return f.W.Korvel->StaticIdentAll().Identified; }},
      // kStoreModel
      {[](TFlow& f) { f.ModelName = QStringLiteral("y1 static"); },
       [](TFlow& f) { f.Click(*f.W.TabSheet5->SpeedButton10); },
       [](TFlow& f) { return f.Project().StaticModelCount() == 1; }},
      // kTestModel
      {[](TFlow& f) {
         TRegressionPage& page = *f.W.TabSheet5;
         page.PageControl4->setCurrentWidget(page.TabSheet13);
         for (int row = 0; row < page.CheckListBox2->count(); ++row)
           page.CheckListBox2->item(row)->setCheckState(row < kTrainingIntervals ? Qt::Unchecked
                                                                                 : Qt::Checked);
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet5->Button12); },
       [](TFlow& f) { return f.W.Korvel->StaticIdentAll().Tested; }},
      // kReport
      {[](TFlow& f) { f.Files.SetSave(QString::fromStdString((Root() / "y1.html").string())); },
       [](TFlow& f) { f.Click(*f.W.TabSheet5->Button13); },
       [](TFlow&) { return fs::is_regular_file(Root() / "y1" / "data" / "testPlot.bmp"); }},
      // kIntervalModels
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kAveragedModelPageIndex);
         TAveragedModelPage& page = *f.W.TabSheet14;
         page.ListBox1DragDrop({f.Series("y1")}, f.Series("y1"));
         page.ListBox4DragDrop(f.Drop({"u1", "u2"}).Selected, f.Series("u1"));
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet14->Button14); },
       [](TFlow& f) { return f.W.Korvel->StaticIdentInterval().ModelCount() == kWorkIntervals; }},
      // kAverage
      {[](TFlow& f) {
         TAveragedModelPage& page = *f.W.TabSheet14;
         for (int row = 1; row <= kWorkIntervals; ++row) page.ToggleModelRow(row);
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet14->Button15); },
       [](TFlow& f) { return f.W.Korvel->StaticIdentInterval().AveragedValid; }},
      // kFactors
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kFactorPageIndex);
         f.W.FactAnalyze->AddSeries(f.Drop({"u1", "u2", "u3", "y1"}).Selected);
       },
       [](TFlow& f) { f.Click(*f.W.FactAnalyze->Button27); },
       [](TFlow& f) { return f.W.FactAnalyze->StringGrid13->RowCount() == 5; }},
      // kDynamics
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kDynamicsPageIndex);
         TDynamicsPage& page = *f.W.TabSheet17;
         page.ComboBox4->setCurrentIndex(page.ComboBox4->findText(QStringLiteral("u1")));
         page.ComboBox7->setCurrentIndex(page.ComboBox7->findText(QStringLiteral("y2")));
         page.ComboBox3->setCurrentIndex(0);
         page.Edit19->setText(QString::number(TPlantWorkbook::kDeadTime));
         page.ComboBox8->setCurrentIndex(page.ComboBox8->findText(QStringLiteral("0")));
         page.ComboBox9->setCurrentIndex(page.ComboBox9->findText(QStringLiteral("1")));
       },
       [](TFlow& f) { f.Click(*f.W.TabSheet17->Button16); },
       [](TFlow& f) {
         // The model stored, as the engineer stores it.
         f.ModelName = QStringLiteral("y2 dynamic");
         f.W.TabSheet17->SpeedButton13->click();
         return f.W.Korvel->DynamicIdent().Identified && f.Project().DynamicModelCount() == 1;
       }},
      // kMatrix
      {[](TFlow& f) {
         f.W.PageControl1->setCurrentIndex(kMIMOPageIndex);
         TMIMOPage& page = *f.W.MIMO;
         page.ListBox6DragDrop(*page.ListBox6, f.Drop({"u1", "u2", "u3"}));
         page.ListBox6DragDrop(*page.ListBox5, f.Drop({"y1", "y2"}));
         page.Combobox11->setCurrentIndex(0);
       },
       [](TFlow& f) { f.Click(*f.W.MIMO->Button22); },
       [](TFlow& f) {
         const TDynMIMOIdentification& engine = f.W.Korvel->MIMO();
         return engine.InputCount() == 3 && engine.OutputCount() == 2 &&
                engine.Channels()[1][2]->Status != kChannelNoResult;
       }},
      // kSaveAs
      {[](TFlow& f) { f.Files.SetSave(QString::fromStdString(ProjectFile().string())); },
       [](TFlow& f) { f.Trigger(*f.W.N25); },
       [](TFlow&) { return fs::is_regular_file(SavedProjectFile()); }},
      // kNew
      {Nothing, [](TFlow& f) { f.Trigger(*f.W.N2); },
       [](TFlow& f) { return f.Project().SeriesCount() == 0; }},
      // kLoad
      {[](TFlow& f) { f.Files.SetOpen(QString::fromStdString(SavedProjectFile().string())); },
       [](TFlow& f) { f.Trigger(*f.W.N3); },
       [](TFlow& f) {
         return f.Project().SeriesCount() == kSeries &&
                f.Project().IntervalCount() == kWorkIntervals &&
                f.Project().StaticModelCount() == 1 && f.Project().DynamicModelCount() == 1;
       }},
  }};
  return steps;
}

// The program after exactly `steps` steps: a fresh one when the current one is past them.
TFlow& FlowAfter(int steps) {
  std::unique_ptr<TFlow>& flow = FlowHolder();
  if (flow != nullptr && flow->Done > steps) flow.reset();
  if (flow == nullptr) flow = std::make_unique<TFlow>();
  while (flow->Done < steps) {
    const TStep& step = Steps()[static_cast<std::size_t>(flow->Done)];
    step.SetUp(*flow);
    step.Act(*flow);
    step.Finish(*flow);
    ++flow->Done;
  }
  return *flow;
}

// The program after at least `first` and at most `last` steps, for a reference that reads what
// those steps leave.
TFlow& FlowWithin(int first, int last) {
  const std::unique_ptr<TFlow>& flow = FlowHolder();
  if (flow != nullptr && flow->Done >= first && flow->Done <= last) return *flow;
  return FlowAfter(first);
}

void BM_Flow(benchmark::State& state, int index) {
  TFlow& flow = FlowAfter(index);
  const TStep& step = Steps()[static_cast<std::size_t>(index)];
  step.SetUp(flow);
  TRepaintMeter repaints(flow.W);
  for (auto _ : state) {
    repaints.Start();
    step.Act(flow);
    repaints.Stop();
  }
  ++flow.Done;
  if (!step.Finish(flow)) state.SkipWithError("the step did not do its work");
  repaints.Report(state);
}

#define KORVEL_FLOW_STEP(step)              \
  BENCHMARK_CAPTURE(BM_Flow, step, k##step) \
      ->Unit(benchmark::kMillisecond)       \
      ->Iterations(1)                       \
      ->UseRealTime()
#define KORVEL_FLOW_REFERENCE(reference) \
  BENCHMARK(reference)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime()
#define KORVEL_FLOW_PAIR(step, reference, goal)                 \
  KORVEL_BENCH_PAIR("BM_Flow/" #step "/iterations:1/real_time", \
                    #reference "/iterations:1/real_time", goal)

// The workbook read into an import table.
void BM_FlowRef_ReadSheet(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kOpenSheet + 1, kStepCount);
  for (auto _ : state) {
    TLoadData table;
    table.ApplyRead(Workbook().string(),
                    TLoadData::ReadFile(Workbook().string(), {}, &flow.W.DateFormatSettings));
    if (table.RowCount() != kRows + 2) state.SkipWithError("not read");
  }
}

// The chosen columns imported into a project of their own.
void BM_FlowRef_QuickLoad(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kImportColumns + 1, kNew);
  TQuickLoadOptions options;
  options.Parameters = FormQuickLoad->CheckedParameters();
  options.FillMode = FormQuickLoad->FillMode();
  options.SmoothWindow = FormQuickLoad->SmoothWindow();
  options.ImportSettings = flow.W.DateFormatSettings;
  TPrepareSeries pipeline;
  for (auto _ : state) {
    TProject project;
    QuickLoadSeries(*flow.W.LoadData, pipeline, project, options);
    if (project.SeriesCount() != kSeries - 2) state.SkipWithError("not imported");
  }
}

// u2 and u3 read from the table and prepared as the page prepares them, each added to a project.
void BM_FlowRef_Preparation(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kPrepareColumns + 1, kNew);
  const TLoadData& table = *flow.W.LoadData;
  const auto column = [&table](const std::string& name) {
    for (std::size_t p = 0; p < table.ParamNames().size(); ++p)
      if (table.ParamNames()[p] == name) return table.ParamColumns()[p];
    return -1;
  };
  for (auto _ : state) {
    TProject project;
    for (const auto& [name, upperLimit] :
         {std::pair<std::string, double>{"u2", kU2UpperLimit}, {"u3", 0}}) {
      TPreparationSourceOptions options;
      options.Table = &table;
      options.Column = column(name);
      options.TimeSettings = flow.W.DateFormatSettings;
      TPreparationSourceResult read = ReadPreparationSource(options);
      TPrepareSeries preparer;
      preparer.Source.AssignPoints(std::move(read.Points));
      CopySeriesPoints(preparer.Filtered, preparer.Source);
      double low = INFINITY;
      double high = -INFINITY;
      for (const TSeriesPoint& p : preparer.Source.Points()) {
        if (std::isnan(p.Y)) continue;
        low = std::min(low, p.Y);
        high = std::max(high, p.Y);
      }
      preparer.SetLimits(static_cast<long double>(low) - 1, static_cast<long double>(high) + 1);
      if (upperLimit > 0) preparer.UpperLimit = upperLimit;
      preparer.Filter();
      preparer.Filter();
      preparer.FillGapsWithPrevious();
      preparer.Filled.Title = name;
      project.AddSeries(preparer.Filled, false, true);
    }
    if (project.SeriesCount() != 2) state.SkipWithError("not prepared");
  }
}

// Every other series resampled onto u1's time stamps and its statistics computed, on copies.
void BM_FlowRef_Synchronisation(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kSynchronise + 1, kNew);
  const TProject& project = flow.Project();
  const TStatisticSeries& leading = *project.Series[static_cast<std::size_t>(flow.Series("u1"))];
  for (auto _ : state) {
    state.PauseTiming();
    std::vector<TStatisticSeries> led;
    for (const auto& series : project.Series)
      if (series.get() != &leading) led.push_back(*series);
    state.ResumeTiming();
    for (TStatisticSeries& series : led) {
      if (!SyncSeriesInPlace(series, leading, FormSync->Mode(), FormSync->Tolerance()))
        state.SkipWithError("not synchronised");
      CalcSeriesStatistics(series);
    }
  }
}

// The work intervals' sub-series of every series made again.
void BM_FlowRef_IntervalSeries(benchmark::State& state) {
  TProject& project = FlowWithin(kCommitFragments + 1, kCommitFragments + 1).Project();
  for (auto _ : state) {
    project.MarkIntervalSeriesDirty();
    project.UpdateIntervalSeries();
  }
}

// y1's statistics and the texts of its points.
void BM_FlowRef_SeriesStatistics(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kStatistics + 1, kNew);
  TStatisticSeries y1 = *flow.Project().Series[static_cast<std::size_t>(flow.Series("y1"))];
  std::size_t characters = 0;
  for (auto _ : state) {
    CalcSeriesStatistics(y1);
    TTimeStampWriter stamps(FormatSettings(), TStampPrecision::Seconds);
    for (const TSeriesPoint& p : y1.Points())
      characters += std::string_view(stamps.Text(p.X)).size() + FormatValue(p.Y).size();
  }
  benchmark::DoNotOptimize(characters);
}

// The auto-correlations of u1 and y2 and their cross-correlation.
void BM_FlowRef_Correlations(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kCorrelation + 1, kNew);
  const TStatisticSeries& u1 = *flow.Project().Series[static_cast<std::size_t>(flow.Series("u1"))];
  const TStatisticSeries& y2 = *flow.Project().Series[static_cast<std::size_t>(flow.Series("y2"))];
  for (auto _ : state) {
    benchmark::DoNotOptimize(AutoCorrelation(u1, kLag));
    benchmark::DoNotOptimize(AutoCorrelation(y2, kLag));
    benchmark::DoNotOptimize(TKorvel::CrossCorrelation(kLag, u1, y2));
  }
}

// The correlation of every pair of series.
void BM_FlowRef_CorrelationMatrix(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kHeatMap + 1, kNew);
  ArrayOfStatSeries all;
  for (const auto& series : flow.Project().Series) all.push_back(series.get());
  for (auto _ : state) benchmark::DoNotOptimize(TKorvel::CorrelationMatrix(all).Values.data());
}

// The identification of y1 from u1 and u2 on the training intervals, with the model's output and
// metrics, by an engine of its own.
void BM_FlowRef_Identification(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kIdentify + 1, kNew);
  const std::unique_ptr<TRegressionIdentification> run =
      flow.W.TabSheet5->PrepareIdentification(flow.Project());
  TStaticIdentificationAll engine;
  for (auto _ : state) {
    TRegressionPage::Identify(engine, *run, nullptr);
    if (!engine.Identified) state.SkipWithError("not identified");
  }
}

// A copy of the model stored into a project.
void BM_FlowRef_StoreModel(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kStoreModel + 1, kNew);
  const TStaticModel& model = flow.W.Korvel->StaticIdentAll().Model;
  for (auto _ : state) {
    TProject project;
    project.AddStaticModel(model, false);
  }
}

// The test of the model on the test intervals, by the engine.
void BM_FlowRef_Test(benchmark::State& state) {
  TFlow& flow = FlowWithin(kTestModel + 1, kNew);
  TStaticIdentificationAll& engine = flow.W.Korvel->StaticIdentAll();
  const std::unique_ptr<TRegressionTest> run =
      flow.W.TabSheet5->PrepareTest(flow.Project(), engine);
  for (auto _ : state) {
    TRegressionPage::Test(engine, flow.Project(), *run, nullptr);
    if (run->Measured == nullptr) state.SkipWithError("not tested");
  }
}

// The report's three pictures as plain bitmaps of the charts' size.
void BM_FlowRef_Pictures(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kReport + 1, kNew);
  const QImage picture = PlainPicture(flow.W.TabSheet5->Chart8->size());
  for (auto _ : state) WritePlainPictures(picture, Root(), 3);
}

// One model of y1 from u1 and u2 on every work interval, by an engine of its own.
void BM_FlowRef_IntervalModels(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kIntervalModels + 1, kNew);
  TStaticIdentificationInterval engine;
  for (auto _ : state) {
    engine.Clear();
    for (int interval = 0; interval < kWorkIntervals; ++interval)
      engine.AddIntervalModel({&flow.SubSeries("u1", interval), &flow.SubSeries("u2", interval)},
                              flow.SubSeries("y1", interval), true,
                              flow.Project().Intervals[static_cast<std::size_t>(interval)].Name,
                              kIntervalTolerance);
    if (engine.ModelCount() != kWorkIntervals) state.SkipWithError("not identified");
  }
}

// The averaged model of the ticked interval models and its run on the whole series.
void BM_FlowRef_Averaging(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kAverage + 1, kAverage + 1);
  TStaticIdentificationInterval& engine = flow.W.Korvel->StaticIdentInterval();
  const ArrayOfStatSeries inputs{
      flow.Project().Series[static_cast<std::size_t>(flow.Series("u1"))].get(),
      flow.Project().Series[static_cast<std::size_t>(flow.Series("u2"))].get()};
  TStatisticSeries& output = *flow.Project().Series[static_cast<std::size_t>(flow.Series("y1"))];
  for (auto _ : state) {
    if (!engine.BuildAveragedModel()) state.SkipWithError("not averaged");
    TStaticModel averaged = *engine.AveragedModel;
    arrayOfExtended metrics;
    averaged.HasFreeTerm = false;
    benchmark::DoNotOptimize(averaged.Evaluate(inputs, output, metrics));
    averaged.HasFreeTerm = true;
    benchmark::DoNotOptimize(averaged.Evaluate(inputs, output, metrics));
  }
}

// The factor table of u1, u2, u3 for y1.
void BM_FlowRef_FactorTable(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kFactors + 1, kNew);
  ArrayOfStatSeries series;
  for (const char* title : {"u1", "u2", "u3", "y1"})
    series.push_back(flow.Project().Series[static_cast<std::size_t>(flow.Series(title))].get());
  for (auto _ : state) benchmark::DoNotOptimize(FactorTable(series).RowCount());
}

// y2 from u1 on the first work interval, first order with the dead time, and the model's run on
// its pair, by an engine of its own.
void BM_FlowRef_DynamicIdentification(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kDynamics + 1, kNew);
  TDynamicIdent engine;
  for (auto _ : state) {
    TApproxTableAutoGrid table;
    TDelayedIdentification run =
        engine.IdentifyWithDelay(flow.SubSeries("u1", 0), flow.SubSeries("y2", 0),
                                 TPlantWorkbook::kDeadTime, 0, 1, 0, table);
    arrayOfExtended metrics;
    const ArrayOfStatSeries inputs{&run.Input};
    benchmark::DoNotOptimize(engine.Model.Evaluate(inputs, run.Output, metrics));
    if (!run.Identified) state.SkipWithError("not identified");
  }
}

// The 3 x 2 channels of u1 ... u3 to y1, y2 on the first work interval, by an engine of its own.
void BM_FlowRef_MatrixIdentification(benchmark::State& state) {
  const TFlow& flow = FlowWithin(kMatrix + 1, kNew);
  const ArrayOfStatSeries inputs{&flow.SubSeries("u1", 0), &flow.SubSeries("u2", 0),
                                 &flow.SubSeries("u3", 0)};
  const ArrayOfStatSeries outputs{&flow.SubSeries("y1", 0), &flow.SubSeries("y2", 0)};
  TDynMIMOIdentification engine;
  engine.SetInputCount(3);
  engine.SetOutputCount(2);
  for (auto _ : state) {
    engine.Identify(inputs, outputs);
    benchmark::DoNotOptimize(engine.Channels()[0][0]->Status);
  }
}

// The saved project, as the core loads it.
std::unique_ptr<TKorvel> LoadedCopy() {
  auto korvel = std::make_unique<TKorvel>();
  korvel->Project().LoadFromFile(SavedProjectFile().string());
  return korvel;
}

// The same project saved by the core into a folder of its own.
void BM_FlowRef_CoreSave(benchmark::State& state) {
  FlowWithin(kSaveAs + 1, kStepCount);
  const std::unique_ptr<TKorvel> copy = LoadedCopy();
  for (auto _ : state) copy->Project().SaveAs((Root() / "copy.prj").string());
}

// The same project cleared by the analysis root.
void BM_FlowRef_CoreClear(benchmark::State& state) {
  FlowWithin(kSaveAs + 1, kStepCount);
  const std::unique_ptr<TKorvel> copy = LoadedCopy();
  for (auto _ : state) copy->Clear();
}

// The saved project loaded by the core into a fresh project.
void BM_FlowRef_CoreLoad(benchmark::State& state) {
  FlowWithin(kSaveAs + 1, kStepCount);
  for (auto _ : state) {
    TProject project;
    project.LoadFromFile(SavedProjectFile().string());
    if (project.SeriesCount() != kSeries) state.SkipWithError("not loaded");
  }
}

KORVEL_FLOW_STEP(OpenSheet);
KORVEL_FLOW_REFERENCE(BM_FlowRef_ReadSheet);
KORVEL_FLOW_STEP(ImportColumns);
KORVEL_FLOW_REFERENCE(BM_FlowRef_QuickLoad);
KORVEL_FLOW_STEP(PrepareColumns);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Preparation);
KORVEL_FLOW_STEP(Synchronise);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Synchronisation);
KORVEL_FLOW_STEP(CommitFragments);
KORVEL_FLOW_REFERENCE(BM_FlowRef_IntervalSeries);
KORVEL_FLOW_STEP(Statistics);
KORVEL_FLOW_REFERENCE(BM_FlowRef_SeriesStatistics);
KORVEL_FLOW_STEP(Correlation);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Correlations);
KORVEL_FLOW_STEP(HeatMap);
KORVEL_FLOW_REFERENCE(BM_FlowRef_CorrelationMatrix);
KORVEL_FLOW_STEP(Identify);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Identification);
KORVEL_FLOW_STEP(StoreModel);
KORVEL_FLOW_REFERENCE(BM_FlowRef_StoreModel);
KORVEL_FLOW_STEP(TestModel);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Test);
KORVEL_FLOW_STEP(Report);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Pictures);
KORVEL_FLOW_STEP(IntervalModels);
KORVEL_FLOW_REFERENCE(BM_FlowRef_IntervalModels);
KORVEL_FLOW_STEP(Average);
KORVEL_FLOW_REFERENCE(BM_FlowRef_Averaging);
KORVEL_FLOW_STEP(Factors);
KORVEL_FLOW_REFERENCE(BM_FlowRef_FactorTable);
KORVEL_FLOW_STEP(Dynamics);
KORVEL_FLOW_REFERENCE(BM_FlowRef_DynamicIdentification);
KORVEL_FLOW_STEP(Matrix);
KORVEL_FLOW_REFERENCE(BM_FlowRef_MatrixIdentification);
KORVEL_FLOW_STEP(SaveAs);
KORVEL_FLOW_REFERENCE(BM_FlowRef_CoreSave);
KORVEL_FLOW_STEP(New);
KORVEL_FLOW_REFERENCE(BM_FlowRef_CoreClear);
KORVEL_FLOW_STEP(Load);
KORVEL_FLOW_REFERENCE(BM_FlowRef_CoreLoad);

KORVEL_FLOW_PAIR(OpenSheet, BM_FlowRef_ReadSheet, 0);
KORVEL_FLOW_PAIR(ImportColumns, BM_FlowRef_QuickLoad, 0);
KORVEL_FLOW_PAIR(PrepareColumns, BM_FlowRef_Preparation, 0);
KORVEL_FLOW_PAIR(Synchronise, BM_FlowRef_Synchronisation, 0);
KORVEL_FLOW_PAIR(CommitFragments, BM_FlowRef_IntervalSeries, 1.5);
KORVEL_FLOW_PAIR(Statistics, BM_FlowRef_SeriesStatistics, 0);
KORVEL_FLOW_PAIR(Correlation, BM_FlowRef_Correlations, 0);
KORVEL_FLOW_PAIR(HeatMap, BM_FlowRef_CorrelationMatrix, 1.2);
KORVEL_FLOW_PAIR(Identify, BM_FlowRef_Identification, 0);
KORVEL_FLOW_PAIR(StoreModel, BM_FlowRef_StoreModel, 0);
KORVEL_FLOW_PAIR(TestModel, BM_FlowRef_Test, 0);
KORVEL_FLOW_PAIR(Report, BM_FlowRef_Pictures, 0);
KORVEL_FLOW_PAIR(IntervalModels, BM_FlowRef_IntervalModels, 0);
KORVEL_FLOW_PAIR(Average, BM_FlowRef_Averaging, 0);
KORVEL_FLOW_PAIR(Factors, BM_FlowRef_FactorTable, 0);
KORVEL_FLOW_PAIR(Dynamics, BM_FlowRef_DynamicIdentification, 0);
KORVEL_FLOW_PAIR(Matrix, BM_FlowRef_MatrixIdentification, 0);
KORVEL_FLOW_PAIR(SaveAs, BM_FlowRef_CoreSave, 0);
KORVEL_FLOW_PAIR(New, BM_FlowRef_CoreClear, 0);
KORVEL_FLOW_PAIR(Load, BM_FlowRef_CoreLoad, 1.2);

}  // namespace
