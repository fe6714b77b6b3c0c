// The filter page on a column of 1,000,000 rows, as the user runs it: "Загрузить" (the column read
// into the preparation on a worker under the busy lock, the source on the chart), a limit typed
// and "Отфильтровать", "Показать ряд" with the previous-value fill (the filtered and gap-filled
// stages on the chart), then "Показать ряд" again with a smoothing window of 10 (four stages on
// the chart). Each step ends when the window has drawn its result. Beside it, the same
// preparation in core alone (the reading, the limits, the filters, the fills and the moving
// average), for information: the page also puts every stage on its chart and draws it. The
// page's goal is the window's: each step on a worker or under 200 ms. The counters give each
// step's time (`load_ms`, `filter_ms`, `fill_ms`, `preview_ms`) and the longest wait of the
// window's repaints within it (`load_gap_ms`, ..., TRepaintMeter; goal under 200 ms each, near
// 16 ms while the window keeps repainting), and `frame_gap_ms` over all of them.
//
// The chart's redraw of the four stages (1,000,000 points each) beside the chart library drawing
// the same four point sets as plain graphs: goal within 1.2x, and under 200 ms.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QLineEdit>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "analysis/root/classKorvel.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "core/project/PreparationSource.h"
#include "core/series/classFilteringObject.h"
#include "core/text/DateTimeText.h"
#include "core/text/NumberText.h"
#include "core/xlsx/ImportTimeStamps.h"
#include "core/xlsx/classGridExcelData.h"
#include "ui/app/mainform.h"
#include "ui/charts/QCustomPlotHeader.h"
#include "ui/pages/pageFilter.h"
#include "ui/widgets/RadioGroup.h"

namespace {

constexpr int kRows = 1'000'000;
constexpr int kSmoothWindow = 10;
constexpr double kUpperLimit = 70;

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyBenchApplication);

// Names in row 0, time stamps ten seconds apart in column 0, a measurement with outliers and a
// blank every 1,000 rows in column 1.
TXlsxReadResult PlantSheet() {
  TXlsxReadResult read;
  read.LastRow = kRows;
  read.LastColumn = 1;
  TTimeStampWriter writer(ImportFormatSettings(), TStampPrecision::Seconds);
  TCellRun times;
  TCellRun values;
  times.Add(0, "Время");
  values.Add(0, "T1");
  for (int r = 1; r <= kRows; ++r) {
    times.Add(static_cast<std::uint32_t>(r), writer.Text(45000 + r * 10.0 / 86400));
    if (r % 1000 == 0) continue;
    const double value = 50 + 10 * std::sin(r / 500.0) + (r % 997 == 0 ? 40 : 0);
    values.Add(static_cast<std::uint32_t>(r), FormatGeneral(std::round(value * 1000) / 1000, 15));
  }
  read.Cells.AppendRun(0, std::move(times));
  read.Cells.AppendRun(1, std::move(values));
  return read;
}

void FillTable(TLoadData& table) { table.ApplyRead("plant.xlsx", PlantSheet()); }

// The main window on the filter page with the sheet loaded and T1 chosen; the steps run as jobs.
struct TFilterWindow {
  TSilentMessages silent;
  TFormMain w;
  TMainWindowJobs jobs{w};
  TFilterPage& page = *w.TabSheet7;

  TFilterWindow() {
    w.resize(1400, 900);
    w.show();
    FillTable(*w.LoadData);
    w.PageControl1->setCurrentIndex(kFilterPageIndex);
    page.ComboBox5->setCurrentIndex(0);
    QCoreApplication::processEvents();
  }
  // "Загрузить": the column read into the preparation.
  void Load() {
    w.TabSheet7->Button8Click();
    WaitForJob(w);
  }
  // The upper limit typed and kept.
  void TypeLimit() {
    page.Edit7->setText(QStringLiteral("70"));
    page.StoreLimit(page.Edit7);
  }
  // "Отфильтровать".
  void Filter() {
    w.TabSheet7->Button9Click();
    WaitForJob(w);
  }
  // The previous-value fill without smoothing.
  void ChooseFill() {
    page.RadioGroup1->SetItemIndex(2);
    page.CheckBox5->setChecked(false);
  }
  // The previous-value fill and the smoothing window.
  void ChoosePreview() {
    page.RadioGroup1->SetItemIndex(2);
    page.CheckBox5->setChecked(true);
    page.Edit9->setText(QString::number(kSmoothWindow));
  }
  // "Показать ряд".
  void Preview() {
    w.TabSheet7->Button11Click();
    WaitForJob(w);
  }
  // Every step, to the four stages on the chart.
  void Prepare() {
    Load();
    TypeLimit();
    Filter();
    ChoosePreview();
    Preview();
  }
};

