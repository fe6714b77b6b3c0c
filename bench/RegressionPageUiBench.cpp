// The regression page at the designed sizes: 10 inputs x 1M points and their output.
//
// "Расчет" as the user presses it (the commit, the checks, the identification with its output
// and metrics on a worker under the busy lock with the progress window, the charts and the grid
// on the GUI thread after it) beside the engine's identification alone on the same series and
// interval, on a fresh page (/0: its first presses, whose job writes into memory the process
// never used, while the engine alone runs after it on memory the page's run has used) and on a
// page pressed twice before (/2). Goal: within 1.2x. `frame_gap_ms` (TRepaintMeter) shows the
// window repainting while the job runs.
//
// "Отчет" after a test on the same data: the report with its three pictures drawn from charts of
// 1M points each (goal: under 1 s; `limit_ms`), beside the plain encoding and writing of three
// pictures of the same size (report only).

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QListWidget>

#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "analysis/identification/classStaticIdent.h"
#include "analysis/root/classKorvel.h"
#include "bench/BenchFolder.h"
#include "bench/BenchPairs.h"
#include "bench/UiBenchApplication.h"
#include "bench/UiBenchPictures.h"
#include "core/project/classProject.h"
#include "ui/app/mainform.h"
#include "ui/charts/classChart.h"
#include "ui/charts/classFragmentChartMulti.h"
#include "ui/pages/pageRegression.h"
#include "ui/widgets/SeriesDrag.h"

namespace fs = std::filesystem;