// One step's time and the longest wait of the window's repaints while it runs, over the
// iterations.
class TStepMeter {
 public:
  explicit TStepMeter(std::string name) : name_(std::move(name)) {}
  template <class Step>
  void Run(Step step) {
    QElapsedTimer timer;
    repaints_.Start();
    timer.start();
    step();
    Settle();
    ms_ += static_cast<double>(timer.nsecsElapsed()) / 1e6;
    repaints_.Stop();
  }
  qint64 LongestGapMs() const { return repaints_.LongestGapMs(); }
  void Report(benchmark::State& state) const {
    state.counters[name_ + "_ms"] = ms_ / static_cast<double>(state.iterations());
    state.counters[name_ + "_gap_ms"] = static_cast<double>(repaints_.LongestGapMs());
  }

 private:
  std::string name_;
  TRepaintMeter repaints_;
  double ms_ = 0;
};

void BM_FilterPage_Steps(benchmark::State& state) {
  TFilterWindow f;
  TStepMeter load("load"), filter("filter"), fill("fill"), preview("preview");
  for (auto _ : state) {
    load.Run([&] { f.Load(); });
    f.TypeLimit();
    Settle();  // the limit line drawn on Enter, before "Отфильтровать"
    filter.Run([&] { f.Filter(); });
    f.ChooseFill();
    fill.Run([&] { f.Preview(); });
    if (f.page.Chart1->SeriesCount() != 3) state.SkipWithError("no gap-filled preview");
    f.ChoosePreview();
    preview.Run([&] { f.Preview(); });
    if (f.page.Chart1->SeriesCount() != 4) state.SkipWithError("no smoothed preview");
  }
  qint64 longest = 0;
  for (const TStepMeter* step : {&load, &filter, &fill, &preview}) {
    step->Report(state);
    longest = std::max(longest, step->LongestGapMs());
  }
  state.counters["frame_gap_ms"] = static_cast<double>(longest);
}
BENCHMARK(BM_FilterPage_Steps)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_CorePreparation(benchmark::State& state) {
  TLoadData table;
  FillTable(table);
  TPrepareSeries preparer;
  for (auto _ : state) {
    TPreparationSourceOptions options;
    options.Table = &table;
    options.Column = table.ParamColumns()[0];
    options.TimeSettings = ImportFormatSettings();
    TPreparationSourceResult read = ReadPreparationSource(options);
    preparer.Reset();
    preparer.Source.AssignPoints(std::move(read.Points));
    preparer.SetLimits(0, 1000);
    preparer.UpperLimit = kUpperLimit;
    preparer.Filter();
    preparer.Filter();
    preparer.FillGapsWithPrevious();
    preparer.Filter();
    preparer.FillGapsWithPrevious();
    preparer.SetSmoothWindow(kSmoothWindow);
    if (!preparer.Smoothed) state.SkipWithError("not smoothed");
  }
}
BENCHMARK(BM_Ref_CorePreparation)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

KORVEL_BENCH_PAIR("BM_FilterPage_Steps/iterations:3/real_time",
                  "BM_Ref_CorePreparation/iterations:3/real_time", 0);

// One redraw of the page's chart with the four stages of the last preview.
void BM_FilterChart_RedrawFourStages(benchmark::State& state) {
  TFilterWindow f;
  f.Prepare();
  if (f.page.Chart1->SeriesCount() != 4) state.SkipWithError("no smoothed preview");
  for (auto _ : state) f.page.Chart1->replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_FilterChart_RedrawFourStages)->Unit(benchmark::kMillisecond)->UseRealTime();

// The chart library alone drawing the same four point sets as plain line graphs with 2 x 2 marks,
// on a plot of the same size.
void BM_Ref_PlainPlotFourGraphs(benchmark::State& state) {
  TFilterWindow f;
  f.Prepare();
  QCustomPlot plot;
  plot.resize(f.page.Chart1->size());
  plot.show();
  const TPrepareSeries& stages = f.w.Korvel->Preparer();
  for (const TStatisticSeries* stage :
       {&stages.Source, &stages.Filtered, &stages.Filled, &stages.Final}) {
    QVector<double> keys, values;
    keys.reserve(stage->Count());
    values.reserve(stage->Count());
    for (const TSeriesPoint& p : stage->Points()) {
      if (std::isnan(p.X)) continue;
      keys.push_back(p.X);
      values.push_back(p.Y);
    }
    QCPGraph* graph = plot.addGraph();
    graph->setData(keys, values, true);
    graph->setPen(QPen(Qt::red, 2));
    graph->setScatterStyle(QCPScatterStyle(QCPScatterStyle::ssSquare, 2));
  }
  plot.rescaleAxes();
  QCoreApplication::processEvents();
  for (auto _ : state) plot.replot(QCustomPlot::rpImmediateRefresh);
}
BENCHMARK(BM_Ref_PlainPlotFourGraphs)->Unit(benchmark::kMillisecond)->UseRealTime();

KORVEL_BENCH_PAIR("BM_FilterChart_RedrawFourStages/real_time",
                  "BM_Ref_PlainPlotFourGraphs/real_time", 1.2);

}  // namespace