namespace {

constexpr int kInputs = 10;
constexpr int kPoints = 1'000'000;
constexpr double kStart = 45000;
constexpr double kStep = 1.0 / 86400;  // one second
constexpr double kReportLimitMs = 1000;

fs::path Root() { return BenchFolder("regression"); }

std::unique_ptr<struct TPageFixture>& FixtureHolder();

void DestroyApplication() {
  FixtureHolder().reset();
  DestroyBenchApplication();
  RemoveBenchFolder("regression");
}

KORVEL_BENCH_ENVIRONMENT(CreateBenchApplication, DestroyApplication);

// The plant: inputs of different waves and an output that sums them with noise-like terms.
void AddPlant(TProject& project) {
  std::vector<TStatisticSeries> inputs(kInputs);
  TStatisticSeries output;
  output.Title = "Y";
  output.Reserve(kPoints);
  for (int k = 0; k < kInputs; ++k) {
    inputs[static_cast<std::size_t>(k)].Title = "X" + std::to_string(k);
    inputs[static_cast<std::size_t>(k)].Reserve(kPoints);
  }
  for (int i = 0; i < kPoints; ++i) {
    const double x = kStart + i * kStep;
    double y = 3;
    for (int k = 0; k < kInputs; ++k) {
      const double v = std::sin(i * 0.001 * (k + 1) + k) * (k + 1);
      inputs[static_cast<std::size_t>(k)].AddXY(x, v);
      y += (k % 3 - 1) * v;
    }
    output.AddXY(x, y + std::sin(i * 1.3) * 0.1);
  }
  for (const TStatisticSeries& input : inputs) project.AddSeries(input, false, false);
  project.AddSeries(output, false, true);
}

// The main window with the plant on its regression page, the lists filled as by the drops and
// one work interval over all points.
struct TPageFixture {
  TPageFixture() {
    fs::create_directories(Root());
    w.resize(1400, 900);
    w.show();
    AddPlant(w.Korvel->Project());
    w.FragmentChart->AddNamedFragment("Все", TFragment::kGood, kStart,
                                      kStart + (kPoints - 1) * kStep);
    w.PageControl1->setCurrentIndex(kRegressionPageIndex);
    TRegressionPage& page = *w.TabSheet5;
    TSeriesDrop inputs;
    for (int k = 0; k < kInputs; ++k) inputs.Selected.push_back(k);
    page.InputsDropped(w.Korvel->Project(), inputs);
    page.OutputDropped(w.Korvel->Project(), {{kInputs}, kInputs});
    page.CheckListBox2->item(0)->setCheckState(Qt::Checked);
    QCoreApplication::processEvents();
  }
  void Wait() {
    WaitForJob(w);
    Settle();
  }
  TSilentMessages silent;
  TChosenFiles files{{}, QString::fromStdString((Root() / "report.txt").string())};
  TFormMain w;
  const TMainWindowJobs jobs{w};
};

// Made by the first benchmark that needs it, freed before the application object.
std::unique_ptr<TPageFixture>& FixtureHolder() {
  static std::unique_ptr<TPageFixture> fixture;
  return fixture;
}

TPageFixture& Fixture() {
  if (!FixtureHolder()) FixtureHolder() = std::make_unique<TPageFixture>();
  return *FixtureHolder();
}

void BM_Page_Identify(benchmark::State& state) {
  TPageFixture& f = Fixture();
  TRepaintMeter repaints;
  for (int k = 0; k < state.range(0); ++k) {
    f.w.TabSheet5->Button2Click();
    f.Wait();
  }
  for (auto _ : state) {
    repaints.Start();
    f.w.TabSheet5->Button2Click();
    f.Wait();
    repaints.Stop();
    if (!f.w.Korvel->StaticIdentAll().Identified || f.w.TabSheet5->Chart8->SeriesCount() != 2)
      state.SkipWithError("not identified");
  }
  repaints.Report(state);
}
BENCHMARK(BM_Page_Identify)
    ->Arg(0)
    ->Arg(2)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(3)
    ->UseRealTime();

void BM_Ref_EngineIdentify(benchmark::State& state) {
  TPageFixture& f = Fixture();
  TProject& project = f.w.Korvel->Project();
  ArrayOfStatSeries inputs;
  for (int k = 0; k < kInputs; ++k)
    inputs.push_back(project.Series[static_cast<std::size_t>(k)].get());
  TStaticIdentificationAll engine;
  for (auto _ : state) {
    engine.Identify(project.Intervals, inputs, *project.Series[kInputs], true,
                    TRegressionPage::kIdentificationTolerance);
    if (!engine.Identified) state.SkipWithError("not identified");
  }
}
BENCHMARK(BM_Ref_EngineIdentify)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

KORVEL_BENCH_PAIR("BM_Page_Identify/0/iterations:3/real_time",
                  "BM_Ref_EngineIdentify/iterations:3/real_time", 1.2);
KORVEL_BENCH_PAIR("BM_Page_Identify/2/iterations:3/real_time",
                  "BM_Ref_EngineIdentify/iterations:3/real_time", 1.2);

void BM_Page_Report(benchmark::State& state) {
  TPageFixture& f = Fixture();
  if (!f.w.Korvel->StaticIdentAll().Identified) {
    f.w.TabSheet5->Button2Click();
    f.Wait();
  }
  f.w.TabSheet5->Button12Click();
  f.Wait();
  for (auto _ : state) {
    f.w.TabSheet5->Button13Click();
    state.PauseTiming();
    std::error_code ignored;
    fs::remove_all(Root() / "report", ignored);
    state.ResumeTiming();
  }
  state.counters["limit_ms"] = kReportLimitMs;
}
BENCHMARK(BM_Page_Report)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

void BM_Ref_PictureWrites(benchmark::State& state) {
  TPageFixture& f = Fixture();
  const QImage picture = PlainPicture(f.w.TabSheet5->Chart8->size());
  for (auto _ : state) WritePlainPictures(picture, Root(), 3);
}
BENCHMARK(BM_Ref_PictureWrites)->Unit(benchmark::kMillisecond)->Iterations(3)->UseRealTime();

KORVEL_BENCH_PAIR("BM_Page_Report/iterations:3/real_time",
                  "BM_Ref_PictureWrites/iterations:3/real_time", 0);

}  // namespace
